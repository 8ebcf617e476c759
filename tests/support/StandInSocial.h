#pragma once

// A social-profile service that records what the game asks of it; the events
// it would send are sent by the test.

#include <string>
#include <vector>

#include "engine/resources/Value.h"
#include "services/SocialProfileService.h"

class StandInSocial : public SocialProfileService {
  public:
    void initialize(const engine::ValueDict& params) override { initParams = params; }
    bool isLoggedIn(SocialProvider provider, std::string& error) override {
        asked.push_back(providerName(provider));
        error = isLoggedInError;
        return loggedIn;
    }
    void login(SocialProvider provider, std::string&) override {
        calls.push_back(std::string("login ") + providerName(provider));
    }
    void logout(SocialProvider provider, std::string&) override {
        calls.push_back(std::string("logout ") + providerName(provider));
    }
    void updateStatus(SocialProvider provider, const std::string& text, const SocialReward* reward,
                      std::string&) override {
        calls.push_back(std::string("status ") + providerName(provider) + " " + text +
                        (reward ? " +reward" : ""));
    }
    void updateStory(SocialProvider provider, const SocialStory& s, const SocialReward* reward,
                     std::string&) override {
        calls.push_back(std::string("story ") + providerName(provider) + " " + s.message + "|" +
                        s.name + "|" + s.caption + "|" + s.description + "|" + s.link + "|" +
                        s.picture + (reward ? " +reward" : ""));
    }
    void openAppRatingPage(std::string&) override { calls.push_back("rating"); }

    engine::ValueDict initParams;
    std::vector<std::string> asked;
    std::vector<std::string> calls;
    std::string isLoggedInError;
    bool loggedIn = false;
};
