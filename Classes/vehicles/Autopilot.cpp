#include "vehicles/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/ApartTimer.h"
#include "engine/runtime/TouchDispatcher.h"
#include "scene/RunStatus.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/RigFlight.h"
#include "vehicles/VehicleRig.h"

using flight::isStaticSolid;
using flight::kLandingTilt;
using flight::kLandingTurnRate;
using flight::kStripTop;
using flight::kTwoPi;
using flight::Landing;
using flight::Outline;
using flight::outlineOf;
using flight::rigMotion;
using flight::RigMotion;
using flight::touchdown;
using flight::Touchdown;

namespace {

// A climb steep and fast enough to be a ramp's lip rather than a bump. The
// Limo's wheels are 4.5 m apart: its front wheel leaves the lip before the
// body has pitched up by much more than this.
constexpr float kRampAngle = 0.1f;
constexpr float kRampClimbSpeed = 1.0f;
// Metres of clear air a jump needs above the vehicle, looked for at these
// distances ahead of it.
constexpr float kHeadroom = 8.0f;
constexpr float kHeadroomAhead[] = {0.0f, 4.0f, 8.0f, 12.0f};
// A vehicle on its roof or side this still is stuck there.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTurnRate = 0.5f;
// Spin presses one flight may take to save a landing, one every two frames.
constexpr int kMaxPushes = 4;
// Raised ground is anything static and solid reaching this far over the
// ground strip, but lower than this band's top: ramps are, ledges are not.
constexpr float kRaisedAbove = 0.1f;
constexpr float kRaisedBand = 2.5f;
// Dips narrower than this belong to the raised ground around them: the gap
// between a ramp's halves is at most 5.5 m, the ground between ramps at least 7 m.
constexpr float kRampGap = 6.0f;
// How far ahead a jump from level ground is planned, and by how much its
// landing must clear the raised ground.
constexpr float kHopReach = 40.0f;
constexpr float kHopClearance = 0.5f;
constexpr int kMaxRaised = 64;
// The wheels stay on the ground for a second press two frames after the
// first: a jump from level ground is two presses.
constexpr int kJumpPresses = 2;
// A press has pushed when the rig rises faster by this share of its push.
constexpr float kPushTaken = 0.5f;
// Going back faster than this (m/s) for this many steps with Forward held, the
// vehicle is being pushed back; it then lets go for this many steps.
constexpr float kPushedBackSpeed = 0.5f;
constexpr int kPushedBackSteps = 30;
constexpr int kCoastSteps = 60;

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

// A stretch of raised ground along x.
struct Stretch {
    float begin = 0;
    float end = 0;
};

// The static solid fixtures standing out of the ground strip in a box.
class RaisedIn : public b2QueryCallback {
  public:
    explicit RaisedIn(int16_t group) : group(group) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (!isStaticSolid(fixture, group))
            return true;
        const b2AABB& box = fixture->GetAABB(0);
        if (box.upperBound.y < kStripTop + kRaisedAbove ||
            box.lowerBound.y > kStripTop + kRaisedBand)
            return true;
        spans[count++] = {box.lowerBound.x, box.upperBound.x};
        return count < kMaxRaised;
    }
    std::array<Stretch, kMaxRaised> spans{};
    int count = 0;

  private:
    int16_t group;
};

// The first stretch of raised ground ahead of x, a ramp's two halves as one,
// if the vehicle is not on raised ground already.
bool raisedAhead(const VehicleRig& vehicle, float x, Stretch& stretch) {
    RaisedIn raised(vehicle.getSpec().collisionGroup);
    b2AABB box;
    box.lowerBound.Set(x, kStripTop + kRaisedAbove);
    box.upperBound.Set(x + kHopReach, kStripTop + kRaisedBand);
    vehicle.world->QueryAABB(&raised, box);
    if (raised.count == 0)
        return false;
    auto* spans = raised.spans.data();
    std::sort(spans, spans + raised.count,
              [](const Stretch& a, const Stretch& b) { return a.begin < b.begin; });
    if (spans[0].begin <= x)
        return false;
    stretch = spans[0];
    for (int i = 1; i < raised.count && spans[i].begin <= stretch.end + kRampGap; ++i)
        stretch.end = std::max(stretch.end, spans[i].end);
    return true;
}

// Whether a jump from here would bring the vehicle down on its wheels, with
// some spin presses if need be, all of it past the stretch of raised ground.
bool jumpClears(const VehicleRig& vehicle, const Stretch& stretch, int presses) {
    RigMotion motion = rigMotion(vehicle);
    if (motion.mass <= 0 || motion.inertia <= 0)
        return false;
    const b2Vec2 impulse(0, static_cast<float>(presses) * vehicle.getSpec().jumpImpulse);
    const b2Vec2 at = vehicle.chassisBody->GetWorldPoint(vehicle.getSpec().jumpPoint);
    motion.velocity += (1 / motion.mass) * impulse;
    motion.angularMomentum += b2Cross(at - motion.centre, impulse);
    const float omega = motion.angularMomentum / motion.inertia;
    const float push = VehicleRig::kSpinImpulse / motion.inertia;
    const Outline outline = outlineOf(vehicle, motion.centre);
    float rear = 0;
    for (int i = 0; i < outline.count; ++i)
        rear = std::min(rear, outline.offset[i].x);
    // From the first step on: the wheels are on the ground at the start.
    for (int pushes = 0; pushes <= kMaxPushes; ++pushes) {
        const Touchdown landing = touchdown(vehicle, outline, motion, omega + pushes * push, 1);
        if (landing.landing == Landing::kOnWheels)
            return motion.centre.x + motion.velocity.x * landing.seconds + rear >
                   stretch.end + kHopClearance;
    }
    return false;
}

}  // namespace

Autopilot* Autopilot::create(AutopilotRun* game) {
    return engine::createAutoreleased<Autopilot>(game);
}

bool Autopilot::init(AutopilotRun* gameLayer) {
    if (!Node::init() || !gameLayer)
        return false;
    game = gameLayer;
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void Autopilot::update(float) {
    // The driver is not the game: its cost is reported beside the frame's.
    const engine::ApartTimer timer;
    auto* vehicle = dynamic_cast<VehicleRig*>(game->vehicle());
    if (!vehicle || !vehicle->body || game->runStatus().phase != Heromain::kRunningPhase)
        return;
    decideThrottle(*vehicle);
    decideJump(*vehicle);
    if (isStuck(*vehicle))
        flip();
    else
        decideSpin(*vehicle);
}

void Autopilot::decideThrottle(const VehicleRig& vehicle) {
    // Pushed back with Forward held and the wheels down (a ball rolling under
    // the body carries it back): let go, roll clear and come at it again.
    if (coasting > 0) {
        --coasting;
        lift(kForwardFinger, JoystickCar::kForward);
        return;
    }
    press(kForwardFinger, JoystickCar::kForward);
    const bool pushedBack = vehicle.grounded && !game->runStatus().fuelEmpty &&
                            vehicle.chassisBody->GetLinearVelocity().x < -kPushedBackSpeed;
    backing = pushedBack ? backing + 1 : 0;
    if (backing >= kPushedBackSteps) {
        backing = 0;
        coasting = kCoastSteps;
    }
}

void Autopilot::decideJump(const VehicleRig& vehicle) {
    // A press is used up whatever happens, so one frame down is enough.
    if (held[kJumpFinger]) {
        lift(kJumpFinger, JoystickCar::kJump);
        return;
    }
    if (secondJump) {
        secondJump = false;
        // The first press pushed only if the vehicle was rising when it was
        // read; if it was not, the jump is decided afresh.
        const RigMotion motion = rigMotion(vehicle);
        if (motion.mass > 0 && motion.velocity.y - riseBeforeJump >
                                   kPushTaken * vehicle.getSpec().jumpImpulse / motion.mass) {
            if (vehicle.grounded)
                press(kJumpFinger, JoystickCar::kJump);
            return;
        }
    }
    // A press while not rising is used up without a push.
    const b2Body* chassis = vehicle.chassisBody;
    if (!vehicle.grounded || chassis->GetLinearVelocity().y <= 0)
        return;
    if (chassis->GetLinearVelocity().y > kRampClimbSpeed &&
        std::remainder(chassis->GetAngle(), kTwoPi) > kRampAngle && hasHeadroom(vehicle)) {
        press(kJumpFinger, JoystickCar::kJump);
        return;
    }
    // On level ground, a jump that clears the whole ramp ahead, both halves
    // and the gap between them, beats one from the ramp itself.
    float front = chassis->GetPosition().x;
    for (const b2Fixture* fixture = chassis->GetFixtureList(); fixture;
         fixture = fixture->GetNext())
        front = std::max(front, fixture->GetAABB(0).upperBound.x);
    Stretch ahead;
    if (raisedAhead(vehicle, front, ahead) && jumpClears(vehicle, ahead, kJumpPresses)) {
        press(kJumpFinger, JoystickCar::kJump);
        secondJump = true;
        riseBeforeJump = rigMotion(vehicle).velocity.y;
    }
}

void Autopilot::decideSpin(const VehicleRig& vehicle) {
    if (held[kSpinFinger]) {
        lift(kSpinFinger, JoystickCar::kSpin);
        return;
    }
    // Only in free flight: a touching vehicle is landing already.
    if (vehicle.grounded || !vehicle.touchesNothing())
        return;
    const RigMotion motion = rigMotion(vehicle);
    if (motion.inertia <= 0)
        return;
    const float omega = motion.angularMomentum / motion.inertia;
    const float push = VehicleRig::kSpinImpulse / motion.inertia;
    const Outline outline = outlineOf(vehicle, motion.centre);
    const Touchdown now = touchdown(vehicle, outline, motion, omega);
    if (now.landing == Landing::kNotSeen)
        return;
    if (now.landing == Landing::kOnWheels) {
        // A whole turn for the score, if it still comes down on the wheels.
        const Touchdown pushed = touchdown(vehicle, outline, motion, omega + push);
        if (pushed.landing == Landing::kOnWheels && (omega + push) * pushed.seconds >= kTwoPi)
            press(kSpinFinger, JoystickCar::kSpin);
        return;
    }
    // Coming down upright on a nose or belly: a push would only turn it over.
    if (std::abs(now.tilt) < kLandingTilt && std::abs(omega) < kLandingTurnRate)
        return;
    // Coming down on the body: push if this push or a few more in the
    // following frames bring the wheels down first.
    for (int pushes = 1; pushes <= kMaxPushes; ++pushes) {
        const Touchdown after = touchdown(vehicle, outline, motion, omega + pushes * push);
        if (after.landing == Landing::kOnWheels) {
            press(kSpinFinger, JoystickCar::kSpin);
            return;
        }
    }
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
    getContext().touchDispatcher->touchBegan(kFirstTouchId + finger,
                                             JoystickCar::buttonCentre(button));
}

void Autopilot::lift(Finger finger, unsigned button) {
    if (!held[finger])
        return;
    held[finger] = false;
    getContext().touchDispatcher->touchEnded(kFirstTouchId + finger,
                                             JoystickCar::buttonCentre(button));
}

void Autopilot::onExit() {
    lift(kForwardFinger, JoystickCar::kForward);
    lift(kJumpFinger, JoystickCar::kJump);
    lift(kSpinFinger, JoystickCar::kSpin);
    Node::onExit();
}
