#include "vehicles/Autopilot.h"

#include <cmath>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/runtime/Director.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

constexpr float kGravity = 10.0f;
// A climb steep and fast enough to be a ramp's lip rather than a bump. The
// Limo's wheels are 4.5 m apart: its front wheel leaves the lip before the
// body has pitched up by much more than this.
constexpr float kRampAngle = 0.1f;
constexpr float kRampClimbSpeed = 1.0f;
// Shorter flights leave no time for a whole turn.
constexpr float kMinFlightSeconds = 1.0f;
// The wheels touch down about this far below the chassis origin, in metres.
constexpr float kWheelDrop = 1.0f;
constexpr float kNothingBelow = 1000.0f;
// Metres of clear air a jump needs above the vehicle, looked for at these
// distances ahead of it.
constexpr float kHeadroom = 8.0f;
constexpr float kHeadroomAhead[] = {0.0f, 4.0f, 8.0f, 12.0f};
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A vehicle on its roof or side this still is stuck there.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTurnRate = 0.5f;

// The nearest solid fixture along a ray is not one of the vehicle's parts.
class FirstSolid : public b2RayCastCallback {
  public:
    explicit FirstSolid(int16_t group) : group(group) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (fixture->IsSensor() || fixture->GetFilterData().groupIndex == group)
            return -1;
        nearest = fraction;
        return fraction;
    }
    float nearest = 1;

  private:
    int16_t group;
};

// Whether a solid fixture that is not one of the vehicle's parts holds point.
class SolidAt : public b2QueryCallback {
  public:
    SolidAt(b2Vec2 point, int16_t group) : point(point), group(group) {}
    bool ReportFixture(b2Fixture* fixture) override {
        found = !fixture->IsSensor() && fixture->GetFilterData().groupIndex != group &&
                fixture->TestPoint(point);
        return !found;
    }
    bool found = false;

  private:
    b2Vec2 point;
    int16_t group;
};

// The chassis, its axles and its wheels turn together in the air: the push
// on the chassis spreads over all five bodies through the joints.
struct RigTurn {
    float inertia = 0;
    float angularMomentum = 0;
};

RigTurn rigTurn(const VehicleRig& vehicle) {
    const b2Body* parts[] = {vehicle.chassisBody, vehicle.axleBody1, vehicle.axleBody2,
                             vehicle.wheelBody1, vehicle.wheelBody2};
    float mass = 0;
    b2Vec2 centre = b2Vec2_zero, velocity = b2Vec2_zero;
    for (const b2Body* part : parts) {
        mass += part->GetMass();
        centre += part->GetMass() * part->GetWorldCenter();
        velocity += part->GetMass() * part->GetLinearVelocity();
    }
    RigTurn turn;
    if (mass <= 0)
        return turn;
    centre *= 1 / mass;
    velocity *= 1 / mass;
    for (const b2Body* part : parts) {
        const b2Vec2 r = part->GetWorldCenter() - centre;
        const float own =
            part->GetInertia() - part->GetMass() * part->GetLocalCenter().LengthSquared();
        turn.inertia += own + part->GetMass() * r.LengthSquared();
        turn.angularMomentum += own * part->GetAngularVelocity() +
                                part->GetMass() * b2Cross(r, part->GetLinearVelocity() - velocity);
    }
    return turn;
}

// Angle turned into [0, 2π).
float wrapTurn(float angle) {
    const float a = std::fmod(angle, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

Autopilot* Autopilot::create(HelloWorld* game) {
    return engine::createAutoreleased<Autopilot>(game);
}

bool Autopilot::init(HelloWorld* gameLayer) {
    if (!Node::init() || !gameLayer)
        return false;
    game = gameLayer;
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

float Autopilot::secondsToLand(float height, float vy) {
    return (vy + std::sqrt(vy * vy + 2 * kGravity * std::max(height, 0.0f))) / kGravity;
}

bool Autopilot::spinLandsUpright(float angle, float omega, float seconds) {
    const float landing = wrapTurn(angle + omega * seconds);
    return landing < kUprightTolerance || landing > kTwoPi - kUprightTolerance;
}

void Autopilot::update(float) {
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    if (!vehicle || !vehicle->body || game->phase != Heromain::kRunningPhase)
        return;
    press(kForwardFinger, JoystickCar::kForward);
    decideJump(*vehicle);
    if (isStuck(*vehicle))
        flip();
    else
        decideSpin(*vehicle);
}

void Autopilot::decideJump(const VehicleRig& vehicle) {
    // A press is used up whatever happens, so one frame down is enough.
    if (held[kJumpFinger]) {
        lift(kJumpFinger, JoystickCar::kJump);
        return;
    }
    const b2Body* chassis = vehicle.chassisBody;
    if (vehicle.grounded && chassis->GetLinearVelocity().y > kRampClimbSpeed &&
        std::remainder(chassis->GetAngle(), kTwoPi) > kRampAngle && hasHeadroom(vehicle))
        press(kJumpFinger, JoystickCar::kJump);
}

void Autopilot::decideSpin(const VehicleRig& vehicle) {
    if (held[kSpinFinger]) {
        lift(kSpinFinger, JoystickCar::kSpin);
        return;
    }
    if (vehicle.grounded)
        return;
    const b2Body* chassis = vehicle.chassisBody;
    const float seconds =
        secondsToLand(heightAboveGround(vehicle) - kWheelDrop, chassis->GetLinearVelocity().y);
    if (seconds < kMinFlightSeconds || seconds > kNothingBelow)
        return;
    const RigTurn turn = rigTurn(vehicle);
    if (turn.inertia <= 0)
        return;
    const float pushed = (turn.angularMomentum + VehicleRig::kSpinImpulse) / turn.inertia;
    // Only a whole turn that still comes down on the wheels.
    if (pushed * seconds >= kTwoPi && spinLandsUpright(chassis->GetAngle(), pushed, seconds))
        press(kSpinFinger, JoystickCar::kSpin);
}

bool Autopilot::isStuck(const VehicleRig& vehicle) {
    // The body rests on something while neither wheel touches anything.
    const b2Body* chassis = vehicle.chassisBody;
    return vehicle.contactCount > 0 && vehicle.wheelNode1->contactCount == 0 &&
           vehicle.wheelNode2->contactCount == 0 &&
           chassis->GetLinearVelocity().Length() < kStuckSpeed &&
           std::abs(chassis->GetAngularVelocity()) < kStuckTurnRate;
}

void Autopilot::flip() {
    // Off the ground as far as the vehicle knows, so a spin turns it back
    // over onto its wheels.
    if (held[kSpinFinger])
        lift(kSpinFinger, JoystickCar::kSpin);
    else
        press(kSpinFinger, JoystickCar::kSpin);
}

float Autopilot::heightAboveGround(const VehicleRig& vehicle) const {
    const b2Vec2 from = vehicle.chassisBody->GetPosition();
    const b2Vec2 to = from - b2Vec2(0, kNothingBelow);
    FirstSolid below(vehicle.getSpec().collisionGroup);
    vehicle.world->RayCast(&below, from, to);
    return below.nearest * kNothingBelow;
}

bool Autopilot::hasHeadroom(const VehicleRig& vehicle) const {
    // A wheel meets a platform from below head-on and hangs there. A place
    // ahead that lies inside the ground, such as the far half of the ramp
    // being jumped, has no ceiling: what is above it is its own surface.
    const b2Vec2 at = vehicle.chassisBody->GetPosition();
    const int16_t group = vehicle.getSpec().collisionGroup;
    for (const float ahead : kHeadroomAhead) {
        const b2Vec2 from = at + b2Vec2(ahead, 0);
        SolidAt inside(from, group);
        b2AABB box;
        box.lowerBound = box.upperBound = from;
        vehicle.world->QueryAABB(&inside, box);
        if (inside.found)
            continue;
        FirstSolid above(group);
        vehicle.world->RayCast(&above, from, from + b2Vec2(0, kHeadroom));
        if (above.nearest < 1)
            return false;
    }
    return true;
}

void Autopilot::press(Finger finger, unsigned button) {
    if (held[finger])
        return;
    held[finger] = true;
    engine::Director::getInstance()->getTouchDispatcher()->touchBegan(
        kFirstTouchId + finger, JoystickCar::buttonCentre(button));
}

void Autopilot::lift(Finger finger, unsigned button) {
    if (!held[finger])
        return;
    held[finger] = false;
    engine::Director::getInstance()->getTouchDispatcher()->touchEnded(
        kFirstTouchId + finger, JoystickCar::buttonCentre(button));
}

void Autopilot::onExit() {
    lift(kForwardFinger, JoystickCar::kForward);
    lift(kJumpFinger, JoystickCar::kJump);
    lift(kSpinFinger, JoystickCar::kSpin);
    Node::onExit();
}
