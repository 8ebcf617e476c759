/*
 * Computes the timed changes of scale, opacity and visibility. startWithTarget reads the starting
 * value from the node, and update turns the progress t into a value between start and end, so it
 * relies on startWithTarget having run first. Blink also puts back in stop what it saved at the
 * start.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// --- ScaleTo / ScaleBy ------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
    givenX_ = sx;
    givenY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Worked out at each start, as the factors need the current scale: from scale 2 with 3 given,
    // ScaleTo ends at 3 and ScaleBy at 6.
    endX_ = byFactors_ ? startX_ * givenX_ : givenX_;
    endY_ = byFactors_ ? startY_ * givenY_ : givenY_;
}

void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>(duration, sx, sy);
}

// --- FadeTo -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // The cast alone would cut off the fraction: halfway from 0 to 255 is 127.5, which rounds to
    // 128.
    const float value = std::round(lerp(start_, end_, t));
    target_->setOpacity(static_cast<std::uint8_t>(value));
}

// --- Blink ------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    times_ = times;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Zero blinks would divide by zero below; the node just keeps its visibility.
    if (times_ == 0)
        return;
    const float slice = 1.0f / static_cast<float>(times_);
    // With 4 blinks a slice is 0.25: t = 0.1 is in the first half and hides, t = 0.2 shows. At t =
    // 1 the remainder is 0, which hides the node, so stop has to restore it.
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

void Blink::stop() {
    if (target_)
        target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- DelayTime --------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

}  // namespace engine
