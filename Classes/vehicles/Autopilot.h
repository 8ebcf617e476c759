#pragma once

// The built-in driver: it holds Forward, jumps from level ground over the
// whole ramp ahead when its jump carries it that far, or else while climbing
// the ramp, and in the air follows the vehicle's flight to spin only when it
// still comes down on its wheels, or to turn a landing on the body into one on
// the wheels; a vehicle stuck on its roof is turned back over. It presses the pad's buttons
// with fingers of its own through the touch dispatcher, exactly as a player would.

#include "engine/scene/Node.h"
#include "vehicles/AutopilotRun.h"

class VehicleRig;

class Autopilot : public engine::Node {
  public:
    /// Touch ids of its fingers, clear of the mouse, touch screens and keys.
    static constexpr int kFirstTouchId = 2000;
    /// Runs after the vehicle's step, so its presses are read next frame.
    static constexpr int kUpdatePriority = 11;

    /// Drives game's vehicle; autoreleased.
    static Autopilot* create(AutopilotRun* game);
    using engine::Node::init;
    bool init(AutopilotRun* gameLayer);
    const char* className() const override { return "Autopilot"; }

    void update(float dt) override;
    /// Lifts its fingers.
    void onExit() override;

    /// At rest on its roof or side, neither wheel touching anything.
    static bool isStuck(const VehicleRig& vehicle);

  private:
    enum Finger { kForwardFinger, kJumpFinger, kSpinFinger, kFingerCount };

    void press(Finger finger, unsigned button);
    void lift(Finger finger, unsigned button);
    /// Nothing overhead ahead for a jump to hit.
    bool hasHeadroom(const VehicleRig& vehicle) const;
    void decideThrottle(const VehicleRig& vehicle);
    void decideJump(const VehicleRig& vehicle);
    void decideSpin(const VehicleRig& vehicle);
    /// Presses Spin in one frame and lifts it in the next.
    void flip();

    AutopilotRun* game = nullptr;
    bool held[kFingerCount] = {};
    bool secondJump = false;
    // The rig's vertical speed when the first press of a jump went down.
    float riseBeforeJump = 0;
    // Steps pushed back so far, and steps left with Forward let go.
    int backing = 0;
    int coasting = 0;
};
