#pragma once

// The vehicle's flight foreseen: the rig as one body, thrown with its present
// motion and turning at a rate of its own, followed until a part of it meets
// solid ground, to tell whether it comes down on its wheels.

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>

#include <box2d/box2d.h>

#include "level/GroundStrip.h"
#include "scene/WorldUnits.h"

class VehicleRig;

namespace flight {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The top of the ground strip, in metres.
constexpr float kStripTop = kGroundTop / kPixelsPerMetre;
// Radians from upright and rad/s a landing on the wheels stays on them with.
constexpr float kLandingTilt = 0.6f;
constexpr float kLandingTurnRate = 4.0f;
constexpr int kMaxOutline = 96;

// The chassis, its axles and its wheels fly and turn together in the air: the
// push on the chassis spreads over all five bodies through the joints.
struct RigMotion {
    float mass = 0;
    b2Vec2 centre = b2Vec2_zero;
    b2Vec2 velocity = b2Vec2_zero;
    // The world's pull, metres per second squared downward.
    float fall = 0;
    float inertia = 0;
    float angularMomentum = 0;
};

RigMotion rigMotion(const VehicleRig& vehicle);

// Points on the chassis' edges and round the wheels, relative to the rig's
// centre, to see which of them meets the ground first.
struct Outline {
    std::array<b2Vec2, kMaxOutline> offset{};
    // The chassis is part 0, the wheels parts 1 and 2.
    std::array<int, kMaxOutline> part{};
    int count = 0;
    // No point lies further from the centre, however the rig turns.
    float reach = 0;

    void add(b2Vec2 point, int partIndex) {
        if (count == kMaxOutline)
            return;
        offset[count] = point;
        part[count] = partIndex;
        reach = std::max(reach, point.Length() + 1e-3f);
        ++count;
    }
};

Outline outlineOf(const VehicleRig& vehicle, b2Vec2 centre);

// Ground to land on or jump over: solid, static, not the vehicle's own. What
// moves, such as a ball the vehicle drives along, is not there to land on.
bool isStaticSolid(const b2Fixture* fixture, int16_t group);

enum class Landing { kOnWheels, kOnBody, kNotSeen };

struct Touchdown {
    Landing landing = Landing::kNotSeen;
    float seconds = 0;
    // Radians from upright then.
    float tilt = 0;
};

// Follows the rig as one body thrown with its present motion, turning at
// omega, until a part of it meets something solid. Wheels that come down
// tilted or turning fast still throw the vehicle over, and so does a body that
// comes down soon after one wheel, before the other.
Touchdown touchdown(const VehicleRig& vehicle, const Outline& outline, const RigMotion& motion,
                    float omega, int firstStep = 0);

}  // namespace flight
