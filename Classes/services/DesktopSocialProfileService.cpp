#include "services/DesktopSocialProfileService.h"

#include <cctype>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/OpenUrl.h"
#include "services/ServiceSettings.h"

namespace {

// Keeps the characters that a URL allows unescaped and writes every other byte as % and two hex
// digits: "a b" becomes "a%20b", and a two-byte UTF-8 letter becomes two such groups.
std::string percentEncoded(const std::string& text) {
    std::string out;
    // The bytes must be unsigned: a negative char is not a valid argument for isalnum and would
    // print as more than two hex digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// The event is moved into the queued task, so it must capture what it needs by value; the caller's
// locals are gone when it runs.
void DesktopSocialProfileService::deliver(std::function<void(ProfileEventHandlerBase&)> event) {
    engine::Director::getInstance()->runOnMainThread(
        [event = std::move(event)] { ProfileEventDispatcher::shared().dispatch(event); });
}

void DesktopSocialProfileService::initialize(const engine::ValueDict& providerParams) {
    // Only which networks have parameters is logged: their values are secrets.
    engine::logDebug("Social profile (desktop): parameters for %zu network(s)",
                     providerParams.size());
    deliver([](ProfileEventHandlerBase& h) { h.onProfileInitialized(); });
}

bool DesktopSocialProfileService::isLoggedIn(SocialProvider provider, std::string& error) {
    error.clear();
    return sessions_.count(provider) != 0;
}

void DesktopSocialProfileService::login(SocialProvider provider, std::string& error) {
    error.clear();
    // The session exists from here on, so isLoggedIn is already true before the handlers receive
    // either login event.
    sessions_.insert(provider);
    deliver([provider](ProfileEventHandlerBase& h) { h.onLoginStarted(provider, ""); });
    deliver([provider](ProfileEventHandlerBase& h) {
        engine::RefPtr<SocialUserProfile> profile(engine::createAutoreleased<SocialUserProfile>(
            provider, "desktop", "Desktop", "Player"));
        h.onLoginFinished(profile, "");
    });
}

void DesktopSocialProfileService::logout(SocialProvider provider, std::string& error) {
    error.clear();
    // erase returns how many entries it removed, so 0 means there was no session. That case
    // reports a failure with no started event before it.
    if (!sessions_.erase(provider)) {
        error = "not logged in";
        deliver([provider](ProfileEventHandlerBase& h) {
            h.onLogoutFailed(provider, "not logged in");
        });
        return;
    }
    deliver([provider](ProfileEventHandlerBase& h) { h.onLogoutStarted(provider); });
    deliver([provider](ProfileEventHandlerBase& h) { h.onLogoutFinished(provider); });
}

std::string DesktopSocialProfileService::sharePageUrl(SocialProvider provider,
                                                      const std::string& text,
                                                      const std::string& link) {
    switch (provider) {
        case SocialProvider::Facebook:
            return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncoded(link) +
                   "&quote=" + percentEncoded(text);
        case SocialProvider::Twitter:
            // Without a link the url parameter is left out altogether, as happens for each status
            // update.
            return "https://twitter.com/intent/tweet?text=" + percentEncoded(text) +
                   (link.empty() ? "" : "&url=" + percentEncoded(link));
        case SocialProvider::Google:
            break;
    }
    return {};
}

void DesktopSocialProfileService::post(SocialProvider provider, SocialActionType action,
                                       const std::string& url, std::string& error) {
    error.clear();
    if (!canPost(provider))
        error = kGoogleGone;
    else if (!sessions_.count(provider))
        error = std::string("not logged in to ") + providerName(provider);
    if (error.empty()) {
        deliver([provider, action](ProfileEventHandlerBase& h) {
            h.onSocialActionStartedEvent(provider, action, "");
        });
        if (!engine::openUrl(url))
            error = "the browser could not be opened";
    }
    if (!error.empty()) {
        deliver([provider, action, error](ProfileEventHandlerBase& h) {
            h.onSocialActionFailedEvent(provider, action, error, "");
        });
        return;
    }
    deliver([provider, action](ProfileEventHandlerBase& h) {
        h.onSocialActionFinishedEvent(provider, action, "");
    });
}

void DesktopSocialProfileService::updateStatus(SocialProvider provider, const std::string& text,
                                               const SocialReward*, std::string& error) {
    post(provider, SocialActionType::UpdateStatus, sharePageUrl(provider, text, ""), error);
}

void DesktopSocialProfileService::updateStory(SocialProvider provider, const SocialStory& story,
                                              const SocialReward*, std::string& error) {
    // A share page takes one text: the story's name and caption lead its description.
    const std::string text = story.name + " - " + story.caption + "\n" + story.description;
    // The line break in the text survives the trip through the address as %0A.
    post(provider, SocialActionType::UpdateStory, sharePageUrl(provider, text, story.link), error);
}

bool DesktopSocialProfileService::canOpenAppRatingPage() const {
    return isWebAddress(ServiceSettings::current().storePageUrl);
}

bool DesktopSocialProfileService::canPost(SocialProvider provider) const {
    return provider != SocialProvider::Google;
}

void DesktopSocialProfileService::openAppRatingPage(std::string& error) {
    error.clear();
    const std::string& page = ServiceSettings::current().storePageUrl;
    if (!canOpenAppRatingPage()) {
        error = "no store page set";
        engine::log("Rating: no store page set (storePageUrl in %s or VELKARO_STORE_PAGE_URL)",
                    ServiceSettings::kSettingsFile);
        return;
    }
    if (engine::openUrl(page))
        deliver([](ProfileEventHandlerBase& h) { h.onUserRatingEvent(); });
}
