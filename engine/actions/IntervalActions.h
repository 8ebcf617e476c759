#pragma once

// Actions that change one property of their node over a duration (seconds).
// Each reads its starting value from the node when it starts.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves the node by delta (points) over the duration.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy() = default;
    bool init(float duration, Vec2 delta);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    Vec2 delta_;
    Vec2 start_;
};

/// Moves the node to position (points) over the duration.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

  private:
    MoveTo() = default;
    bool init(float duration, Vec2 position);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    Vec2 end_;
};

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
    void startWithTarget(Node* target) override;

  private:
    ScaleBy() = default;
    bool init(float duration, float sx, float sy);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    float byX_ = 1, byY_ = 1;
};

/// Turns the node by degrees (clockwise) over the duration.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy() = default;
    bool init(float duration, float degrees);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    float delta_ = 0;
    float start_ = 0;
};

/// Turns the node to degrees the short way round over the duration.
class RotateTo : public RotateBy {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

  private:
    RotateTo() = default;
    bool init(float duration, float degrees);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    float end_ = 0;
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
