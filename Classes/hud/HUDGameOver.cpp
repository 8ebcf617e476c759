#include <cstdio>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/TransitionFade.h"
#include "engine/services/AudioEngine.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "hud/HUD.h"
#include "hud/HUDLayout.h"
#include "replay/RaceYourBest.h"
#include "scene/RunStatus.h"
#include "scene/WorldSpecs.h"
#include "services/GameSharing.h"

using engine::Vec2;
using namespace hud_layout;

namespace {
// Stamped over the vehicle's picture on the result panel.
constexpr const char* kNewBest = "New best!";
constexpr Vec2 kNewBestPosition{112, 226};
constexpr float kNewBestRotation = -12;
constexpr float kNewBestScale = 0.9f;
constexpr engine::Color3B kNewBestColour{250, 96, 64};
}  // namespace

void HUD::playsound() {
    // Kept apart from resultDistance, which gameover measures anew when it runs.
    soundDistance = distanceUnits();
    engine::AudioEngine::getInstance()->playEffect(
        soundDistance >= kWinningDistance ? "Wining.wav" : "Losing.wav");
}

void HUD::gameover() {
    if (state != RunState::Ending || leaving)
        return;
    state = RunState::GameOver;
    resultDistance = distanceUnits();
    resultSpins = spinCount;
    // A distance of 42 units with 3 spins gives 42 + 3 * 100 = 342.
    const int total = resultDistance + spinCount * kSpinPoints;
    if (game && game->isWatched()) {
        // A watched run shows its score and banks, submits and stores nothing.
        game->setRunScore(total);
    } else {
        // Banked before showResult, which reads the run score and the token balance back from
        // runStatus.
        if (game)
            game->increaseScore(total);
        GameSharing::shared().SubmitScore(total, 0);
        if (game)
            game->offerBestRun();
    }
    setControlsEnabled(false);
    engine::Director::getInstance()->pause();
    showResult();
    // Cleared only now, because showResult still multiplies spinCount for the spin bonus row.
    spinCount = 0;
}

void HUD::showResult() {
    resultPanel = engine::Sprite::createWithSpriteFrameName(
        resultDistance > kWinningDistance - 1 ? "level cmplt-won.png" : "level cmplt-failed.png");
    resultPanel->setPosition(kPanelPosition);
    addChild(resultPanel, kPanelZ);
    // Hides the game and the top bar behind the result. The cover is opaque,
    // so the game layer under it need not be drawn at all.
    addChild(engine::LayerGradient::create(kCoverColour, kCoverColour), kCoverZ);
    if (game)
        game->hideGame();

    engine::Menu* menu = engine::Menu::create(
        frameButton("Home", {70, 60}, [this](engine::Ref* s) { mainscreen(s); }),
        frameButton("Repeat", {170, 60}, [this](engine::Ref* s) { replay(s); }));
    menu->setPosition({0, 0});
    if (game && !game->isWatched() && canRaceYourBest(game->drivenVehicle(), game->drivenWorld()))
        menu->addChild(raceYourBestButton(kRaceYourBestPosition, kRaceYourBestScale,
                                          [this](engine::Ref* s) { raceYourBest(s); }));
    resultPanel->addChild(menu, kResultMenuZ);
    if (game) {
        engine::LabelBMFont* world =
            engine::LabelBMFont::create(worldSpec(game->drivenWorld()).name, kFont);
        world->setPosition(kResultWorldPosition);
        world->setScale(kResultWorldScale);
        world->setColor(kResultWorldColour);
        addChild(world, kResultLabelZ);
        resultWorld = world;
    }

    const int rows[] = {resultDistance, spinCount * kSpinPoints,
                        game ? game->runStatus().runScore : 0,
                        game ? game->runStatus().tokenBalance : 0};
    for (std::size_t i = 0; i < resultLabels.size(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%4d", rows[i]);
        engine::LabelBMFont* label = engine::LabelBMFont::create(text, "MainFont.fnt");
        label->setPosition({kResultLabelX, kResultLabelY[i]});
        addChild(label, kResultLabelZ);
        // Frozen while the director is paused.
        label->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)}));
        resultLabels[i] = label;
    }
    if (beatsStoredBest(resultDistance + spinCount * kSpinPoints)) {
        // After the rows and in their font: drawn in the same call.
        newBestLabel = engine::LabelBMFont::create(kNewBest, kFont);
        newBestLabel->setPosition(kNewBestPosition);
        newBestLabel->setRotation(kNewBestRotation);
        newBestLabel->setScale(kNewBestScale);
        newBestLabel->setColor(kNewBestColour);
        addChild(newBestLabel, kResultLabelZ);
    }
    addFocus(menu);
}

bool HUD::beatsStoredBest(int total) const {
    if (!game || game->isWatched() || game->bestRunTotal() < 0)
        return false;
    return resultDistance > game->bestRunDistance() || total > game->bestRunTotal();
}

bool HUD::startLeaving() {
    if (leaving)
        return false;
    // Also makes pausescreen, remvoelayer and gameover return early from now on.
    leaving = true;
    // The run must not end behind the player's back while the scene goes.
    unschedule(&HUD::countDown);
    stopAllActions();
    setControlsEnabled(false);
    quietVehicle();
    return true;
}

void HUD::replay(engine::Ref*) {
    if (startLeaving())
        startAgain();
}

void HUD::raceYourBest(engine::Ref*) {
    if (!game || !startLeaving())
        return;
    prepareRaceYourBest(game->drivenVehicle(), game->drivenWorld());
    startAgain();
}

void HUD::startAgain() {
    engine::Director* director = engine::Director::getInstance();
    // The pause and result screens stop the director, and the next scene needs it running.
    director->resume();
    engine::AudioEngine::getInstance()->stopAllEffects();
    if (game)
        director->replaceScene(game->nextRunScene());
}

void HUD::mainscreen(engine::Ref*) {
    if (!startLeaving())
        return;
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    engine::AudioEngine::getInstance()->stopAllEffects();
    // Watching ends here: the runs from the vehicle selection are the player's.
    if (game)
        game->stopWatching();
    // A run watched from the list of replays goes back to it.
    if (game && game->isWatched() && director->sceneStackSize() > 1) {
        popScreen(this);
        return;
    }
    director->replaceScene(
        engine::TransitionFade::create(kHomeFadeSeconds, CharacterselectionScene::scene()));
}
