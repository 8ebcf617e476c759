#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/SceneStack.h"

namespace engine {

namespace {
// Transitions run before everything else in a frame, and their key hold sees
// every press first.
constexpr int kFirst = std::numeric_limits<int>::min();
// Frame times summed in floating point fall a hair short of round figures.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// --- TransitionScene -----------------------------------------------------------

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("transition without an incoming scene: it goes to an empty one");
        scene = Scene::create();
    }
    Scene::init();
    duration_ = std::max(duration, 0.0f);
    in_ = scene;
    out_ = getContext().scenes->getRunningScene();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    EngineContext& context = getContext();
    TouchDispatcher* touches = context.touchDispatcher;
    // Fingers down now belong to the outgoing scene: let them go before the hold.
    touches->cancelAll();
    touches->setDispatchEvents(false);
    context.keyDispatcher->addHandler(&keyHold_, kFirst, nullptr);
    cleanupOut_ = context.scenes->isSendCleanupToScene();
    if (out_ && !out_->isRunning())
        out_.reset();
    if (out_)
        out_->onExitTransitionDidStart();
    progressed(0);
    scheduleUpdateWithPriority(kFirst);
}

void TransitionScene::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    const double progress = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    const bool over = progress + kTimeSlack >= 1.0;
    progressed(over ? 1.0f : static_cast<float>(progress));
    if (!switched_ && progress + kTimeSlack >= 0.5)
        switchScenes();
    if (over) {
        finished_ = true;
        getContext().scenes->replaceScene(in_);
    }
}

void TransitionScene::switchScenes() {
    switched_ = true;
    leaveOutScene();
    in_->onEnter();
}

void TransitionScene::leaveOutScene() {
    if (!out_)
        return;
    out_->onExit();
    if (cleanupOut_)
        out_->cleanup();
}

void TransitionScene::onExit() {
    Scene::onExit();
    getContext().touchDispatcher->setDispatchEvents(true);
    getContext().keyDispatcher->removeHandler(&keyHold_);
    if (!switched_) {
        // Cut short before the switch: the outgoing scene still leaves.
        leaveOutScene();
    } else if (!finished_) {
        // Cut short after it: the incoming scene was entered but never runs.
        in_->onExit();
        in_->cleanup();
    }
    out_.reset();
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                            float parentOpacity) {
    if (!isVisible())
        return;
    if (Scene* shown = switched_ ? in_.get() : out_.get())
        shown->visit(queue, parentToWorld, parentOpacity);
    Scene::visit(queue, parentToWorld, parentOpacity);
}

// --- TransitionFade ------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, colors::kBlack);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return createInitialized<TransitionFade>(
        [&](TransitionFade& fade) { return fade.initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, Color3B color) {
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    cover_ = LayerColor::create({color.r, color.g, color.b, 0});
    addChild(cover_);
    return true;
}

void TransitionFade::progressed(float progress) {
    // Up to full colour at the switch, back down to nothing at the end.
    const float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    cover_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
}

}  // namespace engine
