#include "hud/ReplayTheatre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/runtime/Director.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Scene.h"
#include "frontend/FrameButton.h"
#include "hud/HUD.h"
#include "hud/HUDLayout.h"
#include "replay/RunTape.h"

using engine::Vec2;

namespace {

// In the sky under the gauges, clear of the ground the vehicle drives on.
constexpr Vec2 kPanelOrigin{70, 168};
constexpr engine::Size kPanelSize{340, 68};
constexpr engine::Color4B kPanelColour{20, 24, 40, 180};
// In the panel's coordinates.
constexpr float kButtonsY = 46;
constexpr float kFirstButtonX = 26;
constexpr float kButtonSpacing = 38;
constexpr float kButtonScale = 0.9f;
constexpr float kBarX = 14, kBarY = 12, kBarWidth = 312, kBarHeight = 8;
// A finger this far above or below the bar still takes it.
constexpr float kBarReach = 10;
constexpr engine::Color4B kTrackColour{90, 96, 120, 255};
constexpr engine::Color4B kFillColour{250, 200, 40, 255};
constexpr engine::Color4B kKnobColour{255, 255, 255, 255};
constexpr float kKnobSize = 12;
constexpr float kLabelScale = 0.4f;
constexpr Vec2 kTimeLabelAt{286, 46};
constexpr Vec2 kSpeedLabelAt{242, 46};
// Under the pause button, always shown: the player knows this run is not theirs.
constexpr Vec2 kReplayLabelAt{40, 240};
constexpr float kReplayLabelScale = 0.55f;
constexpr engine::Color3B kReplayLabelColour{250, 200, 40};
constexpr int kPanelZ = 200;

engine::Director* director() {
    return engine::Director::getInstance();
}

// "m:ss" of steps.
void formatTime(char* out, std::size_t size, std::uint32_t steps) {
    const auto seconds = static_cast<unsigned>(steps * engine::FixedStep::kStep);
    std::snprintf(out, size, "%u:%02u", seconds / 60, seconds % 60);
}

engine::LabelBMFont* smallLabel(const char* text, Vec2 at, float scale) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, hud_layout::kFont);
    label->reserve(24);
    label->setScale(scale);
    label->setPosition(at);
    return label;
}

}  // namespace

ReplayTheatre* ReplayTheatre::create(HUD* hud, HUDRun* game, RunTape* tape) {
    if (!hud || !game || !tape || !tape->isPlaying())
        return nullptr;
    return engine::createInitialized<ReplayTheatre>(
        [&](ReplayTheatre& t) { return t.initWith(hud, game, tape); });
}

bool ReplayTheatre::initWith(HUD* hud, HUDRun* game, RunTape* tape) {
    Layer::init();
    hud_ = hud;
    game_ = game;
    tape_ = tape;
    setKeyPriority(kKeyPriority);
    setKeyboardEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    engine::LabelBMFont* replay = smallLabel("Replay", kReplayLabelAt, kReplayLabelScale);
    replay->setColor(kReplayLabelColour);
    addChild(replay);

    panel_ = engine::LayerColor::create(kPanelColour, kPanelSize.width, kPanelSize.height);
    panel_->setPosition(kPanelOrigin);
    addChild(panel_, kPanelZ);
    const auto act = [this](Command command) {
        return [this, command](engine::Ref*) { run(command, false); };
    };
    pauseToggle_ = engine::MenuItemToggle::createWithCallback(
        act(Command::TogglePause),
        engine::MenuItemSprite::createWithFrameNames("Replay-Pause1.png", "Replay-Pause2.png",
                                                     nullptr),
        engine::MenuItemSprite::createWithFrameNames("Replay-Play1.png", "Replay-Play2.png",
                                                     nullptr));
    engine::MenuItem* items[] = {
        frameButton("Replay-Restart", {}, act(Command::Restart)),
        frameButton("Replay-Back", {}, act(Command::SeekBack)),
        pauseToggle_,
        frameButton("Replay-Step", {}, act(Command::Step)),
        frameButton("Replay-Forward", {}, act(Command::SeekOn)),
        frameButton("Replay-Speed", {}, act(Command::CycleSpeed)),
    };
    buttons_ = engine::Menu::create();
    buttons_->setPosition({0, 0});
    float x = kFirstButtonX;
    for (engine::MenuItem* item : items) {
        item->setPosition({x, kButtonsY});
        item->setScale(kButtonScale);
        buttons_->addChild(item);
        x += kButtonSpacing;
    }
    speedLabel_ = smallLabel("1x", kSpeedLabelAt, kLabelScale);
    timeLabel_ = smallLabel("0:00 / 0:00", kTimeLabelAt, kLabelScale);
    panel_->addChild(buttons_);
    panel_->addChild(speedLabel_);
    panel_->addChild(timeLabel_);

    panel_->addChild(engine::LayerColor::create(kTrackColour, kBarWidth, kBarHeight));
    panel_->getChildren().back()->setPosition({kBarX, kBarY});
    barFill_ = engine::LayerColor::create(kFillColour, kBarWidth, kBarHeight);
    barFill_->setPosition({kBarX, kBarY});
    // It grows from the bar's left end.
    barFill_->setAnchorPoint({0, 0});
    panel_->addChild(barFill_);
    knob_ = engine::LayerColor::create(kKnobColour, kKnobSize, kKnobSize);
    panel_->addChild(knob_);
    refreshPanel();
    return true;
}

std::uint32_t ReplayTheatre::length() const {
    return tape_->played()->steps;
}

std::uint32_t ReplayTheatre::position() const {
    if (replacing_)
        return replacingAt_;
    const std::uint64_t at = tape_->stepsDone() + director()->getStepsAhead();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(at, length()));
}

double ReplayTheatre::positionSeconds() const {
    return position() * static_cast<double>(engine::FixedStep::kStep);
}

bool ReplayTheatre::isPanelShown() const {
    // The pause panel and the result cover the run, and the panel with it.
    return hud_->runState() == HUD::RunState::Playing &&
           director()->getFrameTime() - lastInput_ < kPanelSeconds;
}

void ReplayTheatre::togglePause() {
    held_ = !held_;
    applySpeed();
    refreshPanel();
}

void ReplayTheatre::stepOnce() {
    held_ = true;
    applySpeed();
    director()->stepAhead(1);
    refreshPanel();
}

void ReplayTheatre::changeSpeed(int by) {
    const auto next = static_cast<long>(speedIndex_) + by;
    speedIndex_ =
        static_cast<std::size_t>(std::clamp<long>(next, 0, static_cast<long>(kSpeeds.size()) - 1));
    applySpeed();
    refreshPanel();
}

void ReplayTheatre::cycleSpeed() {
    speedIndex_ = (speedIndex_ + 1) % kSpeeds.size();
    applySpeed();
    refreshPanel();
}

void ReplayTheatre::seekBy(double seconds) {
    const auto by = static_cast<std::int64_t>(engine::FixedStep::stepsIn(std::abs(seconds)));
    const std::int64_t target = static_cast<std::int64_t>(position()) + (seconds < 0 ? -by : by);
    seekTo(static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, length())));
}

void ReplayTheatre::seekTo(std::uint32_t target) {
    target = std::min(target, length());
    const std::uint32_t at = position();
    // A run that has ended or is ending goes no further forward; back it
    // starts afresh.
    const bool over =
        hud_->runState() == HUD::RunState::GameOver || hud_->runState() == HUD::RunState::Ending;
    if (!replacing_ && target >= at) {
        if (!over && !takeKept(at, target))
            director()->stepAhead(target - at);
    } else if (!takeKept(0, target)) {
        startAfresh(target);
    }
    refreshPanel();
}

void ReplayTheatre::startAfresh(std::uint32_t target) {
    handOver(game_->nextRunScene(), 0, target);
}

bool ReplayTheatre::takeKept(std::uint32_t from, std::uint32_t target) {
    if (!kept_)
        return false;
    KeptRuns::Kept kept = kept_->take(from, target);
    if (!kept.scene)
        return false;
    handOver(kept.scene.get(), kept.at, target);
    pending_ = std::move(kept);
    return true;
}

void ReplayTheatre::handOver(engine::Scene* scene, std::uint32_t at, std::uint32_t target) {
    const HUD* hud = scene->getChildOfType<HUD>();
    ReplayTheatre* theatre = hud ? hud->getChildOfType<ReplayTheatre>() : nullptr;
    if (!theatre)
        return;
    KeptRuns::dismiss(pending_);
    theatre->startAt_ = target - at;
    theatre->speedIndex_ = speedIndex_;
    theatre->held_ = held_;
    theatre->lastInput_ = lastInput_;
    theatre->kept_ = kept_;
    theatre->refreshPanel();
    replacing_ = true;
    replacingAt_ = target;
    // The result may have paused the director; the run handed over plays.
    director()->resume();
    director()->replaceScene(scene);
}

bool ReplayTheatre::isShown() const {
    const engine::Node* top = this;
    while (top->getParent())
        top = top->getParent();
    return top == director()->getRunningScene();
}

void ReplayTheatre::applySpeed() const {
    director()->setTimeScale(held_ ? 0 : speed());
}

void ReplayTheatre::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A kept run, entered while it is built, sets nothing of the director's.
    if (!isShown())
        return;
    applySpeed();
    // The scene change is done: these steps run before its first frame is drawn.
    if (startAt_ > 0)
        director()->stepAhead(startAt_);
    startAt_ = 0;
}

void ReplayTheatre::onExit() {
    // Whatever comes next plays at its own pace.
    if (isShown())
        director()->setTimeScale(1);
    Layer::onExit();
}

void ReplayTheatre::noteInput() {
    lastInput_ = director()->getFrameTime();
}

void ReplayTheatre::refreshPanel() {
    const std::uint32_t total = std::max<std::uint32_t>(length(), 1);
    const std::uint32_t at = dragging_ ? dragTarget_ : position();
    char now[16], all[16], text[40];
    formatTime(now, sizeof now, at);
    formatTime(all, sizeof all, length());
    std::snprintf(text, sizeof text, "%s / %s", now, all);
    timeLabel_->setString(text);
    const double s = speed();
    std::snprintf(text, sizeof text, s < 1 ? (s < 0.5 ? "1/4x" : "1/2x") : "%gx", s);
    speedLabel_->setString(text);
    const float share = static_cast<float>(std::min(at, total)) / static_cast<float>(total);
    barFill_->setScaleX(share);
    knob_->setPosition(
        {kBarX + share * kBarWidth - kKnobSize / 2, kBarY + kBarHeight / 2 - kKnobSize / 2});
    pauseToggle_->setSelectedIndex(held_ ? 1 : 0);
}

void ReplayTheatre::visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
                          float parentOpacity) {
    // The frames the player watches in build the runs kept for seeks.
    if (!kept_ && keepsRunsForSeeks_)
        kept_ = std::make_shared<KeptRuns>(length());
    if (kept_)
        kept_->build(*game_);
    const bool shown = isPanelShown() || dragging_;
    panel_->setVisible(shown);
    if (shown)
        refreshPanel();
    Layer::visit(queue, parentToWorld, parentOpacity);
}

bool ReplayTheatre::takesInput(bool walksResult) const {
    switch (hud_->runState()) {
        case HUD::RunState::Playing:
            return true;
        case HUD::RunState::Ending:
        case HUD::RunState::GameOver:
            // What walks the result's buttons is the result's.
            return !walksResult;
        case HUD::RunState::Paused:
        case HUD::RunState::Help:
            return false;
    }
    return false;
}

std::optional<ReplayTheatre::Command> ReplayTheatre::commandOf(engine::Key key) {
    using engine::Key;
    switch (key) {
        case Key::Space:
            return Command::TogglePause;
        case Key::Period:
            return Command::Step;
        case Key::Comma:
        case Key::Left:
            return Command::SeekBack;
        case Key::Right:
            return Command::SeekOn;
        case Key::Up:
        case Key::Equals:
            return Command::Faster;
        case Key::Down:
        case Key::Minus:
            return Command::Slower;
        case Key::R:
            return Command::Restart;
        default:
            return std::nullopt;
    }
}

std::optional<ReplayTheatre::Command> ReplayTheatre::commandOf(engine::PadButton button) {
    using engine::PadButton;
    switch (button) {
        case PadButton::A:
            return Command::TogglePause;
        case PadButton::X:
            return Command::Step;
        case PadButton::LeftShoulder:
        case PadButton::DpadLeft:
            return Command::SeekBack;
        case PadButton::RightShoulder:
        case PadButton::DpadRight:
            return Command::SeekOn;
        case PadButton::DpadUp:
            return Command::Faster;
        case PadButton::DpadDown:
            return Command::Slower;
        case PadButton::Y:
            return Command::Restart;
        default:
            return std::nullopt;
    }
}

void ReplayTheatre::run(Command command, bool repeat) {
    // First: a seek hands the time of the last input over to the run it lands on.
    noteInput();
    switch (command) {
        case Command::TogglePause:
            if (!repeat)
                togglePause();
            break;
        case Command::Step:
            stepOnce();
            break;
        case Command::SeekBack:
            seekBy(-kSeekSeconds);
            break;
        case Command::SeekOn:
            seekBy(kSeekSeconds);
            break;
        case Command::Faster:
            changeSpeed(1);
            break;
        case Command::Slower:
            changeSpeed(-1);
            break;
        case Command::CycleSpeed:
            cycleSpeed();
            break;
        case Command::Restart:
            if (!repeat)
                restart();
            break;
    }
}

bool ReplayTheatre::keyPressed(engine::Key key, bool repeat) {
    const std::optional<Command> command = commandOf(key);
    if (!command || !takesInput(engine::MenuFocus::walksWith(key)))
        return false;
    run(*command, repeat);
    return true;
}

bool ReplayTheatre::padPressed(engine::PadButton button) {
    const std::optional<Command> command = commandOf(button);
    if (!command || !takesInput(engine::MenuFocus::walksWith(button)))
        return false;
    run(*command, false);
    return true;
}

bool ReplayTheatre::onBar(Vec2 at) const {
    const Vec2 p = at - kPanelOrigin;
    return p.x >= kBarX - kBarReach && p.x <= kBarX + kBarWidth + kBarReach &&
           p.y >= kBarY - kBarReach && p.y <= kBarY + kBarHeight + kBarReach;
}

std::uint32_t ReplayTheatre::stepAt(Vec2 at) const {
    const float share = std::clamp((at.x - kPanelOrigin.x - kBarX) / kBarWidth, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(std::lround(share * static_cast<float>(length())));
}

bool ReplayTheatre::touchBegan(const engine::Touch& touch) {
    const bool wasShown = isPanelShown();
    if (hud_->runState() != HUD::RunState::Playing)
        return false;
    noteInput();
    // A touch on a hidden panel only shows it.
    if (!wasShown || !onBar(touch.location) || replacing_)
        return false;
    dragging_ = true;
    dragTarget_ = stepAt(touch.location);
    refreshPanel();
    return true;
}

void ReplayTheatre::touchMoved(const engine::Touch& touch) {
    noteInput();
    dragTarget_ = stepAt(touch.location);
    refreshPanel();
}

void ReplayTheatre::touchCancelled(const engine::Touch&) {
    dragging_ = false;
    refreshPanel();
}

void ReplayTheatre::touchEnded(const engine::Touch& touch) {
    noteInput();
    dragging_ = false;
    seekTo(stepAt(touch.location));
}
