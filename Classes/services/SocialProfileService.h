#pragma once

// The social-profile service: log in to a network, post, log out, and the
// app market's rating page. Its progress comes back as events to the profile
// handlers registered with ProfileEventDispatcher. On Android the real service
// fills this interface; the desktop program keeps a local session and posts
// through the networks' web share pages.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/resources/Value.h"
#include "services/HostChoice.h"
#include "services/ServiceEvents.h"

enum class SocialProvider { Facebook, Twitter, Google };
/// The service's name of a provider: "facebook", "twitter" or "google".
const char* providerName(SocialProvider provider);

enum class SocialActionType { UpdateStatus, UpdateStory };
/// "UPDATE_STATUS" or "UPDATE_STORY".
const char* socialActionName(SocialActionType action);

/// The player's profile on a network, handed out with login events.
class SocialUserProfile : public engine::Ref {
  public:
    bool init(SocialProvider provider, std::string profileId, std::string firstName,
              std::string lastName);

    SocialProvider provider = SocialProvider::Facebook;
    std::string profileId;
    std::string firstName;
    std::string lastName;
};

/// What a post may earn the player; the game posts without one.
struct SocialReward {
    std::string name;
};

/// A story post.
struct SocialStory {
    std::string message;
    std::string name;
    std::string caption;
    std::string description;
    std::string link;
    std::string picture;
};

/// The profile events of the service, in the order of its handler interface.
class ProfileEventHandlerBase {
  public:
    virtual ~ProfileEventHandlerBase() = default;
    virtual void onProfileInitialized() = 0;
    virtual void onUserRatingEvent() = 0;
    virtual void onLoginFailed(SocialProvider provider, const std::string& error,
                               const std::string& payload) = 0;
    virtual void onLoginFinished(SocialUserProfile* profile, const std::string& payload) = 0;
    virtual void onLoginStarted(SocialProvider provider, const std::string& payload) = 0;
    virtual void onLogoutFailed(SocialProvider provider, const std::string& error) = 0;
    virtual void onLogoutFinished(SocialProvider provider) = 0;
    virtual void onLogoutStarted(SocialProvider provider) = 0;
    virtual void onGetContactsFailed(SocialProvider provider, const std::string& error,
                                     const std::string& payload) = 0;
    virtual void onGetContactsFinished(
        SocialProvider provider, const std::vector<engine::RefPtr<SocialUserProfile>>& contacts,
        const std::string& payload) = 0;
    virtual void onGetContactsStarted(SocialProvider provider, const std::string& payload) = 0;
    virtual void onGetFeedFailed(SocialProvider provider, const std::string& error,
                                 const std::string& payload) = 0;
    virtual void onGetFeedFinished(SocialProvider provider, const std::vector<std::string>& feed,
                                   const std::string& payload) = 0;
    virtual void onGetFeedStarted(SocialProvider provider, const std::string& payload) = 0;
    virtual void onSocialActionFailedEvent(SocialProvider provider, SocialActionType action,
                                           const std::string& error,
                                           const std::string& payload) = 0;
    virtual void onSocialActionFinishedEvent(SocialProvider provider, SocialActionType action,
                                             const std::string& payload) = 0;
    virtual void onSocialActionStartedEvent(SocialProvider provider, SocialActionType action,
                                            const std::string& payload) = 0;
    virtual void onLoginCancelledEvent(SocialProvider provider, const std::string& payload) = 0;
    virtual void onUserProfileUpdatedEvent(SocialUserProfile* profile) = 0;
};

/// Where the social-profile service reports.
using ProfileEventDispatcher = ServiceEventDispatcher<ProfileEventHandlerBase>;

class SocialProfileService : public HostChoice<SocialProfileService> {
  public:
    virtual ~SocialProfileService() = default;

    /// Starts the service with per-provider parameters ("twitter" -> {...}).
    virtual void initialize(const engine::ValueDict& providerParams) = 0;
    /// Whether the player is logged in; error is set when the service cannot tell.
    virtual bool isLoggedIn(SocialProvider provider, std::string& error) = 0;
    virtual void login(SocialProvider provider, std::string& error) = 0;
    virtual void logout(SocialProvider provider, std::string& error) = 0;
    /// Posts text as the player's status; reward may be null.
    virtual void updateStatus(SocialProvider provider, const std::string& text,
                              const SocialReward* reward, std::string& error) = 0;
    /// Posts a story; reward may be null.
    virtual void updateStory(SocialProvider provider, const SocialStory& story,
                             const SocialReward* reward, std::string& error) = 0;
    /// Opens the game's page on the app market.
    virtual void openAppRatingPage(std::string& error) = 0;
    /// Whether openAppRatingPage can open anything in this build; the menu
    /// shows no button that does nothing.
    virtual bool canOpenAppRatingPage() const { return true; }
    /// Whether posts to provider can work in this build; the sharing screen
    /// lists only those.
    virtual bool canPost(SocialProvider /*provider*/) const { return true; }

    /// The service the game uses: the one set, else the desktop's.
    static SocialProfileService& shared();
};
