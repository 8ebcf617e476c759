#include <string>

#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/GameOptions.h"
#include "frontend/OptionsScene.h"
#include "hud/HUD.h"
#include "hud/HUDLayout.h"
#include "replay/GhostRun.h"

using engine::Vec2;
using namespace hud_layout;

void HUD::pausescreen(engine::Ref*) {
    // Only a playing run pauses: a second panel would be left behind for good.
    if (state != RunState::Playing || leaving)
        return;
    state = RunState::Paused;
    setControlsEnabled(false);
    quietVehicle();
    engine::Director::getInstance()->pause();

    pausePanel = engine::Sprite::createWithSpriteFrameName("pausescreen.png");
    pausePanel->setPosition(kPanelPosition);
    addChild(pausePanel, kPanelZ);

    soundToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref* sender) { mutemusic(sender); }, frameButton("Soundon", {0, 0}, nullptr),
        frameButton("Soundoff", {0, 0}, nullptr));
    soundToggle->setPosition({120, 40});
    engine::Menu* menu = engine::Menu::create(
        soundToggle, frameButton("Home", {180, 40}, [this](engine::Ref* s) { mainscreen(s); }),
        frameButton("Exit", {240, 40}, [this](engine::Ref* s) { remvoelayer(s); }),
        frameButton("Help", {300, 40}, [this](engine::Ref* s) { instructionlayer(s); }),
        frameButton("Repeat", {360, 40}, [this](engine::Ref* s) { replay(s); }),
        frameButton("Options", kPauseOptionsPosition,
                    [this](engine::Ref* s) { optionsScreen(s); }));
    ghostToggle = engine::MenuItemToggle::createWithCallback(
        [this](engine::Ref*) { toggleGhost(); },
        textButton("Ghost: shown", {0, 0}, kGhostSwitchScale, kGhostSwitchColour, nullptr),
        textButton("Ghost: hidden", {0, 0}, kGhostSwitchScale, kGhostSwitchColour, nullptr));
    ghostToggle->setPosition(kGhostSwitchPosition);
    ghostToggle->setSelectedIndex(ghostShown() ? 0 : 1);
    menu->addChild(ghostToggle);
    menu->setPosition({0, 0});
    pausePanel->addChild(menu);

    game_options::applySound();
    soundToggle->setSelectedIndex(game_options::muted() ? kSoundOff : kSoundOn);
    addFocus(menu);
}

void HUD::mutemusic(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle)
        return;
    game_options::setMuted(toggle->getSelectedIndex() == kSoundOff);
    game_options::save();
}

void HUD::onEnter() {
    Layer::onEnter();
    bindings = controls::stored();
    if (game)
        game->showGhost(ghostShown());
    if (ghostToggle)
        ghostToggle->setSelectedIndex(ghostShown() ? 0 : 1);
    if (soundToggle)
        soundToggle->setSelectedIndex(game_options::muted() ? kSoundOff : kSoundOn);
}

void HUD::optionsScreen(engine::Ref*) {
    if (state != RunState::Paused || leaving)
        return;
    engine::Director::getInstance()->pushScene(OptionsScene::scene());
}

void HUD::remvoelayer(engine::Ref*) {
    if ((state != RunState::Paused && state != RunState::Help) || leaving)
        return;
    state = RunState::Playing;
    setControlsEnabled(true);
    engine::Director::getInstance()->resume();
    // The focus works on the panel's menu, so it goes before the panel is removed.
    removeFocus();
    if (pausePanel)
        pausePanel->removeFromParent();
    pausePanel = nullptr;
    soundToggle = nullptr;
    ghostToggle = nullptr;
    helpPages.fill(nullptr);
}

void HUD::instructionlayer(engine::Ref*) {
    if (state != RunState::Paused || !pausePanel || leaving)
        return;
    state = RunState::Help;
    // Takes the pause menu and both switches away but keeps the panel, which carries the help
    // pages next.
    pausePanel->removeAllChildrenWithCleanup(true);
    soundToggle = nullptr;
    ghostToggle = nullptr;
    helpPages.fill(nullptr);
    helpPage = 1;
    InstructionScreen(1);

    // The Home picture here calls remvoelayer: it goes straight back to the run, not to the pause
    // menu or the vehicle selection.
    engine::Menu* menu = engine::Menu::create(
        frameButton("Left", {50, 160}, [this](engine::Ref* s) { decrement(s); }),
        frameButton("Right", {430, 160}, [this](engine::Ref* s) { increment(s); }),
        frameButton("Home", {240, 40}, [this](engine::Ref* s) { remvoelayer(s); }));
    menu->setPosition({0, 0});
    pausePanel->addChild(menu, kHelpMenuZ);
    addFocus(menu);
}

void HUD::InstructionScreen(int page) {
    static constexpr const char* kPages[] = {"Instruction1.png", "Instruction2.png",
                                             "Instruction3.png", "Instruction4.png"};
    if (page < 1 || page > 4 || !pausePanel)
        return;
    // Clearing each entry spares the code from knowing which page was shown.
    for (engine::Sprite*& shown : helpPages) {
        if (shown)
            shown->removeFromParent();
        shown = nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kPages[page - 1]);
    sprite->setPosition(kPanelPosition);
    addKeyNames(sprite, page);
    pausePanel->addChild(sprite, kHelpPageZ);
    helpPages[page - 1] = sprite;
}

void HUD::increment(engine::Ref*) {
    // From page 4, helpPage drops to 0 and the step below makes it 1; from 2 it simply becomes 3.
    if (helpPage == 4)
        helpPage = 0;
    if (helpPage <= 3)
        InstructionScreen(++helpPage);
}

void HUD::decrement(engine::Ref*) {
    // From page 1, helpPage jumps to 5 and the step below makes it 4.
    if (helpPage == 1)
        helpPage = 5;
    if (helpPage > 1)
        InstructionScreen(--helpPage);
}
