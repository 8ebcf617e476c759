// Every constant that tells one vehicle from another, by stored number − 1.

#include "vehicles/VehicleSpecs.h"

#include <initializer_list>

#include "vehicles/Truck.h"
#include "vehicles/VehicleRig.h"
#include "vehicles/WheelNode.h"

namespace {

template <class Vehicle>
VehicleRig* makeVehicle(b2Body* body, HelloWorld* game) {
    return Vehicle::actionWithBody(body, game);
}

template <class Wheel>
WheelRig* makeWheel(b2Body* body, HelloWorld* game) {
    return Wheel::actionWithBody(body, game);
}

ChassisPolygon piece(float density, std::initializer_list<b2Vec2> vertices) {
    ChassisPolygon p{};
    p.density = density;
    for (const b2Vec2& v : vertices)
        p.vertices[p.count++] = v;
    return p;
}

constexpr double kPi = 3.14159265358979323846;

const VehicleSpec kVehicleRows[] = {
    {
        .className = "Truck",
        .name = "Race Car",
        .pagePicture = "Race Car.png",
        .make = makeVehicle<Truck>,
        .box2dBugMessage = "Truck: Box2d bug",
        .chassisFrame = "Race Car Chassis.png",
        .wheel1 = makeWheel<WheelNode>,
        .wheel2 = makeWheel<WheelNode>,
        .collisionGroup = -10,
        .chassis = {{
            piece(1, {{-1.5f, 1}, {-1.5f, 0.6f}, {0.4f, 0.1f}, {-0.8f, 1}}),
            piece(1, {{-1.5f, 0.6f}, {-1.5f, -0.3f}, {-1.2f, -0.6f}, {1.5f, -0.6f}, {1.5f, -0.2f}}),
            piece(1, {{1.5f, -0.2f}, {1.5f, -0.6f}, {3, -0.6f}}),
        }},
        .chassisCount = 3,
        .axle1Centre = {-0.95f, -0.36961526f},
        .axle2Centre = {1.95f, -0.36961526f},
        .axleDensity = 20,
        .suspension1Lower = -0.1f,
        .suspension2Lower = 0,
        .wheel1Radius = 0.4f,
        .wheel2Radius = 0.4f,
        .wheelDensity = 1,
        .driveSpeedFactor = 15 * kPi,
        .jumpImpulse = 80,
        .jumpPoint = {-0.5f, 0},
    },
    {
        .className = "Truck1",
        .name = "Car",
        .pagePicture = "Car.png",
        .make = makeVehicle<Truck1>,
        .box2dBugMessage = "Truck1: Box2d bug",
        .chassisFrame = "Car Chassis.png",
        .wheel1 = makeWheel<WheelNode1>,
        .wheel2 = makeWheel<WheelNode1>,
        .collisionGroup = -1,
        .chassis = {{
            piece(1, {{0.9f, 0.2f}, {-1.2f, 0.2f}, {-1.5f, -0.2f}, {1.5f, -0.2f}}),
            piece(1, {{0.9f, 0.2f}, {0.55f, 0.65f}, {0, 0.85f}, {-0.75f, 0.65f}, {-1.1f, 0.2f}}),
        }},
        .chassisCount = 2,
        .axle1Centre = {-0.7f, -0.36961526f},
        .axle2Centre = {0.7f, -0.36961526f},
        .axleDensity = 30,
        .suspension1Lower = 0,
        .suspension2Lower = 0,
        .wheel1Radius = 0.4f,
        .wheel2Radius = 0.4f,
        .wheelDensity = 1.8f,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 80,
        .jumpPoint = {-0.5f, 0},
    },
    {
        .className = "Truck2",
        .name = "Jeep",
        .pagePicture = "Jeep.png",
        .make = makeVehicle<Truck2>,
        .box2dBugMessage = "Truck2: Box2d bug",
        .chassisFrame = "Jeep Chassis.png",
        .wheel1 = makeWheel<WheelNode2>,
        .wheel2 = makeWheel<WheelNode2>,
        .collisionGroup = -10,
        .chassis = {{
            piece(0.5f, {{-1.75f, 0.6f}, {-1.75f, 0}, {1, 0}, {0.8f, 0.6f}}),
            piece(1, {{-1.75f, 0},
                      {-1.75f, -0.3f},
                      {-1.2f, -0.6f},
                      {1.2f, -0.6f},
                      {1.75f, -0.3f},
                      {1.75f, 0}}),
        }},
        .chassisCount = 2,
        .axle1Centre = {-0.95f, -0.36961526f},
        .axle2Centre = {0.95f, -0.36961526f},
        .axleDensity = 12,
        .suspension1Lower = -0.1f,
        .suspension2Lower = -0.1f,
        .wheel1Radius = 0.4f,
        .wheel2Radius = 0.4f,
        .wheelDensity = 5,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 80,
        .jumpPoint = {-0.5f, 0},
    },
    {
        .className = "Truck3",
        .name = "Taxi",
        .pagePicture = "Taxi.png",
        .make = makeVehicle<Truck3>,
        .box2dBugMessage = "Truck3: Box2d bug",
        .chassisFrame = "Taxi Chassis.png",
        .wheel1 = makeWheel<WheelNode3>,
        .wheel2 = makeWheel<WheelNode3>,
        .collisionGroup = -1,
        .chassis = {{
            piece(1, {{0.88375f, 0.155f},
                      {0.48875f, 0.70125f},
                      {-0.6525f, 0.705f},
                      {-1.015f, 0.14375f}}),
            piece(1, {{1.65625f, -0.61125f},
                      {1.65125f, -0.05375f},
                      {0.88375f, 0.155f},
                      {-1.015f, 0.14f},
                      {-1.61f, -0.17f},
                      {-1.62875f, -0.61f}}),
        }},
        .chassisCount = 2,
        .axle1Centre = {-0.95f, -0.36961526f},
        .axle2Centre = {0.95f, -0.36961526f},
        .axleDensity = 30,
        .suspension1Lower = 0,
        .suspension2Lower = 0,
        .wheel1Radius = 0.35f,
        .wheel2Radius = 0.35f,
        .wheelDensity = 1.8f,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 100,
        .jumpPoint = {-0.5f, 0},
    },
    {
        .className = "Truck4",
        .name = "Ambulance",
        .pagePicture = "Ambulance.png",
        .make = makeVehicle<Truck4>,
        .box2dBugMessage = "Truck4: Box2d bug",
        .chassisFrame = "Ambulance Chassis.png",
        .wheel1 = makeWheel<WheelNode4>,
        .wheel2 = makeWheel<WheelNode4>,
        .collisionGroup = -1,
        .chassis = {{
            piece(0.75f, {{1.145f, 0.25625f},
                          {0.83875f, 1.00375f},
                          {-1.3f, 1.00875f},
                          {-1.5975f, 0.25625f}}),
            piece(0.75f, {{1.68125f, -0.95125f},
                          {1.59375f, -0.2125f},
                          {1.145f, 0.25625f},
                          {-1.5975f, 0.25625f},
                          {-1.5975f, -0.95125f}}),
        }},
        .chassisCount = 2,
        .axle1Centre = {-0.8f, -0.51961523f},
        .axle2Centre = {0.8f, -0.51961523f},
        .axleDensity = 30,
        .suspension1Lower = 0,
        .suspension2Lower = 0,
        .wheel1Radius = 0.4f,
        .wheel2Radius = 0.4f,
        .wheelDensity = 1.8f,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 120,
        .jumpPoint = {-0.5f, 0},
    },
    {
        .className = "Truck5",
        .name = "Limo",
        .pagePicture = "limo.png",
        .make = makeVehicle<Truck5>,
        .box2dBugMessage = "Truck5: Box2d bug",
        .chassisFrame = "Limo Chassis.png",
        .wheel1 = makeWheel<WheelNode5>,
        .wheel2 = makeWheel<WheelNode5>,
        .collisionGroup = -1,
        .chassis = {{
            piece(0.5f,
                  {{2.17f, 0.125f}, {1.67f, 0.6375f}, {-1.94f, 0.6375f}, {-2.40625f, 0.125f}}),
            // Three of these lie on y = 0.125: passed as listed.
            piece(0.5f, {{2.9775f, -0.56125f},
                         {2.93625f, 0.07125f},
                         {2.17f, 0.125f},
                         {-2.40625f, 0.125f},
                         {-2.94f, 0.125f},
                         {-2.94375f, -0.5175f}}),
        }},
        .chassisCount = 2,
        // The Limo drives its front axle.
        .axle1Centre = {2.35f, -0.36961526f},
        .axle2Centre = {-2.4f, -0.36961526f},
        .axleDensity = 30,
        .suspension1Lower = 0,
        .suspension2Lower = 0,
        .wheel1Radius = 0.3f,
        .wheel2Radius = 0.3f,
        .wheelDensity = 1.8f,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 100,
        .jumpPoint = {0, 0},
    },
    {
        .className = "Truck6",
        .name = "Tractor",
        .pagePicture = "Tractor.png",
        .make = makeVehicle<Truck6>,
        .box2dBugMessage = "Truck6: Box2d bug",
        .chassisFrame = "Tractor Chassis.png",
        .wheel1 = makeWheel<WheelNode7>,
        .wheel2 = makeWheel<WheelNode6>,
        .collisionGroup = -1,
        .chassis = {{
            piece(
                0.5f,
                {{0.06f, 0.3575f}, {-0.10375f, 1.2725f}, {-1.21875f, 1.25f}, {-1.3875f, 0.33875f}}),
            piece(0.5f, {{1.59f, -0.6875f},
                         {1.57f, 0.31125f},
                         {0.06f, 0.3575f},
                         {-1.38875f, 0.33875f},
                         {-1.65375f, -0.06f},
                         {-1.66f, -0.6275f}}),
        }},
        .chassisCount = 2,
        .axle1Centre = {-0.7f, -0.16961524f},
        .axle2Centre = {0.7f, -0.36961526f},
        .axleDensity = 40,
        .suspension1Lower = 0,
        .suspension2Lower = 0,
        .wheel1Radius = 0.7f,
        .wheel2Radius = 0.5f,
        .wheelDensity = 1.8f,
        .driveSpeedFactor = 10 * kPi,
        .jumpImpulse = 120,
        .jumpPoint = {-0.5f, 0},
    },
};

}  // namespace

// Set before any other global is made, so a count read from the table is
// right whichever file asks first.
constinit const std::span<const VehicleSpec> kVehicleSpecs{kVehicleRows};
