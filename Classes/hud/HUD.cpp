#include "hud/HUD.h"
#include "hud/HUDLayout.h"

#include <cstdio>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "replay/GhostRun.h"
#include "scene/BodyNode.h"
#include "scene/RunStatus.h"
#include "vehicles/Heromain.h"
#include "vehicles/JoystickCar.h"

using engine::Vec2;
using namespace hud_layout;

namespace {

// The gauge sweeps around its centre and starts full; update() then lowers it as the supply is
// used up.
engine::ProgressTimer* makeGauge(const char* frame, Vec2 at) {
    engine::ProgressTimer* gauge =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(frame));
    gauge->setType(engine::ProgressTimerType::Radial);
    gauge->setMidpoint({0.5f, 0.5f});
    gauge->setBarChangeRate({0, 1});
    gauge->setPercentage(100);
    gauge->setPosition(at);
    return gauge;
}

// Shows at least two digits, so 9 appears as 09. A missing label is accepted, so callers need no
// check of their own.
void showCount(engine::LabelBMFont* label, int value) {
    if (!label)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    label->setString(text);
}

}  // namespace

HUD* HUD::HUDWithGameNode(HUDRun* gameLayer) {
    return engine::createInitialized<HUD>(
        [&](HUD& hud) { return hud.initWithGameNode(gameLayer); });
}

bool HUD::initWithGameNode(HUDRun* gameLayer) {
    Layer::init();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeyPriority(kBackKeyPriority);
    setKeyboardEnabled(true);

    countdownValue = kCountdownSteps;
    game = gameLayer;
    spinCount = 0;
    soundDistance = 0;

    bindings = controls::stored();
    pad = JoystickCar::create();
    addChild(pad);
    if (auto* vehicle = dynamic_cast<Heromain*>(hero()))
        vehicle->setJoystick(pad);
    pad->setPadEnabled(true);
    pad->setpadPosition(kPadPosition);

    replayItem = engine::MenuItemSprite::createWithFrameNames(
        "Repeat1.png", "Repeat2.png", [this](engine::Ref* sender) { replay(sender); });
    pauseItem = engine::MenuItemSprite::createWithFrameNames(
        "Pause1.png", "Pause2.png", [this](engine::Ref* sender) { pausescreen(sender); });
    replayItem->setPosition(kReplayPosition);
    pauseItem->setPosition(kPausePosition);
    engine::Menu* bar = engine::Menu::create(replayItem, pauseItem);
    bar->setPosition({0, 0});
    addChild(bar);

    timerIcon = engine::Sprite::createWithSpriteFrameName("Timer.png");
    timerIcon->setPosition(kTimerIconPosition);
    addChild(timerIcon);
    timerLabel = engine::LabelBMFont::create("00", kFont);
    timerLabel->reserve(8);
    timerLabel->setPosition(kTimerLabelPosition);
    timerLabel->setScale(kTimerLabelScale);
    addChild(timerLabel, kTimerLabelZ);

    tyreGauge = makeGauge("Wheel.png", {360, 280});
    waterGauge = makeGauge("Watercontainer.png", {280, 280});
    fuelGauge = makeGauge("Gascylinder.png", {200, 280});
    for (engine::ProgressTimer* gauge : {tyreGauge, waterGauge, fuelGauge}) {
        addChild(gauge, kGaugeZ, kGaugeTag);
    }
    addRunInfo();

    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

HUD* HUD::ofRunningScene() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildOfType<HUD>() : nullptr;
}

void HUD::update(float) {
    if (getContext().stepsUnseen) {
        runShownStale = true;
        return;
    }
    showRun();
}

void HUD::visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
                float parentOpacity) {
    if (runShownStale)
        showRun();
    Layer::visit(queue, parentToWorld, parentOpacity);
}

void HUD::showRun() {
    runShownStale = false;
    if (!game)
        return;
    // The game layer steps after the HUD: these are last frame's meters.
    const RunStatus& run = game->runStatus();
    if (tyreGauge)
        tyreGauge->setPercentage(100 - run.tyreWear);
    if (fuelGauge)
        fuelGauge->setPercentage(100 - run.fuelUsed);
    if (waterGauge)
        waterGauge->setPercentage(100 - run.waterUsed);
    updateRunInfo();
}

// Starts the countdown from the current countdownValue without resetting it. It relies on
// initWithGameNode() or UnScheduleMethod() having put the full count back.
void HUD::ScheduleMethod() {
    // The scene is going: the run can no longer end.
    if (leaving)
        return;
    schedule(&HUD::countDown, kCountdownInterval);
}

// Calls the countdown off and restores the full count, so the next start does not resume from
// where this one stopped.
void HUD::UnScheduleMethod() {
    unschedule(&HUD::countDown);
    countdownValue = kCountdownSteps;
    showCount(timerLabel, countdownValue);
}

// One tick of the countdown. With 3 left, the next ticks show 02, 01 and 00, and the one that
// reaches 0 ends the run.
void HUD::countDown(float) {
    countdownValue -= 1;
    showCount(timerLabel, countdownValue);
    // The second step returns to the label's normal scale, so repeated ticks do not make it drift
    // in size.
    timerLabel->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, kTimerLabelScale)}));
    if (timerIcon)
        timerIcon->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)}));
    if (countdownValue > 0)
        return;
    // Stopped first, so the end sequence is started once. The Ending state then makes back presses
    // and focus loss do nothing while the sound and the delay run.
    unschedule(&HUD::countDown);
    state = RunState::Ending;
    setControlsEnabled(false);
    quietVehicle();
    runAction(engine::Sequence::create({engine::CallFunc::create(this, &HUD::playsound),
                                        engine::DelayTime::create(kGameOverDelay),
                                        engine::CallFunc::create(this, &HUD::gameover)}));
}

void HUD::displayspin(int spins) {
    const int newSpins = spins - spinCount;
    spinCount = spins;
    char text[32];
    std::snprintf(text, sizeof text, "Total Spin %d", spins);
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont);
    label->setPosition(kSpinLabelPosition);
    addChild(label, kSpinLabelZ);
    label->runAction(engine::ScaleTo::create(kSpinLabelTime, kSpinLabelGrowth));
    label->runAction(engine::Sequence::create(
        {engine::FadeOut::create(kSpinLabelTime), engine::RemoveSelf::create()}));
    // The vehicle announces its first count at 0: only a whole spin scores.
    if (newSpins > 0)
        showSpinBonus(*label, newSpins * kSpinPoints);
}

void HUD::setControlsEnabled(bool enabled) {
    if (pauseItem)
        pauseItem->setEnabled(enabled);
    if (replayItem)
        replayItem->setEnabled(enabled);
    if (pad)
        pad->setPadEnabled(enabled);
}

void HUD::quietVehicle() {
    if (auto* vehicle = dynamic_cast<Heromain*>(hero()))
        vehicle->quietEngine();
}

BodyNode* HUD::hero() const {
    return game ? game->vehicle() : nullptr;
}

// The -1 stands for having no game to ask, which keeps it apart from a real distance of 0.
int32_t HUD::bestDistance() const {
    return game ? game->bestRunDistance() : -1;
}

int32_t HUD::distanceUnits() const {
    const BodyNode* vehicle = hero();
    // One unit is 100 points of travel, with the fraction dropped: an x of 1250 gives 12.
    return vehicle ? static_cast<int32_t>(vehicle->getPosition().x * 0.01f) : 0;
}

bool HUD::touchBegan(const engine::Touch&) {
    // Whatever the menus and the pad left stops here.
    return true;
}

void HUD::backPressed() {
    switch (state) {
        case RunState::Playing:
            pausescreen(nullptr);
            break;
        case RunState::Paused:
        case RunState::Help:
            remvoelayer(nullptr);
            break;
        case RunState::GameOver:
            // The result's way back, as its Home button.
            mainscreen(nullptr);
            break;
        case RunState::Ending:
            break;
    }
}

void HUD::pauseForFocusLoss() {
    // Only a running game is paused, so losing focus under an open pause or help screen does not
    // open another.
    if (state == RunState::Playing)
        pausescreen(nullptr);
}

bool HUD::keyPressed(engine::Key key, bool repeat) {
    if (key == engine::Key::G && !repeat && !leaving) {
        toggleGhost();
        return true;
    }
    if (repeat || leaving)
        return false;
    if (key == engine::Key::Escape) {
        backPressed();
        return true;
    }
    return pauseInput(controls::Input::ofKey(key));
}

bool HUD::padPressed(engine::PadButton button) {
    if (leaving)
        return false;
    if (button == engine::PadButton::Start) {
        backPressed();
        return true;
    }
    return pauseInput(controls::Input::ofButton(button));
}

bool HUD::pauseInput(controls::Input input) {
    const std::optional<controls::Holder> holder = controls::slotHolding(bindings, input);
    if (!holder || holder->action != controls::Action::Pause)
        return false;
    // Under the panel the keys its focus walks with stay the focus's.
    const bool walks = input.pad ? engine::MenuFocus::walksWith(input.button)
                                 : engine::MenuFocus::walksWith(input.key);
    if (state == RunState::Playing) {
        pausescreen(nullptr);
        return true;
    }
    if ((state == RunState::Paused || state == RunState::Help) && !walks) {
        remvoelayer(nullptr);
        return true;
    }
    return false;
}

// Changes the setting, the ghost in the run and the menu switch together, so the G key and the
// switch agree. Index 0 means shown; the switch may not exist at the time.
void HUD::toggleGhost() {
    const bool shown = !ghostShown();
    setGhostShown(shown);
    if (game)
        game->showGhost(shown);
    if (ghostToggle)
        ghostToggle->setSelectedIndex(shown ? 0 : 1);
}

const char* HUD::runStateName(RunState s) {
    switch (s) {
        case RunState::Playing:
            return "playing";
        case RunState::Paused:
        // Help counts as paused, so the returned name does not tell the two apart.
        case RunState::Help:
            return "paused";
        case RunState::Ending:
            return "ending";
        case RunState::GameOver:
            return "game_over";
    }
    // Reached only by a value outside the enum, as each listed state returns above.
    return "playing";
}

// The first menu creates the focus object and later ones join it, so a single object handles all
// the menus that are open.
void HUD::addFocus(engine::Menu* menu) {
    if (focus) {
        focus->addMenu(menu);
        return;
    }
    focus = engine::MenuFocus::create({menu});
    focus->setKeyPriority(kBackKeyPriority + 10);
    addChild(focus, kSpinLabelZ + 100);
}

void HUD::removeFocus() {
    if (focus)
        focus->removeFromParent();
    // Cleared so that the next addFocus() creates a new object instead of using the removed one.
    focus = nullptr;
}
