#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "vehicles/Truck.h"
#include "vehicles/WheelNode.h"

namespace {

const b2Vec2 kAt{1000.0f, 50.0f};

using Make = VehicleRig* (*)(b2Body*, HelloWorld*);

template <class T>
VehicleRig* make(b2Body* body, HelloWorld* game) {
    return T::actionWithBody(body, game);
}

struct RigCase {
    const char* name;
    Make create;
    const char* wheel1Class;
    const char* wheel2Class;
    int chassisPieces;
    int16_t group;
    float lower1, lower2;
    float radius1, radius2;
    b2Vec2 wheel1At, wheel2At;
    // kg, worked out from the polygons, boxes and circles and their densities:
    // a wrong density or vertex shows here.
    float chassisMass, axleMass, wheel1Mass, wheel2Mass;
};

const RigCase kRigs[] = {
    {"Truck",
     make<Truck>,
     "WheelNode",
     "WheelNode",
     3,
     -10,
     -0.1f,
     0,
     0.4f,
     0.4f,
     {-1.1f, -0.6294229f},
     {2.1f, -0.6294229f},
     3.35f,
     2.4f,
     0.50265f,
     0.50265f},
    {"Truck1",
     make<Truck1>,
     "WheelNode1",
     "WheelNode1",
     2,
     -1,
     0,
     0,
     0.4f,
     0.4f,
     {-0.85f, -0.6294229f},
     {0.85f, -0.6294229f},
     1.8925f,
     3.6f,
     0.90478f,
     0.90478f},
    {"Truck2",
     make<Truck2>,
     "WheelNode2",
     "WheelNode2",
     2,
     -10,
     -0.1f,
     -0.1f,
     0.4f,
     0.4f,
     {-1.1f, -0.6294229f},
     {1.1f, -0.6294229f},
     2.73f,
     1.44f,
     2.51327f,
     2.51327f},
    {"Truck3",
     make<Truck3>,
     "WheelNode3",
     "WheelNode3",
     2,
     -1,
     0,
     0,
     0.35f,
     0.35f,
     {-1.1f, -0.6294229f},
     {1.1f, -0.6294229f},
     3.14868f,
     3.6f,
     0.69272f,
     0.69272f},
    {"Truck4",
     make<Truck4>,
     "WheelNode4",
     "WheelNode4",
     2,
     -1,
     0,
     0,
     0.4f,
     0.4f,
     {-0.95f, -0.7794229f},
     {0.95f, -0.7794229f},
     4.20828f,
     3.6f,
     0.90478f,
     0.90478f},
    {"Truck5",
     make<Truck5>,
     "WheelNode5",
     "WheelNode5",
     2,
     -1,
     0,
     0,
     0.3f,
     0.3f,
     {2.2f, -0.6294229f},
     {-2.25f, -0.6294229f},
     2.9973f,
     3.6f,
     0.50894f,
     0.50894f},
    {"Truck6",
     make<Truck6>,
     "WheelNode7",
     "WheelNode6",
     2,
     -1,
     0,
     0,
     0.7f,
     0.5f,
     {-0.85f, -0.42942286f},
     {0.85f, -0.6294229f},
     2.17352f,
     4.8f,
     2.77088f,
     1.41372f},
};

int fixtureCount(const b2Body* body) {
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++n;
    return n;
}

class VehicleRigTest : public GameSceneTest, public ::testing::WithParamInterface<RigCase> {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        layer = makeLayer();
    }
    VehicleRig* build(const RigCase& c) {
        b2BodyDef def;
        def.position = kAt;
        b2Body* body = layer->getWorld()->CreateBody(&def);
        // The level reader's fixture, which the rig replaces.
        b2CircleShape stray;
        stray.m_radius = 5;
        body->CreateFixture(&stray, 1);
        return c.create(body, layer.get());
    }
    engine::RefPtr<HelloWorld> layer;
};

TEST_P(VehicleRigTest, BuildsItsRigFromItsRow) {
    const RigCase& c = GetParam();
    VehicleRig* v = build(c);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->className(), c.name);
    EXPECT_EQ(v->contactMask, 7);
    EXPECT_EQ(v->chassisBody->GetType(), b2_dynamicBody);
    EXPECT_EQ(fixtureCount(v->chassisBody), c.chassisPieces);
    for (const b2Body* part :
         {v->chassisBody, v->axleBody1, v->axleBody2, v->wheelBody1, v->wheelBody2}) {
        for (const b2Fixture* f = part->GetFixtureList(); f; f = f->GetNext())
            EXPECT_EQ(f->GetFilterData().groupIndex, c.group);
    }
    EXPECT_FLOAT_EQ(v->suspension1->GetLowerLimit(), c.lower1);
    EXPECT_FLOAT_EQ(v->suspension2->GetLowerLimit(), c.lower2);
    EXPECT_FLOAT_EQ(v->suspension1->GetUpperLimit(), 0.2f);
    EXPECT_TRUE(v->suspension1->IsMotorEnabled());
    EXPECT_FLOAT_EQ(v->wheelBody1->GetFixtureList()->GetShape()->m_radius, c.radius1);
    EXPECT_FLOAT_EQ(v->wheelBody2->GetFixtureList()->GetShape()->m_radius, c.radius2);
    EXPECT_FLOAT_EQ(v->wheelBody1->GetFixtureList()->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(v->wheelBody1->GetFixtureList()->GetRestitution(), 0.2f);
    const b2Vec2 w1 = v->wheelBody1->GetPosition() - kAt;
    const b2Vec2 w2 = v->wheelBody2->GetPosition() - kAt;
    EXPECT_NEAR(w1.x, c.wheel1At.x, 1e-4f);
    EXPECT_NEAR(w1.y, c.wheel1At.y, 1e-4f);
    EXPECT_NEAR(w2.x, c.wheel2At.x, 1e-4f);
    EXPECT_NEAR(w2.y, c.wheel2At.y, 1e-4f);
    // Wheel 1 is the driven one.
    EXPECT_TRUE(v->wheelJoint1->IsMotorEnabled());
    EXPECT_FALSE(v->wheelJoint2->IsMotorEnabled());
    EXPECT_FALSE(v->wheelJoint1->IsLimitEnabled());
    ASSERT_TRUE(v->wheelNode1 && v->wheelNode2);
    EXPECT_STREQ(v->wheelNode1->className(), c.wheel1Class);
    EXPECT_STREQ(v->wheelNode2->className(), c.wheel2Class);
    EXPECT_EQ(v->wheelNode1->getLocalZOrder(), 2);
    EXPECT_EQ(v->wheelNode2->getLocalZOrder(), 1);
    EXPECT_EQ(v->wheelNode1->contactMask, 3);
    EXPECT_NE(v->displayFrame(), nullptr);
    EXPECT_NE(v->wheelNode1->displayFrame(), nullptr);
    EXPECT_NE(v->wheelNode2->displayFrame(), nullptr);
    EXPECT_NEAR(v->chassisBody->GetMass(), c.chassisMass, 1e-4f);
    EXPECT_NEAR(v->axleBody1->GetMass(), c.axleMass, 1e-4f);
    EXPECT_NEAR(v->axleBody2->GetMass(), c.axleMass, 1e-4f);
    EXPECT_NEAR(v->wheelBody1->GetMass(), c.wheel1Mass, 1e-4f);
    EXPECT_NEAR(v->wheelBody2->GetMass(), c.wheel2Mass, 1e-4f);
}

TEST_P(VehicleRigTest, PartsNeverCollideWithEachOther) {
    VehicleRig* v = build(GetParam());
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 30; ++i)
        layer->getWorld()->Step(1.0f / 60, 9, 1);
    EXPECT_EQ(v->contactCount, 0);
    EXPECT_EQ(v->wheelNode1->contactCount, 0);
    EXPECT_EQ(v->wheelNode2->contactCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleRigTest, ::testing::ValuesIn(kRigs),
                         [](const auto& info) { return std::string(info.param.name); });

using VehicleRigFacts = VehicleRigTest;

TEST_F(VehicleRigFacts, RaceCarChassisWeighsItsArea) {
    VehicleRig* v = build(kRigs[0]);
    ASSERT_NE(v, nullptr);
    float mass = 0;
    for (const b2Fixture* f = v->chassisBody->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData m;
        f->GetMassData(&m);
        mass += m.mass;
    }
    EXPECT_NEAR(mass, 3.35f, 1e-4f);
    EXPECT_NEAR(v->chassisBody->GetMass(), 3.35f, 1e-4f);
}

TEST_F(VehicleRigFacts, LimoDrivesItsFrontAxle) {
    VehicleRig* v = build(kRigs[5]);
    ASSERT_NE(v, nullptr);
    EXPECT_GT(v->axleBody1->GetWorldCenter().x - kAt.x, 2.3f);
    EXPECT_LT(v->axleBody2->GetWorldCenter().x - kAt.x, 0);
    EXPECT_EQ(v->getSpec().jumpPoint, (b2Vec2{0, 0}));
}

TEST_F(VehicleRigFacts, TractorRearWheelIsLargerAndItsAxleHigher) {
    VehicleRig* v = build(kRigs[6]);
    ASSERT_NE(v, nullptr);
    EXPECT_GT(v->wheelBody1->GetFixtureList()->GetShape()->m_radius,
              v->wheelBody2->GetFixtureList()->GetShape()->m_radius);
    EXPECT_NEAR(v->axleBody1->GetWorldCenter().y - v->axleBody2->GetWorldCenter().y, 0.2f, 1e-5f);
}

TEST_F(VehicleRigFacts, DriveSpeedsAndJumpsPerVehicle) {
    const double factors[] = {15 * M_PI, 10 * M_PI, 10 * M_PI, 10 * M_PI,
                              10 * M_PI, 10 * M_PI, 10 * M_PI};
    const float impulses[] = {80, 80, 80, 100, 120, 100, 120};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(kVehicleSpecs[i].driveSpeedFactor, factors[i]) << i;
        EXPECT_EQ(kVehicleSpecs[i].jumpImpulse, impulses[i]) << i;
    }
}

// Each wheel class shows its own vehicle's picture; a row out of place would
// put one vehicle's wheels on another.
template <class T>
WheelRig* makeWheel(b2Body* body, HelloWorld* game) {
    return T::actionWithBody(body, game);
}

TEST_F(VehicleRigFacts, EachWheelShowsItsPicture) {
    using MakeWheel = WheelRig* (*)(b2Body*, HelloWorld*);
    const struct {
        MakeWheel makeWheel;
        const char* className;
        const char* picture;
    } wheels[] = {
        {makeWheel<WheelNode>, "WheelNode", "Race Car Wheel.png"},
        {makeWheel<WheelNode1>, "WheelNode1", "Car Wheel.png"},
        {makeWheel<WheelNode2>, "WheelNode2", "Jeep Wheel.png"},
        {makeWheel<WheelNode3>, "WheelNode3", "Taxi Wheel.png"},
        {makeWheel<WheelNode4>, "WheelNode4", "Ambulance Wheel.png"},
        {makeWheel<WheelNode5>, "WheelNode5", "Limo Wheel.png"},
        {makeWheel<WheelNode6>, "WheelNode6", "Tractor Wheel2.png"},
        {makeWheel<WheelNode7>, "WheelNode7", "Tractor Wheel1.png"},
    };
    for (const auto& w : wheels) {
        b2BodyDef def;
        engine::RefPtr<WheelRig> wheel(
            w.makeWheel(layer->getWorld()->CreateBody(&def), layer.get()));
        ASSERT_NE(wheel, nullptr) << w.className;
        EXPECT_STREQ(wheel->className(), w.className);
        EXPECT_TRUE(wheel->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(w.picture)))
            << w.className;
    }
}

}  // namespace
