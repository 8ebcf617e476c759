#pragma once

// The frame rate in a small label at the bottom of the screen, drawn over
// every scene while the player shows it (the director's stats overlay). Its
// text changes only when the whole number of frames per second does, in
// storage kept for it: a frame allocates nothing.

#include "engine/scene/LabelBMFont.h"

class FrameRateCounter : public engine::LabelBMFont {
  public:
    /// Where it stands: the middle of the bottom edge, clear of the pad.
    static constexpr engine::Vec2 kPosition{240, 2};
    static constexpr float kScale = 0.4f;

    static FrameRateCounter* create();
    bool init() override;
    const char* className() const override { return "FrameRateCounter"; }

    /// Takes the director's frame rate before drawing.
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               float parentOpacity) override;

  private:
    int shown_ = -1;
};
