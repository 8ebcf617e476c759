#pragma once

// The built-in driver: it holds Forward, jumps while climbing a ramp, spins
// in the air only when the spin will bring the vehicle upright before it
// lands, and turns a vehicle stuck on its roof back onto its wheels. It presses the pad's buttons
// with fingers of its own through the touch dispatcher, exactly as a player would.

#include "engine/scene/Node.h"

class HelloWorld;
class VehicleRig;

class Autopilot : public engine::Node {
  public:
    /// Touch ids of its fingers, clear of the mouse, touch screens and keys.
    static constexpr int kFirstTouchId = 2000;
    /// Runs after the vehicle's step, so its presses are read next frame.
    static constexpr int kUpdatePriority = 11;

    /// Drives game's vehicle; autoreleased.
    static Autopilot* create(HelloWorld* game);
    bool init(HelloWorld* gameLayer);
    const char* className() const override { return "Autopilot"; }

    void update(float dt) override;
    /// Lifts its fingers.
    void onExit() override;

    /// Seconds until a body at height metres above the ground, rising at vy
    /// m/s, comes down under 10 m/s² of gravity.
    static float secondsToLand(float height, float vy);
    /// Whether a spin now lands the chassis within kUprightTolerance of upright:
    /// angle in radians (counter-clockwise), angular velocity omega rad/s
    /// after the push, airborne for seconds.
    static bool spinLandsUpright(float angle, float omega, float seconds);

    static constexpr float kUprightTolerance = 0.35f;
    /// At rest on its roof or side, neither wheel touching anything.
    static bool isStuck(const VehicleRig& vehicle);

  private:
    enum Finger { kForwardFinger, kJumpFinger, kSpinFinger, kFingerCount };

    void press(Finger finger, unsigned button);
    void lift(Finger finger, unsigned button);
    /// Metres from the chassis down to the first solid thing below it that is
    /// not part of the vehicle; a large number over nothing.
    float heightAboveGround(const VehicleRig& vehicle) const;
    /// Nothing overhead ahead for a jump to hit.
    bool hasHeadroom(const VehicleRig& vehicle) const;
    void decideJump(const VehicleRig& vehicle);
    void decideSpin(const VehicleRig& vehicle);
    /// Presses Spin in one frame and lifts it in the next.
    void flip();

    HelloWorld* game = nullptr;
    bool held[kFingerCount] = {};
};
