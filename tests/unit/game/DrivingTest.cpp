#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "engine/scene/LabelBMFont.h"
#include "hud/HUD.h"
#include "level/Fruit.h"
#include "level/Gas.h"
#include "level/Tyre.h"
#include "level/Water.h"
#include "level/circle.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/Truck.h"

namespace {

// A vehicle of the game layer with its pad, driven frame by frame through
// the pad's touches; sounds recorded.
class DrivingTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        useBackend();
        engine::Scene* scene = HelloWorld::scene();
        director()->runWithScene(scene);
        game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        ASSERT_NE(game, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        pad = game->hud->pad;
        // Settle on the ground first.
        frames(90);
    }
    void press(unsigned button) {
        director()->getTouchDispatcher()->touchBegan(10 + static_cast<int>(button),
                                                     JoystickCar::buttonCentre(button));
    }
    void lift(unsigned button) {
        director()->getTouchDispatcher()->touchEnded(10 + static_cast<int>(button),
                                                     JoystickCar::buttonCentre(button));
    }

    HelloWorld* game = nullptr;
    VehicleRig* vehicle = nullptr;
    JoystickCar* pad = nullptr;
};

TEST_F(DrivingTest, ForwardPlaysOncePerPressAndReleaseFreesTheWheels) {
    press(JoystickCar::kForward);
    // The button stays down for all 30 frames, so a sound played per frame instead of per press
    // would show up as a count above 1.
    frames(30);
    EXPECT_EQ(played("Truck-Accelerate.wav"), 1u);
    EXPECT_TRUE(vehicle->wheelJoint1->IsMotorEnabled());
    EXPECT_FLOAT_EQ(vehicle->wheelJoint1->GetMotorSpeed(), static_cast<float>(-15 * M_PI));
    EXPECT_FLOAT_EQ(vehicle->wheelJoint1->GetMaxMotorTorque(), 45.0f);
    lift(JoystickCar::kForward);
    // Stop is pressed in the same frame in which forward ends, and it is not lifted again in this
    // test; the second press of forward below comes while it is still held.
    press(JoystickCar::kStop);
    frames(1);
    EXPECT_FALSE(vehicle->wheelJoint1->IsMotorEnabled());
    EXPECT_FALSE(vehicle->wheelJoint2->IsMotorEnabled());
    press(JoystickCar::kForward);
    frames(1);
    // The total covers both presses: one from the 30 held frames, one from the new press after the
    // lift.
    EXPECT_EQ(played("Truck-Accelerate.wav"), 2u);
}

TEST_F(DrivingTest, BrakeNeedsBothWheelsDownAndSoundsOncePerPress) {
    ASSERT_GT(vehicle->wheelNode1->contactCount, 0);
    ASSERT_GT(vehicle->wheelNode2->contactCount, 0);
    // Both wheels get a speed by hand, so that the zero read back below can only come from the
    // brake. No frame runs in between, which keeps friction and the motor out of the result.
    vehicle->wheelBody1->SetLinearVelocity({3, 0});
    vehicle->wheelBody2->SetLinearVelocity({3, 0});
    vehicle->stop();
    // The repeated call stands for a button that is still held: it must not add a second brake
    // sound.
    vehicle->stop();
    EXPECT_EQ(vehicle->wheelBody1->GetLinearVelocity(), b2Vec2_zero);
    EXPECT_EQ(vehicle->wheelBody2->GetLinearVelocity(), b2Vec2_zero);
    EXPECT_EQ(played("Truck-Brake.wav"), 1u);

    // In the air nothing happens.
    ContactList saved = *vehicle->wheelNode2;
    // Clearing the count makes wheel 2 look airborne while wheel 1 still touches. One wheel off
    // the ground is enough to disable the brake.
    vehicle->wheelNode2->contactCount = 0;
    // Ends the earlier press first. Without this, the missing sound below could be explained by
    // the press already being used up rather than by the wheel in the air.
    vehicle->stopundo();
    vehicle->wheelBody1->SetLinearVelocity({3, 0});
    vehicle->stop();
    EXPECT_EQ(vehicle->wheelBody1->GetLinearVelocity(), (b2Vec2{3, 0}));
    EXPECT_EQ(played("Truck-Brake.wav"), 1u);
    // Puts back just the ContactList part of the node, which is all that was copied above. The
    // world's own contacts never changed, so the record has to agree with them again.
    static_cast<ContactList&>(*vehicle->wheelNode2) = saved;
}

TEST_F(DrivingTest, SpinOnlyInTheAirJumpUsedUpWhenNotRising) {
    ASSERT_TRUE(vehicle->grounded);
    const float omega = vehicle->chassisBody->GetAngularVelocity();
    // A spin tried on the ground is refused without being used up: the spin further down works
    // although nothing re-arms it in between.
    vehicle->spin();
    EXPECT_EQ(played("pickup_star.wav"), 0u);
    EXPECT_FLOAT_EQ(vehicle->chassisBody->GetAngularVelocity(), omega);

    // A chassis moving down is not rising, so the jump plays its sound and counts as used, yet
    // leaves the velocity exactly as it was. The second call is then silent.
    vehicle->chassisBody->SetLinearVelocity({0, -0.5f});
    const b2Vec2 before = vehicle->chassisBody->GetLinearVelocity();
    vehicle->jump();
    vehicle->jump();
    EXPECT_EQ(played("pickup_star.wav"), 1u);
    EXPECT_EQ(vehicle->chassisBody->GetLinearVelocity(), before) << "no impulse";
    // Re-arms the jump, so the next call is a fresh press; this time the chassis rises at 1 m/s
    // and the impulse must lift it past 1.5 m/s.
    vehicle->jumpundo();
    vehicle->chassisBody->SetLinearVelocity({0, 1});
    vehicle->jump();
    EXPECT_GT(vehicle->chassisBody->GetLinearVelocity().y, 1.5f);

    // Set by hand and kept, because no frame runs before the spins that could work it out anew
    // from the contacts.
    vehicle->grounded = false;
    vehicle->spin();
    vehicle->spin();
    // The total of 3 is one sound for the jump while falling, one for the jump while rising and
    // one for the two spins together.
    EXPECT_EQ(played("pickup_star.wav"), 3u);
    EXPECT_GT(vehicle->chassisBody->GetAngularVelocity(), omega + 1.0f);
}

TEST_F(DrivingTest, EmptyFuelLeavesOnlyRolling) {
    // The meters count what has been used, so 100 is an empty tank and 0 a full one.
    game->run.fuelUsed = 100;
    press(JoystickCar::kForward);
    frames(2);
    EXPECT_FALSE(vehicle->wheelJoint1->IsMotorEnabled());
}

TEST_F(DrivingTest, SmokeStartsOnceAndAgainAfterARefill) {
    game->run.waterUsed = 100;
    frames(3);
    ASSERT_TRUE(vehicle->smoke);
    // Kept as a plain pointer to tell the same particle system from a new one: further dry frames
    // must not replace it, while running dry again after a refill must.
    engine::ParticleSystem* first = vehicle->smoke.get();
    EXPECT_EQ(first->getParent(), game);
    EXPECT_TRUE(first->isActive());
    frames(3);
    EXPECT_EQ(vehicle->smoke.get(), first);
    game->run.waterUsed = 0;
    frames(2);
    // The refill stops the old system. After this line first serves only as an address to compare
    // with and is not dereferenced again.
    EXPECT_FALSE(first->isActive());
    game->run.waterUsed = 100;
    frames(2);
    EXPECT_NE(vehicle->smoke.get(), first);
    EXPECT_TRUE(vehicle->smoke->isActive());
}

TEST_F(DrivingTest, TyreWearSetsGrip) {
    struct Case {
        float wear;
        float friction;
    };
    // Grip falls in steps as wear grows, from full at 0 to none at 80. The two frames give the
    // vehicle time to carry the new wear over to its wheel fixtures.
    for (const Case c : {Case{0, 1.0f}, Case{30, 0.6f}, Case{60, 0.3f}, Case{80, 0.0f}}) {
        game->run.tyreWear = c.wear;
        frames(2);
        EXPECT_FLOAT_EQ(vehicle->wheelBody1->GetFixtureList()->GetFriction(), c.friction) << c.wear;
        EXPECT_FLOAT_EQ(vehicle->wheelBody2->GetFixtureList()->GetFriction(), c.friction);
    }
}

// The grip of the ground a wheel already stands on is what drives it: Box2D
// mixes a contact's friction only when the contact begins.
TEST_F(DrivingTest, ABandChangeReachesTheContactsTheWheelsAlreadyHave) {
    // Each value lies in another band than the one before it, starting from the unworn tyre, so
    // every pass needs a real change of friction. Ending on 0 also covers grip coming back.
    for (const float wear : {30.0f, 60.0f, 80.0f, 0.0f}) {
        game->run.tyreWear = wear;
        frames(2);
        // Wheel 1's value serves as the expectation for both wheels, which share one friction for
        // a given wear.
        const float friction = vehicle->wheelBody1->GetFixtureList()->GetFriction();
        for (b2Body* wheel : {vehicle->wheelBody1, vehicle->wheelBody2}) {
            int touching = 0;
            for (b2ContactEdge* e = wheel->GetContactList(); e; e = e->next) {
                // Box2D creates a contact as soon as two bounding boxes overlap; only touching
                // ones carry the vehicle.
                if (!e->contact->IsTouching())
                    continue;
                ++touching;
                // Which fixture of a contact is A and which is B does not depend on which one is
                // the wheel, so the ground's friction is picked by body. Box2D mixes as the square
                // root of the product: at wear 80 the wheel has 0, so the contact must have 0
                // whatever the ground has.
                const float other = e->other == e->contact->GetFixtureA()->GetBody()
                                        ? e->contact->GetFixtureA()->GetFriction()
                                        : e->contact->GetFixtureB()->GetFriction();
                EXPECT_FLOAT_EQ(e->contact->GetFriction(), b2MixFriction(friction, other)) << wear;
            }
            // Without this count the loop would pass even if it had found no contact to compare.
            EXPECT_GT(touching, 0) << "the wheel stands on the ground";
        }
    }
}

// Grounded means something holds wheel 1 up from below while both wheels
// touch something: a wall beside the wheels or a pickup they pass through
// does not.
TEST_F(DrivingTest, GroundIsWhatHoldsWheelOneUpFromBelow) {
    struct Case {
        const char* what;
        b2Vec2 halfSize;
        // From each wheel's centre, in wheel radii (the box's near side
        // overlaps the wheel by 2 cm).
        b2Vec2 side;
        bool sensor;
        bool grounded;
    };
    const Case cases[] = {
        {"floor", {0.5f, 0.2f}, {0, -1}, false, true},
        {"wall", {0.2f, 0.5f}, {-1, 0}, false, false},
        {"wall on the other side", {0.2f, 0.5f}, {1, 0}, false, false},
        {"pickup", {0.3f, 0.3f}, {0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp for the first case. Later cases rebuild the scene,
        // so no box or contact of the previous case is left over.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        // Lift the whole vehicle well clear of the ground.
        for (b2Body* b : {vehicle->chassisBody, vehicle->axleBody1, vehicle->axleBody2,
                          vehicle->wheelBody1, vehicle->wheelBody2}) {
            // All five bodies move by the same offset and keep their angles, so the joints between
            // them stay satisfied and do not pull the vehicle about on the next step.
            b->SetTransform(b->GetPosition() + b2Vec2(0, 8), b->GetAngle());
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
        }
        // A world step is needed for the old ground contacts to end; the assertion after it makes
        // sure that later contacts come from the new boxes.
        frames(1);
        ASSERT_EQ(vehicle->wheelNode1->contactCount, 0);
        for (b2Body* wheel : {vehicle->wheelBody1, vehicle->wheelBody2}) {
            const float r = wheel->GetFixtureList()->GetShape()->m_radius;
            // For the floor the box centre lies r + 0.18 below the wheel's centre, which puts its
            // top face r - 0.02 below it, 2 cm inside the wheel. For the pickup the side is zero,
            // so the box sits on the wheel's centre.
            const b2Vec2 along(c.side.x * (r + c.halfSize.x - 0.02f),
                               c.side.y * (r + c.halfSize.y - 0.02f));
            // A default body definition is static, so the boxes stay where they are put and can
            // hold a wheel up.
            b2BodyDef def;
            def.position = wheel->GetPosition() + along;
            b2Body* box = game->getWorld()->CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(c.halfSize.x, c.halfSize.y);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = c.sensor;
            box->CreateFixture(&fixture);
        }
        frames(1);
        // Sensor and walls raise the contact counts just as the floor does. The count alone
        // therefore cannot decide what is ground, and the cases differ only in the expected
        // grounded.
        ASSERT_GT(vehicle->wheelNode1->contactCount, 0);
        ASSERT_GT(vehicle->wheelNode2->contactCount, 0);
        EXPECT_EQ(vehicle->grounded, c.grounded);
    }
}

TEST_F(DrivingTest, AWholeTurnIsAnnouncedWithZeroThenOne) {
    b2Body* chassis = vehicle->chassisBody;
    chassis->SetTransform(chassis->GetPosition(), 2 * b2_pi + 0.1f);
    // update() is called directly, so no world step alters the angle set by hand, and no frame
    // runs that would move the fading labels on.
    vehicle->update(1.0f / 60);
    vehicle->update(1.0f / 60);
    vehicle->update(1.0f / 60);
    chassis->SetTransform(chassis->GetPosition(), 0.2f);
    vehicle->update(1.0f / 60);
    chassis->SetTransform(chassis->GetPosition(), 2 * b2_pi + 0.2f);
    vehicle->update(1.0f / 60);
    // Two whole turns the other way, which must not raise the best count above 1.
    chassis->SetTransform(chassis->GetPosition(), -4 * b2_pi);
    vehicle->update(1.0f / 60);
    // Each call leaves its announcement on the HUD, fading out.
    std::vector<std::string> announced;
    // The HUD has other children, so the announcements are picked by type and by how their text
    // begins. The list must hold exactly two after all six updates.
    for (engine::Node* child : game->hud->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child);
            label && label->getString().starts_with("Total Spin"))
            announced.push_back(label->getString());
    EXPECT_EQ(announced, (std::vector<std::string>{"Total Spin 0", "Total Spin 1"}));
    EXPECT_EQ(game->hud->spinCount, 1);
    EXPECT_EQ(vehicle->maxSpinTurns, 1);
}

// One kind of pickup and what must be left of it after the chassis has touched it for some frames.
struct ChassisPickupCase {
    const char* name;
    // A plain function pointer, so that pickups of different classes fit in one table; makePickup
    // supplies one for each class.
    BodyNode* (*make)(b2Body*, HelloWorld*);
    /// The meter it refills when the chassis takes it; null: none.
    float RunStatus::*meter;
    const char* sound;
    /// Times it plays while the chassis rests on it.
    std::size_t plays;
    // Whether the pickup still has its body afterwards; a pickup that was taken has lost it.
    bool stays;
};

template <class T>
BodyNode* makePickup(b2Body* body, HelloWorld* game) {
    return T::actionWithBody(body, game);
}

class ChassisPickupTest : public DrivingTest,
                          public ::testing::WithParamInterface<ChassisPickupCase> {};

// A pickup placed on the chassis is found in the chassis' contact list and
// touched through the action system; the meter pickups act once and go, the
// ball stays, and a fruit is not the vehicles' to take.
TEST_P(ChassisPickupTest, TheChassisTakesWhatItTouches) {
    const ChassisPickupCase& c = GetParam();
    // Starting all three meters at 60 shows both effects: the matching one drops by 25 to 35, and
    // the other two must stay at 60.
    game->run.fuelUsed = game->run.waterUsed = game->run.tyreWear = 60;
    b2BodyDef def;
    def.position = vehicle->chassisBody->GetWorldCenter();
    // The test holds its own reference, so body can still be read at the end even if the layer has
    // let the pickup go.
    engine::RefPtr<BodyNode> pickup(c.make(game->getWorld()->CreateBody(&def), game));
    ASSERT_TRUE(pickup);
    game->addBodyNode(pickup.get(), 0);
    game->keepBodyNode(pickup.get());
    // Only sounds after this point count, so anything played while the vehicle settled does not
    // matter.
    const std::size_t soundsBefore = played(c.sound);
    frames(10);
    // A null meter equals none of the three, so for the ball and the fruit every meter is expected
    // to stay at 60.
    for (float RunStatus::*m : {&RunStatus::fuelUsed, &RunStatus::waterUsed, &RunStatus::tyreWear})
        EXPECT_FLOAT_EQ(game->run.*m, m == c.meter ? 35.0f : 60.0f) << c.name;
    EXPECT_EQ(played(c.sound) - soundsBefore, c.plays) << c.sound;
    EXPECT_EQ(pickup->body != nullptr, c.stays);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, ChassisPickupTest,
    ::testing::Values(
        ChassisPickupCase{"Gas", makePickup<Gas>, &RunStatus::fuelUsed, "pickup_star.wav", 1,
                          false},
        ChassisPickupCase{"Tyre", makePickup<Tyre>, &RunStatus::tyreWear, "pickup_star.wav", 1,
                          false},
        ChassisPickupCase{"Water", makePickup<Water>, &RunStatus::waterUsed, "pickup_star.wav", 1,
                          false},
        ChassisPickupCase{"Ball", makePickup<circle>, nullptr, "you_won.wav", 1, true},
        ChassisPickupCase{"Fruit", makePickup<Fruit>, nullptr, "pickup_star.wav", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpringCase {
    const char* name;
    /// Metres the axle is pushed up its travel.
    float translation;
    /// What the spring may then push back with, N, and how fast, m/s.
    float maxForce;
    // Negative, because the spring drives the axle back against its travel.
    float speed;
};

// The Tractor's chassis held still without gravity; each axle in turn pushed
// up its travel and let go for one world step. Its axles are heavy enough
// that the spring cannot stop a compressed one within a step: it pushes with
// all it may.
class SuspensionSpringTest : public GameSceneTest,
                             public ::testing::WithParamInterface<SpringCase> {
  protected:
    // The layer is not put through frames here; the test calls update() and Step() itself. With no
    // gravity and a static chassis, the spring alone moves the axles.
    void SetUp() override {
        GameSceneTest::SetUp();
        layer = makeLayer();
        world = layer->getWorld();
        world->SetGravity(b2Vec2_zero);
        b2BodyDef def;
        // Near the origin, where positions carry the fine digits of the travel.
        def.position.Set(0, 50);
        vehicle = Truck6::actionWithBody(world->CreateBody(&def), layer.get());
        ASSERT_NE(vehicle, nullptr);
        vehicle->chassisBody->SetType(b2_staticBody);
    }
    // The joint's local axis belongs to the chassis, so the chassis turns it into world space.
    // Axle and wheel shift by the same vector, which leaves the joint between them undisturbed
    // while the prismatic joint reads the travel.
    void compress(b2PrismaticJoint* spring, b2Body* axle, b2Body* wheel, float t) {
        const b2Vec2 axis = vehicle->chassisBody->GetWorldVector(spring->GetLocalAxisA());
        // Just past t, so the joint reads back no less than t.
        const b2Vec2 shift = (t > 0 ? t + 1e-5f : 0.0f) * axis;
        axle->SetTransform(axle->GetPosition() + shift, axle->GetAngle());
        wheel->SetTransform(wheel->GetPosition() + shift, wheel->GetAngle());
    }
    engine::RefPtr<HelloWorld> layer;
    b2World* world = nullptr;
    VehicleRig* vehicle = nullptr;
};

TEST_P(SuspensionSpringTest, PushesTheAxleBackWithAForceGrowingWithTheSquareOfTheTravel) {
    const SpringCase& c = GetParam();
    struct Axle {
        b2PrismaticJoint* spring;
        b2Body* axle;
        b2Body* wheel;
    };
    for (const Axle a : {Axle{vehicle->suspension1, vehicle->axleBody1, vehicle->wheelBody1},
                         Axle{vehicle->suspension2, vehicle->axleBody2, vehicle->wheelBody2}}) {
        compress(a.spring, a.axle, a.wheel, c.translation);
        ASSERT_NEAR(a.spring->GetJointTranslation(), c.translation, 1e-4f);
        // update() reads the travel and sets the motor's limit and speed; nothing moves until the
        // step below.
        vehicle->update(1.0f / 60);
        EXPECT_FLOAT_EQ(a.spring->GetMaxMotorForce(), c.maxForce);
        EXPECT_NEAR(a.spring->GetMotorSpeed(), c.speed, 1e-4f);

        world->Step(1.0f / 60, 9, 1);
        // The argument is the inverse of the time step, with which Box2D turns the step's impulse
        // into a force: 62 N over 1/60 s is an impulse of about 1.03 N·s. The sign is flipped
        // because the push goes against the axis.
        const float force = -a.spring->GetMotorForce(60);
        const float speed = a.spring->GetJointSpeed();
        // A motor that reaches its target speed uses less than its limit. Full force together with
        // a speed between zero and the target shows the limit was what held the axle back.
        if (c.translation > 0) {
            EXPECT_NEAR(force, c.maxForce, 0.01f * c.maxForce) << "pushing back with all it may";
            EXPECT_LT(speed, 0) << "the axle moves back down";
            EXPECT_GT(speed, c.speed) << "short of the spring's own speed";
        } else {
            EXPECT_NEAR(force, 0, 1e-3f) << "at rest nothing pushes";
            EXPECT_NEAR(speed, 0, 1e-4f);
        }
        // Back to rest for the other axle.
        compress(a.spring, a.axle, a.wheel, -a.spring->GetJointTranslation());
        a.axle->SetLinearVelocity(b2Vec2_zero);
        a.wheel->SetLinearVelocity(b2Vec2_zero);
    }
}

// The expected values fit 30 + 800·t² for the force and -4·t for the speed: at 0.2 m that is 30 +
// 32 = 62 N and -0.8 m/s, at 0.05 m it is 30 + 2 = 32 N and -0.2 m/s.
INSTANTIATE_TEST_SUITE_P(Travel, SuspensionSpringTest,
                         ::testing::Values(SpringCase{"Full", 0.2f, 62, -0.8f},
                                           SpringCase{"Slight", 0.05f, 32, -0.2f},
                                           SpringCase{"AtRest", 0, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
