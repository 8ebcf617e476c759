#pragma once

// The desktop program's social-profile service. Logging in and out keeps a
// local session per network; posts open the network's web share page in the
// browser, where the player finishes them. Google+ is gone, so posts there
// fail. Events reach the profile handlers on the main thread, at the start of
// the next frame, as a real service's callbacks would arrive later.

#include <functional>
#include <set>
#include <string>

#include "services/SocialProfileService.h"

class DesktopSocialProfileService : public SocialProfileService {
  public:
    /// What a post on Google+ fails with.
    static constexpr const char* kGoogleGone =
        "Google+ has been shut down; nothing can be posted there";

    void initialize(const engine::ValueDict& providerParams) override;
    bool isLoggedIn(SocialProvider provider, std::string& error) override;
    void login(SocialProvider provider, std::string& error) override;
    void logout(SocialProvider provider, std::string& error) override;
    void updateStatus(SocialProvider provider, const std::string& text, const SocialReward* reward,
                      std::string& error) override;
    void updateStory(SocialProvider provider, const SocialStory& story, const SocialReward* reward,
                     std::string& error) override;
    void openAppRatingPage(std::string& error) override;
    /// Only with a store page set (storePageUrl).
    bool canOpenAppRatingPage() const override;
    /// Not on Google+.
    bool canPost(SocialProvider provider) const override;

    /// The web page that shares text (and link, when not empty) on a network;
    /// "" for Google+.
    static std::string sharePageUrl(SocialProvider provider, const std::string& text,
                                    const std::string& link);

  private:
    void post(SocialProvider provider, SocialActionType action, const std::string& url,
              std::string& error);
    static void deliver(std::function<void(ProfileEventHandlerBase&)> event);

    std::set<SocialProvider> sessions_;
};
