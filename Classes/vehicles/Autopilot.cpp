#include "vehicles/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/base/ApartTimer.h"
#include "engine/runtime/TouchDispatcher.h"
#include "level/GroundStrip.h"
#include "scene/RunStatus.h"
#include "scene/WorldUnits.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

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
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A vehicle on its roof or side this still is stuck there.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTurnRate = 0.5f;
// The top of the ground strip, in metres.
constexpr float kStripTop = kGroundTop / kPixelsPerMetre;
// A flight is followed this far ahead, in steps of this many seconds.
constexpr int kFlightSteps = 80;
constexpr float kFlightStep = 1.0f / 20.0f;
// Metres between outline points along a chassis edge; a ramp's corner can
// slip between points further apart.
constexpr float kOutlineSpacing = 0.6f;
constexpr int kWheelSamples = 8;
// Radians from upright and rad/s a landing on the wheels stays on them with.
constexpr float kLandingTilt = 0.6f;
constexpr float kLandingTurnRate = 4.0f;
constexpr int kMaxOutline = 96;
// Spin presses one flight may take to save a landing, one every two frames.
constexpr int kMaxPushes = 4;
constexpr int kMaxNearby = 32;
// Metres under a wheel within which the ground is the ground it is leaving,
// such as the lip of a ramp: meeting that again is no landing until the wheel
// has been clear of it by as much.
constexpr float kLeavingGap = 0.05f;
// Steps after one wheel comes down within which the other must follow before
// the body does: a long chassis pivoting on one wheel can settle on its belly.
constexpr int kSecondWheelSteps = 2;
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

RigMotion rigMotion(const VehicleRig& vehicle) {
    const b2Body* parts[] = {vehicle.chassisBody, vehicle.axleBody1, vehicle.axleBody2,
                             vehicle.wheelBody1, vehicle.wheelBody2};
    RigMotion motion;
    motion.fall = -vehicle.world->GetGravity().y;
    float& mass = motion.mass;
    for (const b2Body* part : parts) {
        mass += part->GetMass();
        motion.centre += part->GetMass() * part->GetWorldCenter();
        motion.velocity += part->GetMass() * part->GetLinearVelocity();
    }
    if (mass <= 0)
        return motion;
    motion.centre *= 1 / mass;
    motion.velocity *= 1 / mass;
    for (const b2Body* part : parts) {
        const b2Vec2 r = part->GetWorldCenter() - motion.centre;
        const float own =
            part->GetInertia() - part->GetMass() * part->GetLocalCenter().LengthSquared();
        motion.inertia += own + part->GetMass() * r.LengthSquared();
        motion.angularMomentum +=
            own * part->GetAngularVelocity() +
            part->GetMass() * b2Cross(r, part->GetLinearVelocity() - motion.velocity);
    }
    return motion;
}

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

Outline outlineOf(const VehicleRig& vehicle, b2Vec2 centre) {
    Outline outline;
    const b2Body* chassis = vehicle.chassisBody;
    for (const b2Fixture* fixture = chassis->GetFixtureList(); fixture;
         fixture = fixture->GetNext()) {
        if (fixture->GetType() != b2Shape::e_polygon)
            continue;
        const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
        for (int i = 0; i < polygon->m_count; ++i) {
            const b2Vec2 a = chassis->GetWorldPoint(polygon->m_vertices[i]);
            const b2Vec2 b =
                chassis->GetWorldPoint(polygon->m_vertices[(i + 1) % polygon->m_count]);
            const int pieces =
                std::max(1, static_cast<int>(std::ceil((b - a).Length() / kOutlineSpacing)));
            for (int k = 0; k < pieces; ++k)
                outline.add(a + (static_cast<float>(k) / pieces) * (b - a) - centre, 0);
        }
    }
    int partIndex = 0;
    for (const b2Body* wheel : {vehicle.wheelBody1, vehicle.wheelBody2}) {
        ++partIndex;
        const float radius = wheel->GetFixtureList()->GetShape()->m_radius;
        for (int k = 0; k < kWheelSamples; ++k) {
            const float around = kTwoPi * static_cast<float>(k) / kWheelSamples;
            outline.add(
                wheel->GetPosition() + radius * b2Vec2(std::cos(around), std::sin(around)) - centre,
                partIndex);
        }
    }
    return outline;
}

// Ground to land on or jump over: solid, static, not the vehicle's own. What
// moves, such as a ball the vehicle drives along, is not there to land on.
bool isStaticSolid(const b2Fixture* fixture, int16_t group) {
    return !fixture->IsSensor() && fixture->GetBody()->GetType() == b2_staticBody &&
           fixture->GetFilterData().groupIndex != group;
}

// The static solid fixtures in a box.
class SolidsIn : public b2QueryCallback {
  public:
    explicit SolidsIn(int16_t group) : group(group) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (isStaticSolid(fixture, group))
            found[count++] = fixture;
        return count < kMaxNearby;
    }
    /// Those of others whose box overlaps box: what a query of box would
    /// find, when others came from a query of a box holding it.
    void keepFrom(const SolidsIn& others, const b2AABB& box) {
        count = 0;
        for (int i = 0; i < others.count; ++i) {
            if (b2TestOverlap(others.found[i]->GetAABB(0), box))
                found[count++] = others.found[i];
        }
    }
    bool full() const { return count == kMaxNearby; }
    bool empty() const { return count == 0; }
    bool holds(b2Vec2 point) const {
        if (point.y < kStripTop)
            return true;
        for (int i = 0; i < count; ++i)
            if (found[i]->TestPoint(point))
                return true;
        return false;
    }

  private:
    int16_t group;
    std::array<b2Fixture*, kMaxNearby> found{};
    int count = 0;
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
// The rig's centre a flight's step in.
b2Vec2 centreAt(const RigMotion& motion, int step) {
    const float t = step * kFlightStep;
    return motion.centre + t * motion.velocity - b2Vec2(0, 0.5f * motion.fall * t * t);
}

// Where the outline can be over a flight's steps, however it turns: from
// firstStep to the step in which all of it is under the top of the ground
// strip, where the flight has ended at the latest.
b2AABB flightBox(const Outline& outline, const RigMotion& motion, int firstStep) {
    const b2Vec2 reach(outline.reach, outline.reach);
    b2AABB box{centreAt(motion, firstStep), centreAt(motion, firstStep)};
    for (int step = firstStep; step <= kFlightSteps; ++step) {
        const b2Vec2 centre = centreAt(motion, step);
        box.lowerBound = b2Min(box.lowerBound, centre - reach);
        box.upperBound = b2Max(box.upperBound, centre + reach);
        if (centre.y + outline.reach < kStripTop)
            break;
    }
    box.lowerBound.y -= kLeavingGap;
    return box;
}

Touchdown touchdown(const VehicleRig& vehicle, const Outline& outline, const RigMotion& motion,
                    float omega, int firstStep = 0) {
    std::array<b2Vec2, kMaxOutline> at;
    bool leaving[3] = {};
    int firstWheel = 0;
    int firstWheelStep = 0;
    const int16_t group = vehicle.getSpec().collisionGroup;
    // One query for the whole flight instead of one a step, when it holds few
    // enough solids that every step's own query would have found the same.
    SolidsIn flight(group);
    vehicle.world->QueryAABB(&flight, flightBox(outline, motion, firstStep));
    const bool oneQuery = !flight.full();
    const b2Vec2 reach(outline.reach, outline.reach);
    for (int step = firstStep; step <= kFlightSteps; ++step) {
        const float t = step * kFlightStep;
        const b2Vec2 centre = centreAt(motion, step);
        bool meets[3] = {};
        bool near[3] = {};
        SolidsIn solids(group);
        // Clear of the ground strip and of every solid whatever the turn: no
        // part meets anything, and the outline need not be placed.
        b2AABB around{centre - reach, centre + reach};
        around.lowerBound.y -= kLeavingGap;
        if (oneQuery)
            solids.keepFrom(flight, around);
        const bool clear = oneQuery && solids.empty() && around.lowerBound.y >= kStripTop;
        if (!clear) {
            const b2Rot turn(omega * t);
            b2AABB box{centre, centre};
            for (int i = 0; i < outline.count; ++i) {
                at[i] = centre + b2Mul(turn, outline.offset[i]);
                box.lowerBound = b2Min(box.lowerBound, at[i]);
                box.upperBound = b2Max(box.upperBound, at[i]);
            }
            box.lowerBound.y -= kLeavingGap;
            if (oneQuery) {
                solids.keepFrom(flight, box);
            } else {
                solids = SolidsIn(group);
                vehicle.world->QueryAABB(&solids, box);
            }
            for (int i = 0; i < outline.count; ++i) {
                meets[outline.part[i]] |= solids.holds(at[i]);
                if (outline.part[i] != 0)
                    near[outline.part[i]] |= solids.holds(at[i] - b2Vec2(0, kLeavingGap));
            }
        }
        if (step == firstStep && (meets[0] || meets[1] || meets[2]))
            return {};
        for (int p = 1; p < 3; ++p) {
            leaving[p] = step == firstStep ? near[p] : leaving[p] && (near[p] || meets[p]);
            if (leaving[p])
                meets[p] = false;
        }
        const float tilt = std::remainder(vehicle.chassisBody->GetAngle() + omega * t, kTwoPi);
        if (firstWheel == 0) {
            if (meets[0])
                return {Landing::kOnBody, t, tilt};
            if (!meets[1] && !meets[2])
                continue;
            if (std::abs(tilt) >= kLandingTilt || std::abs(omega) >= kLandingTurnRate)
                return {Landing::kOnBody, t, tilt};
            if (meets[1] && meets[2])
                return {Landing::kOnWheels, t, tilt};
            firstWheel = meets[1] ? 1 : 2;
            firstWheelStep = step;
            continue;
        }
        const float landedAt = firstWheelStep * kFlightStep;
        if (meets[0] && !meets[3 - firstWheel])
            return {Landing::kOnBody, landedAt, tilt};
        if (meets[3 - firstWheel] || step - firstWheelStep >= kSecondWheelSteps)
            return {Landing::kOnWheels, landedAt, tilt};
    }
    if (firstWheel != 0)
        return {Landing::kOnWheels, firstWheelStep * kFlightStep};
    return {};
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
