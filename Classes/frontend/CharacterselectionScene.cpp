#include "frontend/CharacterselectionScene.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuScene.h"
#include "frontend/Purchase.h"
#include "frontend/UpgradePanel.h"
#include "frontend/WorldPickerScene.h"
#include "replay/RaceYourBest.h"
#include "scene/HelloWorld.h"
#include "services/GameSharing.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

constexpr int kItemZ = 20;
constexpr int kPictureZ = 15;
constexpr std::uint8_t kLockOpacity = 150;
// Under the vehicle's card, where Buy stands for a locked one.
constexpr Vec2 kRacePosition{240, 68};
constexpr float kRaceScale = 0.85f;
constexpr Vec2 kUpgradeAt{240, 40};
constexpr float kUpgradeScale = 0.75f;
// Dark on the sky, as "Race your best" above it.
constexpr Color3B kUpgradeColour{40, 44, 70};

std::string formatted(const char* format, int value) {
    char text[16];
    // Cuts at 15 characters, which holds any 32-bit number in the formats used here.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A key never written reads as 0, so a vehicle is locked until bought. Vehicle 1 is never bought,
// so callers that must treat it as free test for it themselves.
bool isUnlocked(int i) {
    return Settings::getInstance().getIntegerForKey(settings_keys::unlockKey(i), 0) == 1;
}

}  // namespace

Scene* CharacterselectionScene::scene() {
    return sceneWithLayer<CharacterselectionScene>();
}

CharacterselectionScene* CharacterselectionScene::create() {
    return createAutoreleased<CharacterselectionScene>();
}

bool CharacterselectionScene::init() {
    Layer::init();
    // Twice the screen's height: the screen shows the lower, lighter half.
    addChild(LayerGradient::create({47, 119, 255, 255}, {153, 200, 255, 255}, 1920, 640), -10);
    tokens = Settings::getInstance().getIntegerForKey(settings_keys::kScore, 0);
    AudioEngine::getInstance()->playBackgroundMusic(sounds::kMenuMusic);

    const auto act = [this](void (CharacterselectionScene::*handler)(Ref*)) {
        return pressCall(this, handler);
    };
    MenuItemSprite* home = frameButton("Home", {40, 40}, act(&CharacterselectionScene::previous));
    MenuItemSprite* left = frameButton("Left", {70, 160}, act(&CharacterselectionScene::decrement));
    MenuItemSprite* right =
        frameButton("Right", {410, 160}, act(&CharacterselectionScene::increment));
    MenuItemSprite* playItem =
        frameButton("Play", {430, 50}, act(&CharacterselectionScene::nextscene));
    playItem->setScale(0.75f);
    pageMenu = Menu::create(home, left, right, playItem);
    pageMenu->setPosition(0, 0);
    addChild(pageMenu, kItemZ);

    buyMenu =
        Menu::create(frameButton("Buy", {240, 40}, act(&CharacterselectionScene::buycounter)));
    buyMenu->setPosition(0, 0);
    addChild(buyMenu, kItemZ);

    // The race is on the best's own ground in the world last played: no
    // world picker in between.
    raceMenu = Menu::create(raceYourBestButton(kRacePosition, kRaceScale, [this](Ref*) {
        prepareRaceYourBest(selectedVehicle, storedWorld());
        Director::getInstance()->replaceScene(HelloWorld::scene());
    }));
    raceMenu->setPosition(0, 0);
    addChild(raceMenu, kItemZ);

    // Where Buy stands on a locked page: a vehicle is bought or upgraded.
    upgradeMenu = Menu::create(textButton("UPGRADE", kUpgradeAt, kUpgradeScale, kUpgradeColour,
                                          act(&CharacterselectionScene::upgrades)));
    upgradeMenu->setPosition(0, 0);
    addChild(upgradeMenu, kItemZ);

    lockPicture = Sprite::createWithSpriteFrameName("locked.png");
    lockPicture->setPosition(240, 160);
    // See-through, so the locked vehicle's name and outline read behind it.
    lockPicture->setOpacity(kLockOpacity);
    addChild(lockPicture, kItemZ);

    addChild(mainFontLabel("Tokens :", {165, 245}), kItemZ);
    balanceLabel = mainFontLabel(formatted("%04d", tokens), {285, 245});
    addChild(balanceLabel, kItemZ);

    selectedVehicle = 1;
    InstructionScreen(1);

    addFrontEndInput(this, {pageMenu, buyMenu, raceMenu, upgradeMenu}, playItem,
                     [this] { previous(nullptr); });
    return true;
}

void CharacterselectionScene::InstructionScreen(int i) {
    if (vehiclePicture)
        removeChild(vehiclePicture, true);
    vehiclePicture = Sprite::createWithSpriteFrameName(vehicleSpec(i).pagePicture);
    vehiclePicture->setPosition(240, 160);
    addChild(vehiclePicture, kPictureZ);

    if (priceLabel)
        removeChild(priceLabel, true);
    priceLabel = mainFontLabel(i == 1 ? "PLAY" : "1000 Tokens", {240, 100});
    addChild(priceLabel, kItemZ);

    const bool drivable = i == 1 || isUnlocked(i);
    showLock(!drivable);
    // Only a vehicle that can be driven has a best run to race, or upgrades.
    const int world = storedWorld();
    showMenu(raceMenu, drivable && WorldPickerScene::isOpen(world) && canRaceYourBest(i, world));
    showMenu(upgradeMenu, drivable);

    Settings::getInstance().setIntegerForKey(settings_keys::kVehicle, i);
    Settings::getInstance().flush();
}

void CharacterselectionScene::showLock(bool locked) {
    lockPicture->setVisible(locked);
    showMenu(buyMenu, locked);
}

void CharacterselectionScene::showMenu(Menu* menu, bool shown) {
    menu->setVisible(shown);
    // A hidden button must not be pressed by a touch or a key either.
    menu->setEnabled(shown);
}

void CharacterselectionScene::increment(Ref*) {
    InstructionScreen(selectedVehicle = turnPage(selectedVehicle, vehicleCount(), +1));
}

void CharacterselectionScene::decrement(Ref*) {
    InstructionScreen(selectedVehicle = turnPage(selectedVehicle, vehicleCount(), -1));
}

void CharacterselectionScene::buycounter(Ref*) {
    // Only a locked page shows Buy; guard anyway so vehicle 1 or a bought one
    // is never paid for.
    if (selectedVehicle == 1 || isUnlocked(selectedVehicle))
        return;
    if (!buyWithTokens(tokens, kPrice, settings_keys::unlockKey(selectedVehicle))) {
        lockPicture->runAction(
            Sequence::create({ScaleTo::create(0.5f, 1.5f), ScaleTo::create(0.5f, 1.0f)}));
        return;
    }
    GameSharing::shared().UnlockAchivement(selectedVehicle - 2);
    showLock(false);
    showMenu(upgradeMenu, true);
    balanceLabel->setString(formatted("%02d", tokens));
}

void CharacterselectionScene::nextscene(Ref*) {
    if (!isUnlocked(selectedVehicle)) {
        Settings::getInstance().setIntegerForKey(settings_keys::kVehicle, 1);
        Settings::getInstance().flush();
    }
    Director::getInstance()->replaceScene(WorldPickerScene::scene());
}

void CharacterselectionScene::previous(Ref*) {
    Director::getInstance()->replaceScene(MenuScene::scene());
}

void CharacterselectionScene::upgrades(Ref*) {
    if (getChildOfType<UpgradePanel>())
        return;
    addChild(UpgradePanel::create(selectedVehicle, {pageMenu, buyMenu, raceMenu, upgradeMenu},
                                  [this](int balance) {
                                      tokens = balance;
                                      balanceLabel->setString(formatted("%02d", tokens));
                                  }),
             UpgradePanel::kZOrder);
}
