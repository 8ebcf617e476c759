#include "vehicles/RigFlight.h"

#include <cmath>

#include "vehicles/VehicleRig.h"

namespace flight {

namespace {

// A flight is followed this far ahead, in steps of this many seconds.
constexpr int kFlightSteps = 80;
constexpr float kFlightStep = 1.0f / 20.0f;
// Metres between outline points along a chassis edge; a ramp's corner can
// slip between points further apart.
constexpr float kOutlineSpacing = 0.6f;
constexpr int kWheelSamples = 8;
constexpr int kMaxNearby = 32;
// Metres under a wheel within which the ground is the ground it is leaving,
// such as the lip of a ramp: meeting that again is no landing until the wheel
// has been clear of it by as much.
constexpr float kLeavingGap = 0.05f;
// Steps after one wheel comes down within which the other must follow before
// the body does: a long chassis pivoting on one wheel can settle on its belly.
constexpr int kSecondWheelSteps = 2;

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

}  // namespace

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

bool isStaticSolid(const b2Fixture* fixture, int16_t group) {
    return !fixture->IsSensor() && fixture->GetBody()->GetType() == b2_staticBody &&
           fixture->GetFilterData().groupIndex != group;
}

Touchdown touchdown(const VehicleRig& vehicle, const Outline& outline, const RigMotion& motion,
                    float omega, int firstStep) {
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

}  // namespace flight
