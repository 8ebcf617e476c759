#pragma once

// Spins count only counter-clockwise, and the angle adds up over the run: a
// flip the other way has to be turned back before a spin counts. While the
// vehicle is in the air this dial beside it shows the turn towards the next
// counted spin, filling counter-clockwise from the top (the way Spin turns),
// or in red what is still to be turned back.

#include "engine/scene/Node.h"

class SpinDial : public engine::Node {
  public:
    /// Design points.
    static constexpr float kRadius = 15;
    /// Steps off the ground before the dial shows, so the wheels leaving a
    /// bump for a moment do not flash it.
    static constexpr int kStepsBeforeShown = 8;

    /// Autoreleased; hidden until the vehicle flies.
    static SpinDial* create();
    bool init() override;
    const char* className() const override { return "SpinDial"; }

    /// One step of the run: the vehicle's place on the screen (design points),
    /// whether it is off the ground, and its turn past the last counted spin
    /// (degrees, VehicleRig::spinProgress).
    void follow(engine::Vec2 vehicleOnScreen, bool inAir, int progressDegrees);
    /// Hides the dial at once (the run paused or ended).
    void hide();
    /// The turn shown, degrees: 0 to 359, or down to −360 still to be turned back.
    int shownDegrees() const { return shown_; }

    void draw(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
              float opacity) override;

  private:
    int stepsInAir_ = 0;
    int shown_ = 0;
};
