#include "services/ProfileEventHandler.h"

#include "engine/base/Log.h"
#include "engine/runtime/NotificationCenter.h"

using engine::log;
using engine::logDebug;

namespace {

// Shortens the log calls below. The result is a string literal, so nobody has to free it, and it
// is empty for a value outside the enumeration.
const char* name(SocialProvider provider) {
    return providerName(provider);
}

}  // namespace

void ProfileEventHandler::onProfileInitialized() {
    logDebug("%s Profile module has initialized", kTag);
}

void ProfileEventHandler::onUserRatingEvent() {
    log("%s Market rating page has opened", kTag);
}

// With Facebook, the error "timeout" and the payload "p1", the line reads "ProfileEventHandler >>>
// Login to facebook has failed: timeout (p1)". No notification follows, so a screen that waits for
// the finished login hears nothing from here.
void ProfileEventHandler::onLoginFailed(SocialProvider provider, const std::string& error,
                                        const std::string& payload) {
    log("%s Login to %s has failed: %s (%s)", kTag, name(provider), error.c_str(), payload.c_str());
}

// The profile is not read here, only handed to the notification, so the log line carries just the
// payload. Whoever observes the notification receives the same pointer, not a copy.
void ProfileEventHandler::onLoginFinished(SocialUserProfile* profile, const std::string& payload) {
    log("%s %s (%s)", kTag, "onLoginFinished", payload.c_str());
    engine::NotificationCenter::getInstance()->postNotification(kLoginFinishedNotification,
                                                                profile);
}

void ProfileEventHandler::onLoginStarted(SocialProvider provider, const std::string& payload) {
    log("%s Login to %s has started (%s)", kTag, name(provider), payload.c_str());
}

void ProfileEventHandler::onLogoutFailed(SocialProvider provider, const std::string& error) {
    log("%s Logout from %s has failed: %s", kTag, name(provider), error.c_str());
}

void ProfileEventHandler::onLogoutFinished(SocialProvider provider) {
    log("%s Logout from %s has finished", kTag, name(provider));
    // Posted after the log line, so the log shows the logout before anything the observers write
    // in response.
    engine::NotificationCenter::getInstance()->postNotification(kLogoutFinishedNotification);
}

void ProfileEventHandler::onLogoutStarted(SocialProvider provider) {
    log("%s Logout from %s has started", kTag, name(provider));
}

void ProfileEventHandler::onGetContactsFailed(SocialProvider provider, const std::string& error,
                                              const std::string& payload) {
    log("%s Get contacts from %s has FAILED: %s (%s)", kTag, name(provider), error.c_str(),
        payload.c_str());
}

// Logs a summary line first and then one line per contact. An empty list leaves only the summary.
void ProfileEventHandler::onGetContactsFinished(
    SocialProvider provider, const std::vector<engine::RefPtr<SocialUserProfile>>& contacts,
    const std::string& payload) {
    log("%s Get contacts from %s has finished (%s)", kTag, name(provider), payload.c_str());
    // Each entry is dereferenced without a check, so the list must not hold null pointers.
    for (const auto& contact : contacts)
        log("%s CONTACT %s %s", kTag, contact->firstName.c_str(), contact->lastName.c_str());
}

void ProfileEventHandler::onGetContactsStarted(SocialProvider provider,
                                               const std::string& payload) {
    log("%s Get contacts from %s has started (%s)", kTag, name(provider), payload.c_str());
}

void ProfileEventHandler::onGetFeedFailed(SocialProvider provider, const std::string& error,
                                          const std::string& payload) {
    // The error and payload are arguments, not part of the format, so a percent sign inside them
    // is printed as it stands.
    log("%s Get feed from %s has FAILED: %s (%s)", kTag, name(provider), error.c_str(),
        payload.c_str());
}

// Follows the same pattern as the contacts: a summary, then one line per feed entry in the order
// received. The entries go no further than the log.
void ProfileEventHandler::onGetFeedFinished(SocialProvider provider,
                                            const std::vector<std::string>& feed,
                                            const std::string& payload) {
    log("%s Get feed from %s has finished (%s)", kTag, name(provider), payload.c_str());
    for (const std::string& entry : feed)
        log("%s FEED %s", kTag, entry.c_str());
}

void ProfileEventHandler::onGetFeedStarted(SocialProvider provider, const std::string& payload) {
    log("%s Get feed from %s has started (%s)", kTag, name(provider), payload.c_str());
}

void ProfileEventHandler::onSocialActionFailedEvent(SocialProvider provider,
                                                    SocialActionType action,
                                                    const std::string& error,
                                                    const std::string& payload) {
    // The action comes before the provider in the arguments, matching the format: a failed status
    // update on Twitter starts with "Social action UPDATE_STATUS on twitter has FAILED".
    log("%s Social action %s on %s has FAILED: %s (%s)", kTag, socialActionName(action),
        name(provider), error.c_str(), payload.c_str());
}

void ProfileEventHandler::onSocialActionFinishedEvent(SocialProvider provider,
                                                      SocialActionType action,
                                                      const std::string& payload) {
    log("%s Social action %s on %s has finished (%s)", kTag, socialActionName(action),
        name(provider), payload.c_str());
}

void ProfileEventHandler::onSocialActionStartedEvent(SocialProvider provider,
                                                     SocialActionType action,
                                                     const std::string& payload) {
    log("%s Social action %s on %s has started (%s)", kTag, socialActionName(action),
        name(provider), payload.c_str());
}

// Cancelling is reported apart from onLoginFailed and carries no error text.
void ProfileEventHandler::onLoginCancelledEvent(SocialProvider provider,
                                                const std::string& payload) {
    log("%s Login to %s has cancelled (%s)", kTag, name(provider), payload.c_str());
}

void ProfileEventHandler::onUserProfileUpdatedEvent(SocialUserProfile* profile) {
    log("%s %s", kTag, "onUserProfileUpdatedEvent");
    // Uses its own notification name, so observers can tell a changed profile from a new login
    // although both carry a profile.
    engine::NotificationCenter::getInstance()->postNotification(kProfileUpdatedNotification,
                                                                profile);
}
