#pragma once

// One implementation of the player's vehicles: a chassis on two sprung axles,
// each carrying a motor-driven wheel. The vehicles differ only in the
// constants of their VehicleSpec (a row of kVehicleSpecs); Truck … Truck6 are
// thin named types over it.

#include <box2d/box2d.h>

#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "scene/BodyNode.h"
#include "scene/WorldSpecs.h"
#include "vehicles/ContactRecord.h"
#include "vehicles/EngineSound.h"
#include "vehicles/Heromain.h"
#include "vehicles/UpgradeSpecs.h"
#include "vehicles/VehicleSpecs.h"

/// A wheel's body node with its own contact list; the wheel classes differ
/// only in their picture.
class WheelRig : public BodyNode, public ContactList {
  public:
    /// Contact events begin and end; shows the wheel's picture.
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    void beginContact(b2Contact* contact) override;
    void endContact(b2Contact* contact) override;

  protected:
    explicit WheelRig(const char* frameName) : frameName(frameName) {}

  private:
    const char* frameName;
};

class VehicleRig : public Heromain {
  public:
    /// Common to every vehicle.
    static constexpr float kChassisFriction = 0.5f;
    static constexpr float kChassisRestitution = 0.1f;
    static constexpr float kAxleHalfWidth = 0.3f, kAxleHalfHeight = 0.1f;
    /// Radians.
    static constexpr float kAxleTilt = 1.0471976f;
    static constexpr float kSuspensionUpper = 0.2f;
    static constexpr float kWheelFriction = 1.0f;
    static constexpr float kWheelRestitution = 0.2f;
    /// N·m.
    static constexpr float kMaxDriveTorque = 45.0f;
    /// N·m·s.
    static constexpr float kSpinImpulse = 60.0f;

    /// Builds the rig on body, which becomes the chassis, with the run's
    /// upgrades.
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    void beginContact(b2Contact* contact) override { recordOwnContact(contact); }
    const char* className() const override { return spec.className; }

    void move1(engine::Vec2 v) override;
    void move2(engine::Vec2 v) override;  // drives wheel 2; nothing calls it
    void stop() override;
    void spin() override;
    void jump() override;
    void netdrop() override;  // nothing calls it, and heldJoint is never set: a no-op
    void moverelease() override;
    void move1undo() override { forwardSoundArmed = true; }
    void move2undo() override { reverseSoundArmed = true; }  // nothing calls it
    void stopundo() override { brakeSoundArmed = true; }
    void spinundo() override { spinArmed = true; }
    void jumpundo() override { jumpArmed = true; }
    void quietEngine() override { engineSound.stop(); }

    /// Has the ball and meter pickups the chassis touches run their touch.
    void updateCollisions();
    /// Pad, pickups, fuel, smoke, grip, spins, springs and ground test.
    void update(float dt) override;

    const VehicleSpec& getSpec() const { return spec; }
    /// What the run's upgrades make of the row's figures.
    const UpgradeEffect& getUpgrade() const { return upgrade; }
    /// rad/s of drive-motor speed per unit of pad velocity, upgraded.
    double driveSpeedFactor() const { return driveSpeed; }
    /// N·m, upgraded, times the world's torque factor.
    float maxDriveTorque() const { return driveTorque; }
    /// Degrees the chassis has turned counter-clockwise past the last counted
    /// spin: the next one counts at 360. Negative after turns the other way,
    /// which have to be turned back first. Where every flight counts its own
    /// turns either way, the turn since the flight's last counted one (0 on
    /// the ground).
    int32_t spinProgress() const;

    /// Neither the body nor a wheel touches anything: in the air.
    bool touchesNothing() const;

    bool grounded = true;
    bool smokeArmed = true;
    engine::RefPtr<engine::ParticleSystem> smoke;
    engine::RefPtr<WheelRig> wheelNode1, wheelNode2;
    b2Body* chassisBody = nullptr;
    b2Joint* heldJoint = nullptr;
    b2Body* wheelBody1 = nullptr;
    b2Body* wheelBody2 = nullptr;
    b2Body* axleBody1 = nullptr;
    b2Body* axleBody2 = nullptr;
    b2PrismaticJoint* suspension1 = nullptr;
    b2PrismaticJoint* suspension2 = nullptr;
    b2RevoluteJoint* wheelJoint1 = nullptr;
    b2RevoluteJoint* wheelJoint2 = nullptr;
    b2World* world = nullptr;
    /// Whole turns now, and the run's spins: the city's largest accumulated
    /// count, or the sum of every flight's turns.
    int32_t spinTurns = 0, maxSpinTurns = 0;
    /// The world's rule; under EachFlight, whether the vehicle is in a flight,
    /// the angle it took off at and the turns of the flight counted so far.
    SpinRule spinRule = SpinRule::Accumulated;
    bool inFlight = false;
    int32_t takeOffDegrees = 0, flightTurns = 0;
    bool forwardSoundArmed = true, reverseSoundArmed = true, jumpArmed = true, spinArmed = true,
         brakeSoundArmed = true, spinDisplayArmed = true;
    /// The running note while Forward drives a playing run.
    EngineSound engineSound;

  protected:
    explicit VehicleRig(const VehicleSpec& spec) : spec(spec) {
        box2dBugMessage = spec.box2dBugMessage;
    }

  private:
    b2FixtureDef partFixture(const b2Shape* shape, float friction, float restitution,
                             float density) const;
    void buildChassis();
    b2Body* buildAxle(b2Vec2 centre, float tilt);
    b2PrismaticJoint* buildSuspension(b2Body* axle, b2Vec2 axis, float lower);
    b2Body* buildWheel(b2Body* axle, b2Vec2 offset, float radius);
    b2RevoluteJoint* buildWheelJoint(b2Body* axle, b2Body* wheel, bool motorOn);
    WheelRig* addWheelNode(WheelFactory make, b2Body* wheel, int z);
    /// Runs the wheel's motor at speed (pad x), with the sound once a press.
    void drive(b2RevoluteJoint* wheelJoint, bool& soundArmed, float speed);

    void cutFuel();
    void updateEngineSound();
    void updateSmoke();
    void updateGrip();
    /// A tyre friction with the tyres' upgrade.
    float gripOf(float friction) const;
    /// The chassis angle Box2D accumulates, not reduced to one turn, in whole
    /// degrees: counter-clockwise positive.
    int32_t chassisDegrees() const;
    void countSpins();
    /// Every whole turn of a flight, either way from the take-off, is a spin.
    void countFlightSpins();
    void updateSprings();
    void testGround();

    const VehicleSpec& spec;
    UpgradeEffect upgrade;
    double driveSpeed = 0;
    float driveTorque = 0;
};
