#pragma once

// Actions that change one property of their node over a duration (seconds).
// Each reads its starting value from the node when it starts.

#include <cmath>
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

/// Changes one property of the node by delta over the duration, from the value
/// it has at the start.
template <class Value, Value (Node::*Get)() const, void (Node::*Set)(Value)>
class ChangeBy : public ActionInterval {
  public:
    static ChangeBy* create(float duration, Value delta) {
        return createAutoreleased<ChangeBy>(duration, delta);
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = (target->*Get)();
    }
    void update(float t) override { (target_->*Set)(start_ + delta_ * t); }

  protected:
    ChangeBy() = default;
    bool init(float duration, Value delta) {
        delta_ = delta;
        return initWithDuration(duration);
    }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    Value delta_{};
    Value start_{};
};

/// Changes one property of the node to a value over the duration, by the
/// change Way finds from the value at the start.
template <class Value, Value (Node::*Get)() const, void (Node::*Set)(Value),
          Value (*Way)(Value from, Value to)>
class ChangeTo : public ChangeBy<Value, Get, Set> {
  public:
    static ChangeTo* create(float duration, Value end) {
        return createAutoreleased<ChangeTo>(duration, end);
    }
    void startWithTarget(Node* target) override {
        ChangeBy<Value, Get, Set>::startWithTarget(target);
        this->delta_ = Way(this->start_, end_);
    }

  private:
    ChangeTo() = default;
    bool init(float duration, Value end) {
        end_ = end;
        return this->initWithDuration(duration);
    }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    Value end_{};
};

/// The straight way from one position to another.
inline Vec2 straightTo(Vec2 from, Vec2 to) {
    return to - from;
}
/// The short way round from one rotation to another: a turn of at most half a
/// revolution either way.
inline float shortTurnTo(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

/// Moves the node by delta (points) over the duration.
using MoveBy = ChangeBy<Vec2, &Node::getPosition, &Node::setPosition>;
/// Moves the node to position (points) over the duration.
using MoveTo = ChangeTo<Vec2, &Node::getPosition, &Node::setPosition, straightTo>;
/// Turns the node by degrees (clockwise) over the duration.
using RotateBy = ChangeBy<float, &Node::getRotation, &Node::setRotation>;
/// Turns the node to degrees the short way round over the duration.
using RotateTo = ChangeTo<float, &Node::getRotation, &Node::setRotation, shortTurnTo>;

/// Scales the node to (sx, sy) over the duration.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo() = default;
    bool init(float duration, float sx, float sy);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    /// (sx, sy) as given; ScaleBy multiplies the scale at the start by them.
    float givenX_ = 1, givenY_ = 1;
    bool byFactors_ = false;
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

/// Multiplies the node's scale by (sx, sy) over the duration.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float sx, float sy);

  private:
    ScaleBy() { byFactors_ = true; }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};

/// Changes the node's opacity to a value over the duration.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo() = default;
    bool init(float duration, std::uint8_t opacity);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    std::uint8_t start_ = 255;
    std::uint8_t end_ = 255;
};

/// Fades the node to a fixed opacity: FadeOut to 0, FadeIn to 255.
template <std::uint8_t Opacity>
class FadeToFixed : public FadeTo {
  public:
    static FadeToFixed* create(float duration) {
        return createAutoreleased<FadeToFixed>(duration, Opacity);
    }

  private:
    FadeToFixed() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};
using FadeOut = FadeToFixed<0>;
using FadeIn = FadeToFixed<255>;

/// Hides and shows the node `times` times over the duration, each blink
/// hidden for the first half of its slice. The visibility the node had at the
/// start comes back when the action stops, finished or removed.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Blink() = default;
    bool init(float duration, unsigned times);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    unsigned times_ = 1;
    bool originalVisible_ = true;
};

/// Does nothing for the duration; a pause inside a sequence.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

  private:
    DelayTime() = default;
    bool init(float duration) { return initWithDuration(duration); }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};

}  // namespace engine
