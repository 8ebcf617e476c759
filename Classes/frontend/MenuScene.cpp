#include "frontend/MenuScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/OpenUrl.h"
#include "frontend/AboutScene.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/GameOptions.h"
#include "frontend/InstructionScene.h"
#include "frontend/OptionsScene.h"
#include "frontend/ReplaysScene.h"
#include "scene/WorldSpecs.h"
#include "services/GameSharingScene.h"
#include "services/InterfaceJNI.h"
#include "services/ServiceSettings.h"
#include "services/SocialProfileService.h"
#include "services/SocialSharingScene.h"
#include "vehicles/UpgradeSpecs.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

Scene* MenuScene::scene() {
    return sceneWithLayer<MenuScene>();
}

MenuScene* MenuScene::create() {
    return createAutoreleased<MenuScene>();
}

bool MenuScene::init() {
    Layer::init();
    startChangingBackground(this, 0, kColourInterval);

    const auto act = [this](void (MenuScene::*handler)(Ref*)) { return pressCall(this, handler); };
    MenuItemSprite* playItem = frameButton("Play", {240, 160}, act(&MenuScene::play));
    auto* soundOn = MenuItemSprite::createWithFrameNames("Soundon1.png", "Soundon2.png", nullptr);
    auto* soundOff =
        MenuItemSprite::createWithFrameNames("Soundoff1.png", "Soundoff2.png", nullptr);
    soundToggle_ =
        MenuItemToggle::createWithCallback(act(&MenuScene::mutemusic), soundOn, soundOff);
    soundToggle_->setPosition(110, 40);

    game_options::applySound();
    AudioEngine::getInstance()->playBackgroundMusic(sounds::kMenuMusic);
    soundToggle_->setSelectedIndex(game_options::muted() ? 1 : 0);

    // The bottom row, 55 apart: room for six round buttons between the side columns.
    std::vector<MenuItem*> items{soundToggle_,
                                 playItem,
                                 frameButton("Help", {165, 40}, act(&MenuScene::help)),
                                 frameButton("Credit", {220, 40}, act(&MenuScene::about)),
                                 frameButton("Reset", {275, 40}, act(&MenuScene::reset)),
                                 frameButton("Options", {330, 40}, act(&MenuScene::options)),
                                 frameButton("Replays", {385, 40}, act(&MenuScene::replays))};
    // A button whose service has nothing set in this build would only log:
    // it is not shown, and the focus does not stop on it.
    if (isWebAddress(ServiceSettings::current().portfolioPageUrl))
        items.push_back(frameButton("Moregames", {55, 145}, act(&MenuScene::moregames)));
    if (SocialProfileService::shared().canOpenAppRatingPage())
        items.push_back(frameButton("Rating", {55, 55}, act(&MenuScene::rating)));
    items.push_back(frameButton("Gamesharing", {425, 235}, act(&MenuScene::gamesharingscene)));
    items.push_back(frameButton("Socialsharing", {425, 145}, act(&MenuScene::socialsharingscene)));
    if (InterfaceJNI::canPostMessageEMail())
        items.push_back(frameButton("Testinggroup", {425, 55}, act(&MenuScene::testinggroup)));
    Menu* menu = menu_ = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu);

    MenuItemSprite* exitItem = frameButton("Exit", {460, 300}, act(&MenuScene::menuCloseCallback));
    exitItem->setScale(0.6f);
    Menu* exitMenu = exitMenu_ = Menu::create(exitItem);
    exitMenu->setPosition(0, 0);
    addChild(exitMenu);

    char tokens[16];
    std::snprintf(tokens, sizeof tokens, "%04d",
                  Settings::getInstance().getIntegerForKey(settings_keys::kScore, 0));
    addChild(mainFontLabel("Tokens :", {185, 245}), 20);
    tokenLabel_ = mainFontLabel(tokens, {305, 245});
    addChild(tokenLabel_, 20);

    // Back is Exit: on the desktop it asks first.
    addFrontEndInput(this, {menu, exitMenu}, playItem, [this] { menuCloseCallback(nullptr); });
    return true;
}

void MenuScene::changecolor(float) {
    replacePaletteBackground(this, background, menuPalette, nextPaletteIndex());
}

void MenuScene::mutemusic(Ref*) {
    game_options::setMuted(soundToggle_->getSelectedIndex() == 1);
    game_options::save();
}

void MenuScene::play(Ref*) {
    Director::getInstance()->replaceScene(CharacterselectionScene::scene());
}

void MenuScene::help(Ref*) {
    Director::getInstance()->pushScene(InstructionScene::scene());
}

void MenuScene::replays(Ref*) {
    Director::getInstance()->pushScene(ReplaysScene::scene());
}

void MenuScene::about(Ref*) {
    Director::getInstance()->pushScene(AboutScene::scene());
}

void MenuScene::options(Ref*) {
    Director::getInstance()->pushScene(OptionsScene::scene());
}

// The action is a plain function pointer, so it cannot capture anything. Callers pass a static
// method or a lambda without captures.
void MenuScene::confirmFirst(const char* question, void (*action)()) {
    // The Android host asks nothing, as the player there expects; a desktop
    // player loses everything to one stray click otherwise.
    if (!onDesktop()) {
        action();
        return;
    }
    // One question at a time: a further press while a panel is open is ignored instead of stacking
    // a second panel.
    if (getChildOfType<ConfirmPanel>())
        return;
    addChild(ConfirmPanel::create(question, {menu_, exitMenu_}, action), ConfirmPanel::kZOrder);
}

void MenuScene::reset(Ref*) {
    confirmFirst("Reset tokens and vehicles?", &MenuScene::resetProgress);
}

void MenuScene::resetProgress() {
    Settings& settings = Settings::getInstance();
    settings.setIntegerForKey(settings_keys::kScore, 0);
    settings.setIntegerForKey(settings_keys::kVehicle, 1);
    for (int i = 2; i <= vehicleCount(); ++i)
        settings.setIntegerForKey(settings_keys::unlockKey(i), 0);
    settings.setIntegerForKey(settings_keys::kLastWorld, 1);
    for (int w = 2; w <= worldCount(); ++w)
        settings.setIntegerForKey(settings_keys::worldUnlockKey(w), 0);
    clearStoredUpgrades();
    settings.flush();
}

void MenuScene::moregames(Ref*) {
    // Shown only with a page set; the check stays for a call made otherwise.
    const std::string& page = ServiceSettings::current().portfolioPageUrl;
    if (isWebAddress(page))
        openUrl(page);
}

void MenuScene::rating(Ref*) {
    // An error the service reports is its own to log.
    std::string error;
    SocialProfileService::shared().openAppRatingPage(error);
}

void MenuScene::gamesharingscene(Ref*) {
    Director::getInstance()->pushScene(GameSharingScene::scene());
}

void MenuScene::socialsharingscene(Ref*) {
    Director::getInstance()->pushScene(SocialSharingScene::scene());
}

void MenuScene::testinggroup(Ref*) {
    InterfaceJNI::postMessageEMail();
}

void MenuScene::menuCloseCallback(Ref*) {
    confirmFirst("Quit the game?", [] { Director::getInstance()->end(); });
}
