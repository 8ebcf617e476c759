/*
 * Offers the social networks as buttons and opens the actions screen for the one pressed. Each
 * network button goes through choose(), which hands the choice over in the settings rather than as
 * an argument.
 */
#include "services/SocialSharingScene.h"

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuPalette.h"
#include "services/SocialSharingDetailScene.h"

using namespace engine;

Scene* SocialSharingScene::scene() {
    return sceneWithLayer<SocialSharingScene>();
}

bool SocialSharingScene::init() {
    Layer::init();
    addChild(paletteBackground(kMenuPalette, 3), -10);

    MenuItem* facebook = frameButton("Facebook", {120, 160}, [this](Ref*) { tryPostOnFB(); });
    MenuItem* twitter = frameButton("Twitter", {240, 160}, [this](Ref*) { trySendATweet(); });
    MenuItem* google = frameButton("Googleplus", {360, 160}, [this](Ref*) { trySendgplus(); });
    MenuItem* home = frameButton("Home", {50, 50}, [this](Ref*) { firstscene(); });
    Menu* menu = Menu::create(facebook, twitter, google, home);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The handler given here does the same as the Home button.
    addFrontEndInput(this, {menu}, facebook, [this] { firstscene(); });
    return true;
}

// The number must be stored before the next scene is built, because that scene's init() reads it
// to pick its provider. Pressing Twitter stores 2, which the actions screen turns into
// SocialProvider::Twitter; pushing first would leave it with the previous choice.
void SocialSharingScene::choose(int network) {
    Settings::getInstance().setIntegerForKey(settings_keys::kSocial, network);
    Settings::getInstance().flush();
    Director::getInstance()->pushScene(SocialSharingDetailScene::scene());
}

void SocialSharingScene::tryPostOnFB() {
    choose(kFacebook);
}

void SocialSharingScene::trySendATweet() {
    choose(kTwitter);
}

void SocialSharingScene::trySendgplus() {
    choose(kGoogle);
}

void SocialSharingScene::firstscene() {
    popScreen(this);
}
