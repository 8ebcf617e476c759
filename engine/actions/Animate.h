#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

/// Sprite frames shown one after another, each for the same time.
class Animation : public Ref {
  public:
    /// Empty, showing nothing (logged), when frames is empty or holds a null, or
    /// the delay is not positive.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    /// Seconds each frame is shown.
    float getDelayPerUnit() const { return delayPerUnit_; }
    /// Seconds for all frames.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

  private:
    Animation() = default;
    ~Animation() override;
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
};

/// Plays an animation on a sprite: frame i is displayed from i × delay
/// seconds on, the last one stays at the end. A target that is not a sprite
/// is logged and left alone.
class Animate : public ActionInterval {
  public:
    /// Lasts no time and shows nothing (logged) when animation is null. The
    /// animation is retained.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Animate() = default;
    bool init(Animation* animation);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    static constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    std::size_t shown_ = kNoFrame;
};

}  // namespace engine
