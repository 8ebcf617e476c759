#include "services/SocialSharingDetailScene.h"

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/services/MessageBox.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuPalette.h"
#include "services/ProfileEventHandler.h"
#include "services/ServiceSettings.h"
#include "services/SocialSharingScene.h"

using namespace engine;

namespace {

// Maps the stored number to a provider. The default covers kFacebook as well as the 0 that init()
// gets when nothing is stored, so 2 gives Twitter, 3 gives Google, and 0, 1 or an unknown number
// give Facebook.
SocialProvider providerOf(int network) {
    switch (network) {
        case SocialSharingScene::kTwitter:
            return SocialProvider::Twitter;
        case SocialSharingScene::kGoogle:
            return SocialProvider::Google;
        default:
            return SocialProvider::Facebook;
    }
}

// Both flags change together, so a hidden button is not left enabled.
void show(MenuItem* item, bool shown) {
    item->setVisible(shown);
    item->setEnabled(shown);
}

}  // namespace

Scene* SocialSharingDetailScene::scene() {
    return sceneWithLayer<SocialSharingDetailScene>();
}

bool SocialSharingDetailScene::init() {
    Layer::init();
    provider = providerOf(Settings::getInstance().getIntegerForKey(settings_keys::kSocial, 0));
    addChild(paletteBackground(kMenuPalette, 3), -10);

    loginItem = frameButton("Login", {240, 100}, [this](Ref*) { login(); });
    postMessageItem = frameButton("Post Message", {120, 160}, [this](Ref*) { postmessage(); });
    postStoryItem = frameButton("Post Story", {240, 160}, [this](Ref*) { poststory(); });
    logoutItem = frameButton("Logout", {360, 160}, [this](Ref*) { logout(); });
    homeItem = frameButton("Home", {50, 50}, [this](Ref*) { firstscene(); });
    Menu* menu = Menu::create(loginItem, postMessageItem, postStoryItem, logoutItem, homeItem);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // Has to come after all five buttons are created, because it dereferences each of them.
    showLoggedIn(false);
    // Home and Back leave logged in or out: the session is the service's and stays.
    addFrontEndInput(this, {menu}, loginItem, [this] { firstscene(); });

    // Both callbacks capture this, so the registrations must not outlive the layer; the destructor
    // removes them.
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, kLoginFinishedNotification,
                        [this](Ref* profile) { onLoginFinished(profile); });
    center->addObserver(this, kLogoutFinishedNotification,
                        [this](Ref* object) { onLogoutFinished(object); });

    std::string error;
    const bool loggedIn = SocialProfileService::shared().isLoggedIn(provider, error);
    // The error is checked first, because loggedIn means nothing when the service could not tell.
    if (!error.empty())
        showMessageBox(error, "Error");
    else if (loggedIn)
        // The service's session is kept, but the screen starts logged out: Login
        // brings the session's state back through the service's events.
        log("SocialSharingDetailScene: already logged in to %s", providerName(provider));
    return true;
}

// Without this, a login or logout finishing after the screen is gone would call into a destroyed
// layer.
SocialSharingDetailScene::~SocialSharingDetailScene() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void SocialSharingDetailScene::showLoggedIn(bool loggedIn) {
    show(loginItem, !loggedIn);
    show(postMessageItem, loggedIn);
    show(postStoryItem, loggedIn);
    show(logoutItem, loggedIn);
}

void SocialSharingDetailScene::login() {
    std::string error;
    SocialProfileService::shared().login(provider, error);
}

void SocialSharingDetailScene::postmessage() {
    std::string error;
    SocialProfileService::shared().updateStatus(provider, kStatusMessage, nullptr, error);
}

void SocialSharingDetailScene::poststory() {
    const ServiceSettings& settings = ServiceSettings::current();
    // The values fill the fields in declaration order: message, name, caption, description, link,
    // picture. All are strings, so reordering SocialStory would still compile but send texts under
    // the wrong fields.
    const SocialStory story{kStoryMessage,
                            kStoryMessage,
                            kStoryCaption,
                            kStoryDescription,
                            settings.portfolioPageUrl,
                            settings.storyPictureUrl};
    std::string error;
    SocialProfileService::shared().updateStory(provider, story, nullptr, error);
}

void SocialSharingDetailScene::logout() {
    std::string error;
    SocialProfileService::shared().logout(provider, error);
}

void SocialSharingDetailScene::firstscene() {
    popScreen(this);
}

// The profile is not needed, as the notification alone switches the buttons.
void SocialSharingDetailScene::onLoginFinished(Ref*) {
    showLoggedIn(true);
}

void SocialSharingDetailScene::onLogoutFinished(Ref*) {
    showLoggedIn(false);
}
