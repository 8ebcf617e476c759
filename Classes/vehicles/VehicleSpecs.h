#pragma once

// The vehicle table: one row per vehicle, by stored number − 1. Everything
// that counts, names or shows the vehicles (the command line, the recordings,
// the selection, Reset, the achievements) goes by its rows, so a vehicle is
// added by adding a row.

#include <array>
#include <cstdint>
#include <iterator>
#include <span>

#include <box2d/b2_math.h>

class b2Body;
class HelloWorld;
class VehicleRig;
class WheelRig;

/// Makes a vehicle's rig on its chassis body; autoreleased.
using VehicleFactory = VehicleRig* (*)(b2Body* body, HelloWorld* game);
/// Makes a wheel node for a wheel body; autoreleased.
using WheelFactory = WheelRig* (*)(b2Body* body, HelloWorld* game);

/// One convex chassis piece, counter-clockwise, chassis-local metres.
struct ChassisPolygon {
    std::array<b2Vec2, 6> vertices;
    int count = 0;
    /// kg/m².
    float density = 0;
};

/// Everything that tells one vehicle from another.
struct VehicleSpec {
    const char* className;
    /// What the player calls it (the achievements name it).
    const char* name;
    /// Sprite frame of its page in the vehicle selection.
    const char* pagePicture;
    VehicleFactory make;
    /// Reported when Box2D hands over a contact of a body with itself.
    const char* box2dBugMessage;
    const char* chassisFrame;
    WheelFactory wheel1, wheel2;
    int16_t collisionGroup;
    std::array<ChassisPolygon, 3> chassis;
    int chassisCount;
    /// Axle box centres, chassis-local metres.
    b2Vec2 axle1Centre, axle2Centre;
    /// kg/m².
    float axleDensity;
    /// Metres below the rest position the suspension may travel (≤ 0).
    float suspension1Lower, suspension2Lower;
    /// Metres.
    float wheel1Radius, wheel2Radius;
    /// kg/m².
    float wheelDensity;
    /// rad/s of drive-motor speed per unit of pad velocity.
    double driveSpeedFactor;
    /// N·s, upwards.
    float jumpImpulse;
    /// Chassis-local metres.
    b2Vec2 jumpPoint;
};

/// The vehicles, by stored number − 1 (VehicleSpecs.cpp).
extern const std::span<const VehicleSpec> kVehicleSpecs;

/// How many vehicles there are: numbers 1 to vehicleCount().
inline int vehicleCount() {
    return static_cast<int>(std::size(kVehicleSpecs));
}

/// The row of vehicle number (1 to vehicleCount()).
inline const VehicleSpec& vehicleSpec(int number) {
    return kVehicleSpecs[static_cast<std::size_t>(number - 1)];
}

/// Whether number names a vehicle of the table.
inline bool isVehicleNumber(int number) {
    return number >= 1 && number <= vehicleCount();
}
