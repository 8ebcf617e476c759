#pragma once

// Logs every event of the social-profile service and turns finished logins,
// finished logouts and profile updates into notifications for the screens.

#include "services/SocialProfileService.h"

/// Posted on a finished login, with the user profile.
inline constexpr const char* kLoginFinishedNotification = "loginFinishedNotification";
/// Posted on a finished logout, without object.
inline constexpr const char* kLogoutFinishedNotification = "logoutFinishedNotification";
/// Posted when the user profile was updated, with the profile.
inline constexpr const char* kProfileUpdatedNotification = "profileUpdatedNotification";

class ProfileEventHandler : public ProfileEventHandlerBase {
  public:
    /// The first argument of every line logged.
    static constexpr const char* kTag = "ProfileEventHandler >>>";

    void onProfileInitialized() override;
    void onUserRatingEvent() override;
    void onLoginFailed(SocialProvider provider, const std::string& error,
                       const std::string& payload) override;
    void onLoginFinished(SocialUserProfile* profile, const std::string& payload) override;
    void onLoginStarted(SocialProvider provider, const std::string& payload) override;
    void onLogoutFailed(SocialProvider provider, const std::string& error) override;
    void onLogoutFinished(SocialProvider provider) override;
    void onLogoutStarted(SocialProvider provider) override;
    void onGetContactsFailed(SocialProvider provider, const std::string& error,
                             const std::string& payload) override;
    void onGetContactsFinished(SocialProvider provider,
                               const std::vector<engine::RefPtr<SocialUserProfile>>& contacts,
                               const std::string& payload) override;
    void onGetContactsStarted(SocialProvider provider, const std::string& payload) override;
    void onGetFeedFailed(SocialProvider provider, const std::string& error,
                         const std::string& payload) override;
    void onGetFeedFinished(SocialProvider provider, const std::vector<std::string>& feed,
                           const std::string& payload) override;
    void onGetFeedStarted(SocialProvider provider, const std::string& payload) override;
    void onSocialActionFailedEvent(SocialProvider provider, SocialActionType action,
                                   const std::string& error, const std::string& payload) override;
    void onSocialActionFinishedEvent(SocialProvider provider, SocialActionType action,
                                     const std::string& payload) override;
    void onSocialActionStartedEvent(SocialProvider provider, SocialActionType action,
                                    const std::string& payload) override;
    void onLoginCancelledEvent(SocialProvider provider, const std::string& payload) override;
    void onUserProfileUpdatedEvent(SocialUserProfile* profile) override;
};
