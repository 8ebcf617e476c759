/*
 * Plays a list of frames on a sprite. Animation retains the frames and gives the total time, which
 * Animate takes as its duration; each update turns progress into a frame index and touches the
 * sprite only when that index changes.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    return createAutoreleased<Animation>(frames, delayPerUnit);
}

Animation::~Animation() = default;

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    const bool hasNull = std::find(frames.begin(), frames.end(), nullptr) != frames.end();
    // Written as a negated comparison so that a NaN delay is refused too.
    if (frames.empty() || hasNull || !(delayPerUnit > 0)) {
        log("Animation: needs frames (no null) and a positive delay; it shows nothing");
        return true;
    }
    frames_.assign(frames.begin(), frames.end());
    delayPerUnit_ = delayPerUnit;
    return true;
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    animation_ = animation;
    if (!animation) {
        log("Animate: needs an animation; it shows nothing");
        return initWithDuration(0);
    }
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_)
        log("Animate: the target is not a sprite");
    // Forgets the last frame shown, so a replay sets its first frame again.
    shown_ = kNoFrame;
}

void Animate::update(float t) {
    if (!sprite_ || !animation_ || animation_->getFrames().empty())
        return;
    const auto& frames = animation_->getFrames();
    // Time rather than t × count, so a frame boundary that a step lands on
    // exactly is not lost to rounding.
    const double now = static_cast<double>(t) * duration_ + kActionTimeEpsilon;
    // With three frames of 0.5 s, progress 1 gives 1.50001 / 0.5, truncated to 3, which the
    // minimum brings back to the last index, 2.
    const auto index =
        std::min(frames.size() - 1, static_cast<std::size_t>(now / animation_->getDelayPerUnit()));
    if (index == shown_)
        return;
    shown_ = index;
    sprite_->setDisplayFrame(frames[index].get());
}

}  // namespace engine
