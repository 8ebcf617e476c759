/*
 * Supplies the printable names of providers and actions, fills in user profiles and gives access
 * to the service, which is the host's choice or the desktop one.
 */
#include "services/SocialProfileService.h"

#include "services/DesktopSocialProfileService.h"

const char* providerName(SocialProvider provider) {
    switch (provider) {
        case SocialProvider::Facebook:
            return "facebook";
        case SocialProvider::Twitter:
            return "twitter";
        case SocialProvider::Google:
            return "google";
    }
    // Reached only by a value outside the listed providers.
    return "";
}

const char* socialActionName(SocialActionType action) {
    // Any action other than UpdateStatus is named as a story.
    return action == SocialActionType::UpdateStatus ? "UPDATE_STATUS" : "UPDATE_STORY";
}

bool SocialUserProfile::init(SocialProvider provider_, std::string profileId_,
                             std::string firstName_, std::string lastName_) {
    // The strings arrive by value and are moved into the fields.
    provider = provider_;
    profileId = std::move(profileId_);
    firstName = std::move(firstName_);
    lastName = std::move(lastName_);
    return true;
}

SocialProfileService& SocialProfileService::shared() {
    return chosenOrDesktop<DesktopSocialProfileService>();
}
