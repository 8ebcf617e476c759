#include "vehicles/VehicleRig.h"

#include <cstdlib>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "scene/WorldSpecs.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRun.h"

namespace {

// Each wheel hangs below and outside its axle's centre, along the axle's tilt.
const b2Vec2 kWheel1Offset{-0.15f, -0.25980762f};
// Both offsets are 0.3 long, the axle's half width: at a tilt of 60 degrees, 0.3 × (cos 60°, sin
// 60°) is (0.15, 0.26), so each wheel's centre lies at the lower end of its axle box.
const b2Vec2 kWheel2Offset{0.15f, -0.25980762f};
// Unit vectors pointing up and outwards. A positive joint translation therefore means the axle has
// moved up towards the chassis, a negative one that it hangs below its rest position.
const b2Vec2 kSuspension1Axis{-0.5f, 0.8660254f};
const b2Vec2 kSuspension2Axis{0.5f, 0.8660254f};
constexpr int kWheel1Z = 2;
constexpr int kWheel2Z = 1;
constexpr int kSmokeZ = 10;

void playEffect(const char* name) {
    engine::AudioEngine::getInstance()->playEffect(name);
}

}  // namespace

bool WheelRig::initWithBody(b2Body* body, HelloWorld* game) {
    if (!BodyNode::initWithBody(body, game))
        return false;
    contactMask = kBeginContact | kEndContact;
    parentKind = kSceneBatch;
    contactCount = 0;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
    return true;
}

void WheelRig::beginContact(b2Contact* contact) {
    // A wheel touching more than 128 things ignores the rest, silently.
    recordContact(contact, body);
}

// Must mirror beginContact: contactCount is what stop() and testGround() read to tell whether this
// wheel touches something.
void WheelRig::endContact(b2Contact* contact) {
    forgetContact(contact, body);
}

bool VehicleRig::initWithBody(b2Body* body, HelloWorld* game) {
    // The game layer adopts the vehicle itself, so Heromain's set-up is skipped.
    if (!BodyNode::initWithBody(body, game))  // NOLINT(bugprone-parent-virtual-call)
        return false;
    setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(spec.chassisFrame));
    contactMask = kBeginContact | kEndContact | kPreSolveContact;
    parentKind = kSceneBatch;
    contactCount = 0;
    world = vehicleRun()->getWorld();
    spinRule = vehicleRun()->playedWorld().spins;
    upgrade = combinedEffect(vehicleRun()->drivenUpgrades());
    driveSpeed = spec.driveSpeedFactor * upgrade.driveSpeed;
    driveTorque = static_cast<float>(kMaxDriveTorque * upgrade.driveTorque) *
                  vehicleRun()->playedWorld().driveTorque;
    chassisBody = body;
    destroyAllFixturesFromBody(body);
    buildChassis();
    axleBody1 = buildAxle(spec.axle1Centre, kAxleTilt);
    suspension1 = buildSuspension(axleBody1, kSuspension1Axis, spec.suspension1Lower);
    axleBody2 = buildAxle(spec.axle2Centre, -kAxleTilt);
    suspension2 = buildSuspension(axleBody2, kSuspension2Axis, spec.suspension2Lower);
    wheelBody1 = buildWheel(axleBody1, kWheel1Offset, spec.wheel1Radius);
    wheelBody2 = buildWheel(axleBody2, kWheel2Offset, spec.wheel2Radius);
    wheelJoint1 = buildWheelJoint(axleBody1, wheelBody1, true);
    wheelJoint2 = buildWheelJoint(axleBody2, wheelBody2, false);
    scheduleUpdateWithPriority(kUpdatePriority);
    wheelNode1 = addWheelNode(spec.wheel1, wheelBody1, kWheel1Z);
    wheelNode2 = addWheelNode(spec.wheel2, wheelBody2, kWheel2Z);
    playEffect("Truck-Start.wav");
    return wheelNode1 && wheelNode2;
}

// Every part of one vehicle shares the spec's group. In Box2D a shared non-zero group overrides
// the category and mask bits: negative parts never collide with each other, positive ones always
// do. The shape is only borrowed, since CreateFixture clones it, so callers may pass a local.
b2FixtureDef VehicleRig::partFixture(const b2Shape* shape, float friction, float restitution,
                                     float density) const {
    b2FixtureDef def;
    def.shape = shape;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.filter.categoryBits = 0x0001;
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = spec.collisionGroup;
    return def;
}

void VehicleRig::buildChassis() {
    for (int i = 0; i < spec.chassisCount; ++i) {
        const ChassisPolygon& piece = spec.chassis[i];
        b2PolygonShape shape;
        shape.Set(piece.vertices.data(), piece.count);
        const b2FixtureDef def =
            partFixture(&shape, kChassisFriction, kChassisRestitution, piece.density);
        chassisBody->CreateFixture(&def);
        // Box2D recomputes the mass when the type changes and again for each later fixture with a
        // density, so the remaining pieces still count.
        if (i == 0)
            chassisBody->SetType(b2_dynamicBody);
    }
}

// The axle body's origin is put on the chassis's origin and the box is shifted to centre inside
// it, which lets the spec give centres in chassis coordinates. The new body has angle zero, so
// this lines up only while the chassis is unrotated.
b2Body* VehicleRig::buildAxle(b2Vec2 centre, float tilt) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = chassisBody->GetPosition();
    b2Body* axle = world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(kAxleHalfWidth, kAxleHalfHeight, centre, tilt);
    const b2FixtureDef fixture =
        partFixture(&box, kChassisFriction, kChassisRestitution, spec.axleDensity);
    axle->CreateFixture(&fixture);
    return axle;
}

// The pose at creation becomes translation zero, from which the limits and updateSprings()
// measure.
b2PrismaticJoint* VehicleRig::buildSuspension(b2Body* axle, b2Vec2 axis, float lower) {
    b2PrismaticJointDef def;
    def.Initialize(chassisBody, axle, axle->GetWorldCenter(), axis);
    def.enableLimit = true;
    def.lowerTranslation = lower;
    def.upperTranslation = kSuspensionUpper;
    // The motor acts as the spring. It has to be enabled here because updateSprings() sets only
    // its force and speed; with zero force it does nothing until the first update.
    def.enableMotor = true;
    def.maxMotorForce = 0;
    def.motorSpeed = 0;
    def.collideConnected = false;
    return static_cast<b2PrismaticJoint*>(world->CreateJoint(&def));
}

b2Body* VehicleRig::buildWheel(b2Body* axle, b2Vec2 offset, float radius) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = axle->GetWorldCenter() + offset;
    b2Body* wheel = world->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2FixtureDef fixture =
        partFixture(&circle, gripOf(kWheelFriction), kWheelRestitution, spec.wheelDensity);
    wheel->CreateFixture(&fixture);
    return wheel;
}

b2RevoluteJoint* VehicleRig::buildWheelJoint(b2Body* axle, b2Body* wheel, bool motorOn) {
    b2RevoluteJointDef def;
    def.Initialize(axle, wheel, wheel->GetWorldCenter());
    def.enableLimit = false;
    def.enableMotor = motorOn;
    def.motorSpeed = 0;
    def.maxMotorTorque = 0;
    def.collideConnected = false;
    return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

WheelRig* VehicleRig::addWheelNode(WheelFactory make, b2Body* wheel, int z) {
    WheelRig* node = make(wheel, game);
    if (node)
        vehicleRun()->addBodyNode(node, z);
    return node;
}

void VehicleRig::drive(b2RevoluteJoint* wheelJoint, bool& soundArmed, float speed) {
    if (soundArmed) {
        soundArmed = false;
        playEffect("Truck-Accelerate.wav");
    }
    wheelJoint->EnableMotor(true);
    wheelJoint->SetMotorSpeed(static_cast<float>(static_cast<double>(speed) * driveSpeed));
    wheelJoint->SetMaxMotorTorque(driveTorque);
}

void VehicleRig::move1(engine::Vec2 v) {
    if (v.x < 0)
        drive(wheelJoint1, forwardSoundArmed, v.x);
}

void VehicleRig::move2(engine::Vec2 v) {
    if (v.x > 0)
        drive(wheelJoint2, reverseSoundArmed, v.x);
}

// Disabling the motors lets the wheels roll on freely; a motor left on at speed zero would brake
// them.
void VehicleRig::moverelease() {
    wheelJoint1->EnableMotor(false);
    wheelJoint2->EnableMotor(false);
}

void VehicleRig::stop() {
    // The brake needs both wheels on something.
    if (wheelNode1->contactCount == 0 || wheelNode2->contactCount == 0)
        return;
    // Only the linear velocity is cleared; the wheels keep their rotation. The early return above
    // leaves the sound armed, so it still plays once both wheels touch.
    wheelBody1->SetLinearVelocity(b2Vec2_zero);
    wheelBody2->SetLinearVelocity(b2Vec2_zero);
    if (brakeSoundArmed) {
        brakeSoundArmed = false;
        playEffect("Truck-Brake.wav");
    }
}

// Works only off the ground, as testGround() found it in an earlier update. A call on the ground
// returns before disarming, so it does not use up the spin. The positive impulse turns
// counter-clockwise, the direction countSpins() counts upwards.
void VehicleRig::spin() {
    if (grounded || !spinArmed)
        return;
    spinArmed = false;
    playEffect("pickup_star.wav");
    if (chassisBody->GetType() == b2_dynamicBody)
        chassisBody->ApplyAngularImpulse(kSpinImpulse, true);
}

void VehicleRig::jump() {
    if (!grounded || !jumpArmed)
        return;
    jumpArmed = false;
    playEffect("pickup_star.wav");
    // A press on level ground, not moving up, is used up without a push.
    if (chassisBody->GetLinearVelocity().y > 0 && chassisBody->GetType() == b2_dynamicBody)
        chassisBody->ApplyLinearImpulse(b2Vec2(0, spec.jumpImpulse),
                                        chassisBody->GetWorldPoint(spec.jumpPoint), true);
}

void VehicleRig::netdrop() {
    if (!heldJoint)
        return;
    world->DestroyJoint(heldJoint);
    heldJoint = nullptr;
}

// The order matters: cutFuel() must follow the pad to undo a motor it has just started, and
// testGround() comes last, so jump and spin act on the previous update's result. Only the pad
// depends on the running phase; springs, grip and smoke carry on after the run ends.
void VehicleRig::update(float) {
    // The vehicle's parts may outlive its world when the layer is torn down.
    if (!body)
        return;
    if (runStatus().phase == kRunningPhase)
        readJoystick();
    updateCollisions();
    cutFuel();
    updateEngineSound();
    updateSmoke();
    updateGrip();
    countSpins();
    updateSprings();
    testGround();
}

void VehicleRig::cutFuel() {
    // After the pad and before the world step: Forward does nothing.
    if (!runStatus().fuelEmpty)
        return;
    wheelJoint1->EnableMotor(false);
    wheelJoint2->EnableMotor(false);
}

void VehicleRig::updateEngineSound() {
    // Only while the player drives: not once the run ends (a finger may still
    // hold Forward), and not with an empty tank.
    const JoystickCar* pad = getJoystick();
    const bool driving = runStatus().phase == kRunningPhase && pad &&
                         pad->isButtonPressed(JoystickCar::kForward) && !runStatus().fuelEmpty &&
                         vehicleRun()->isPlaying();
    engineSound.update(driving, wheelBody1->GetAngularVelocity());
}

void VehicleRig::updateSmoke() {
    // smokeArmed allows one particle system per dry spell: the first dry update creates it and
    // later ones only move it. Refilling stops it and re-arms, so the next dry spell makes a new
    // one.
    if (runStatus().waterEmpty && smokeArmed) {
        smokeArmed = false;
        smoke = engine::ParticleSmoke::create();
        vehicleRun()->addEffect(smoke.get(), kSmokeZ);
        if (!smoke->isActive())
            smoke->resetSystem();
        smoke->setTexture(engine::TextureCache::getInstance()->addImage("fire.png"));
    }
    if (!runStatus().waterEmpty && !smokeArmed && smoke) {
        smoke->stopSystem();
        smokeArmed = true;
    }
    if (runStatus().waterEmpty && smoke)
        smoke->setPosition(getPosition());
}

void VehicleRig::updateGrip() {
    float friction = 1.0f;
    if (runStatus().tyreWearMild())
        friction = 0.6f;
    else if (runStatus().tyreWearHeavy())
        friction = 0.3f;
    else if (runStatus().tyreWornOut())
        friction = 0.0f;
    friction = gripOf(friction);
    for (b2Body* wheel : {wheelBody1, wheelBody2}) {
        b2Fixture* tyre = wheel->GetFixtureList();
        if (tyre->GetFriction() == friction)
            continue;
        tyre->SetFriction(friction);
        // Box2D mixes a contact's friction when the contact begins: the ground
        // the wheel already touches would keep the old grip until the wheel
        // left it.
        for (b2ContactEdge* edge = wheel->GetContactList(); edge; edge = edge->next)
            edge->contact->ResetFriction();
    }
}

int32_t VehicleRig::chassisDegrees() const {
    return static_cast<int32_t>(chassisBody->GetAngle() * kDegreesPerRadian);
}

int32_t VehicleRig::spinProgress() const {
    if (spinRule == SpinRule::EachFlight)
        return inFlight ? std::abs(chassisDegrees() - takeOffDegrees) - flightTurns * 360 : 0;
    return chassisDegrees() - maxSpinTurns * 360;
}

void VehicleRig::countSpins() {
    if (spinRule == SpinRule::EachFlight) {
        countFlightSpins();
        return;
    }
    // Counter-clockwise turns count up; the other way down, to be undone.
    spinTurns = chassisDegrees() / 360;
    if (spinTurns > 0 && spinDisplayArmed) {
        spinDisplayArmed = false;
        vehicleRun()->displayspin(maxSpinTurns);
    }
    if (spinTurns > maxSpinTurns) {
        spinDisplayArmed = true;
        maxSpinTurns = spinTurns;
    }
}

void VehicleRig::countFlightSpins() {
    // grounded is the last step's ground test: the take-off is the first step
    // in the air.
    if (grounded) {
        inFlight = false;
        return;
    }
    if (!inFlight) {
        inFlight = true;
        takeOffDegrees = chassisDegrees();
        flightTurns = 0;
    }
    spinTurns = std::abs(chassisDegrees() - takeOffDegrees) / 360;
    if (spinTurns <= flightTurns)
        return;
    maxSpinTurns += spinTurns - flightTurns;
    flightTurns = spinTurns;
    vehicleRun()->displayspin(maxSpinTurns);
}

bool VehicleRig::touchesNothing() const {
    return contactCount == 0 && wheelNode1->contactCount == 0 && wheelNode2->contactCount == 0;
}

float VehicleRig::gripOf(float friction) const {
    return static_cast<float>(friction * upgrade.grip);
}

void VehicleRig::updateSprings() {
    // The stock figures (30 N + 800 N/m² × t², 4 m/s per metre) times the
    // suspension's factors, which are 1 without its upgrade.
    const double stiffness = upgrade.springForce;
    for (b2PrismaticJoint* spring : {suspension1, suspension2}) {
        const double t = spring->GetJointTranslation();
        const int force =
            static_cast<int>(30 * stiffness) + static_cast<int>(800.0 * stiffness * t * t);
        spring->SetMaxMotorForce(static_cast<float>(force));
        spring->SetMotorSpeed(static_cast<float>(-4.0 * upgrade.springReturn * t));
    }
}

// Grounded needs both wheels touching something and at least one contact of wheel 1 with an upward
// normal. With one wheel in the air the vehicle counts as airborne: it can spin but not jump.
void VehicleRig::testGround() {
    grounded = false;
    if (wheelNode1->contactCount == 0 || wheelNode2->contactCount == 0)
        return;
    wheelNode1->forEachContact([&](const ContactRecord& r) {
        if (r.normal.y > 0)
            grounded = true;
        return grounded;
    });
}
