#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"

namespace engine {

namespace {

// The dispatcher's call for each touch event, in the order of their types.
constexpr void (TouchDispatcher::*kTouchPhases[])(int, Vec2) = {
    &TouchDispatcher::touchBegan, &TouchDispatcher::touchMoved, &TouchDispatcher::touchEnded,
    &TouchDispatcher::touchCancelled};
// The table is indexed by the distance from TouchBegan, so TouchCancelled must land on 3, the last
// entry.
static_assert(static_cast<int>(InputEvent::Type::TouchCancelled) -
                  static_cast<int>(InputEvent::Type::TouchBegan) ==
              3);

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keyDispatcher_(std::make_unique<KeyDispatcher>()) {
    context_.scheduler = scheduler_.get();
    context_.actionManager = actionManager_.get();
    context_.touchDispatcher = touchDispatcher_.get();
    context_.keyDispatcher = keyDispatcher_.get();
    context_.scenes = this;
    context_.mainThread = &tasks_;
    // Installed after the pointers are filled in, so whoever looks up the current context finds
    // the subsystems there.
    CurrentContext::install(context_);
    // clear() keeps this room, so gathering input does not allocate until a frame brings more than
    // 64 events.
    events_.reserve(64);
    pendingEvents_.reserve(64);
    sceneStack_.reserve(16);
}

Director::~Director() = default;

void Director::setBackend(Backend* backend) {
    context_.backend = backend;
    context_.textures = backend;
}

// --- scenes --------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (runningScene_ || !sceneStack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // The replaced scene leaves the stack for good, so it is to be cleaned up as well as exited.
    // With A and B stacked, replacing by C gives A and C; runningScene_ keeps B alive until the
    // switch.
    sendCleanupToScene_ = true;
    sceneStack_.back() = scene;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene)
        return;
    // The covered scene stays in the stack and will be entered again after a pop, so it exits
    // without cleanup.
    sendCleanupToScene_ = false;
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::replaceStack(Scene* scene) {
    if (!scene)
        return;
    while (sceneStack_.size() > 1) {
        // Beneath the running one, each has had its exit already.
        sceneStack_.front()->cleanup();
        sceneStack_.erase(sceneStack_.begin());
    }
    replaceScene(scene);
}

void Director::popScene() {
    if (sceneStack_.empty())
        return;
    sceneStack_.pop_back();
    // Popping the last scene requests no other one: runningScene_ still holds it, and it is drawn
    // until the program ends.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

// Only sets the flag; the frame under way runs to its end, and the frame loop tests the flag
// before the next.
void Director::end() {
    ended_ = true;
}

void Director::setNextScene() {
    const bool nextIsTransition = nextScene_->isTransition();
    // A transition calls the exit steps of the scene it leaves itself.
    if (runningScene_ && !nextIsTransition) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        if (sendCleanupToScene_)
            runningScene_->cleanup();
    }
    runningScene_ = nextScene_;
    nextScene_.reset();
    stepsAhead_ = 0;
    // A scene built on a context of its own takes input once it is shown.
    EngineContext& shown = shownContext();
    if (shown.keyDispatcher != keyDispatcher_.get()) {
        shown.keyDispatcher->moveHandlersTo(*keyDispatcher_);
        shown.keyDispatcher = keyDispatcher_.get();
    }
    if (shown.touchDispatcher != touchDispatcher_.get()) {
        shown.touchDispatcher->moveHandlersTo(*touchDispatcher_);
        shown.touchDispatcher = touchDispatcher_.get();
    }
    shown.stepsUnseen = false;
    // A transition enters its incoming scene itself, before handing over to it.
    if (!runningScene_->isRunning())
        runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
}

// --- frame ---------------------------------------------------------------------

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::queueEvent(const InputEvent& event) {
    pendingEvents_.push_back(event);
}

void Director::runOnMainThread(std::function<void()> fn) {
    tasks_.post(std::move(fn));
}

void Director::dispatchInput() {
    events_.clear();
    if (context_.backend)
        context_.backend->pollEvents(events_);
    events_.insert(events_.end(), pendingEvents_.begin(), pendingEvents_.end());
    pendingEvents_.clear();
    for (const InputEvent& ev : events_) {
        using T = InputEvent::Type;
        switch (ev.type) {
            case T::TouchBegan:
            case T::TouchMoved:
            case T::TouchEnded:
            case T::TouchCancelled:
                (touchDispatcher_.get()->*kTouchPhases[static_cast<std::size_t>(ev.type) -
                                                       static_cast<std::size_t>(T::TouchBegan)])(
                    ev.id, ev.location);
                break;
            case T::KeyDown:
            case T::KeyUp:
            case T::PadDown:
            case T::PadUp:
            case T::TextInput:
                keyDispatcher_->dispatch(ev);
                break;
            case T::Quit:
                end();
                if (lifecycleHandler_)
                    lifecycleHandler_(ev);
                break;
            default:
                if (lifecycleHandler_)
                    lifecycleHandler_(ev);
                break;
        }
    }
    tasks_.runPending();
}

void Director::mainLoop(float dt) {
    const LogFrame logFrame;
    dispatchInput();
    stepsLastFrame_ = 0;
    if (!animating_) {
        fixedStep_.reset();
        return;
    }
    frameTime_ += dt > 0 && std::isfinite(dt) ? dt : 0;
    runSteps(dt);
    if (nextScene_)
        setNextScene();
    runStepsAhead();
    countFrameRate(dt);
    drawScene();
    ++context_.framesDrawn;
    AutoreleasePool::instance().drain();
}

void Director::runSteps(float dt) {
    if (paused_) {
        fixedStep_.reset();
        return;
    }
    const int most =
        static_cast<int>(std::ceil(FixedStep::kMaxStepsPerFrame * std::max(1.0, timeScale_)));
    const int due = fixedStep_.advance(dt * timeScale_, most);
    // Each step is the scheduler's updates in priority order, then its
    // interval callbacks, then the actions, all by the same fixed step. A
    // pause or a scene change asked for by a step ends the frame's steps: the
    // time owed is dropped, so nothing runs on behind a pause or into the
    // next scene.
    for (int i = 0; i < due; ++i) {
        step();
        ++stepsLastFrame_;
        if (paused_ || nextScene_) {
            fixedStep_.reset();
            break;
        }
    }
}

EngineContext& Director::shownContext() {
    return runningScene_ ? runningScene_->getContext() : context_;
}

void Director::step() {
    scheduler_->update(FixedStep::kStep);
    actionManager_->update(FixedStep::kStep);
    // The running scene's own subsystems, when it was built on a context of
    // its own; what its steps make joins that context.
    EngineContext& shown = shownContext();
    if (&shown != &context_) {
        const CurrentContext current(shown);
        if (shown.scheduler != scheduler_.get())
            shown.scheduler->update(FixedStep::kStep);
        if (shown.actionManager != actionManager_.get())
            shown.actionManager->update(FixedStep::kStep);
    }
    gameTime_ += FixedStep::kStep;
    ++totalSteps_;
}

void Director::runStepsAhead() {
    if (stepsAhead_ == 0)
        return;
    // Effects of a seek's thousands of steps would all sound at once.
    const AudioSilence silence;
    // Only the last is seen: what it shows is drawn next.
    EngineContext& shown = shownContext();
    for (; stepsAhead_ > 0 && !paused_ && !nextScene_; --stepsAhead_) {
        context_.stepsUnseen = shown.stepsUnseen = stepsAhead_ > 1;
        step();
    }
    context_.stepsUnseen = shown.stepsUnseen = false;
    stepsAhead_ = 0;
}

void Director::setTimeScale(double scale) {
    timeScale_ = scale >= 0 && std::isfinite(scale) ? scale : 1;
}

void Director::setStatsOverlay(Node* overlay) {
    statsOverlay_ = overlay;
}

void Director::countFrameRate(float dt) {
    constexpr double kRateSeconds = 0.5;
    ++rateFrames_;
    rateSeconds_ += dt;
    if (rateSeconds_ < kRateSeconds)
        return;
    framesPerSecond_ = static_cast<float>(rateFrames_ / rateSeconds_);
    rateFrames_ = 0;
    rateSeconds_ = 0;
}

void Director::drawScene() {
    queue_.clear();
    queue_.setViewport(Rect({0, 0}, context_.winSize));
    if (runningScene_)
        runningScene_->visit(queue_, AffineTransform::identity(), 1.0f);
    if (displayStats_ && statsOverlay_)
        statsOverlay_->visit(queue_, AffineTransform::identity(), 1.0f);
    queue_.finish(Rect({0, 0}, context_.winSize));
    drawCallsLastFrame_ = queue_.drawCalls();
    if (context_.backend)
        context_.backend->render(queue_);
}

// --- geometry ------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0) || !(height > 0)) {
        log("design resolution %gx%g refused", width, height);
        return;
    }
    context_.winSize = {width, height};
}

// --- reset ---------------------------------------------------------------------

void Director::reset() {
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    for (auto& scene : sceneStack_)
        scene->cleanup();
    if (runningScene_)
        runningScene_->cleanup();
    sceneStack_.clear();
    runningScene_.reset();
    nextScene_.reset();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    touchDispatcher_->removeAllHandlers();
    keyDispatcher_->removeAllHandlers();
    AutoreleasePool::instance().drain();
    tasks_.clear();
    events_.clear();
    pendingEvents_.clear();
    lifecycleHandler_ = nullptr;
    setBackend(nullptr);
    paused_ = false;
    ended_ = false;
    animating_ = true;
    sendCleanupToScene_ = false;
    context_.framesDrawn = 0;
    totalSteps_ = 0;
    stepsLastFrame_ = 0;
    fixedStep_.reset();
    gameTime_ = 0;
    frameTime_ = 0;
    timeScale_ = 1;
    stepsAhead_ = 0;
    drawCallsLastFrame_ = 0;
    statsOverlay_.reset();
    displayStats_ = false;
    framesPerSecond_ = 0;
    rateFrames_ = 0;
    rateSeconds_ = 0;
}

}  // namespace engine
