#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "scene/WorldUnits.h"
#include "vehicles/Truck.h"
#include "vehicles/WheelNode.h"

namespace {

// Far from the origin, so a part placed without the body's own position would be off by a wide
// margin. Tests subtract it to get offsets.
const b2Vec2 kAt{1000.0f, 50.0f};

using Make = VehicleRig* (*)(b2Body*, HelloWorld*);

// Gives the factories of the different classes one function type returning the base class, so that
// they fit in a table.
template <class T>
VehicleRig* make(b2Body* body, HelloWorld* game) {
    return T::actionWithBody(body, game);
}

// What one vehicle should come out as; lengths are in metres.
struct RigCase {
    const char* name;
    Make create;
    const char* wheel1Class;
    const char* wheel2Class;
    int chassisPieces;
    // Box2D never lets fixtures that share a negative group collide, whatever their category and
    // mask bits say.
    int16_t group;
    // Lower limits of the two suspension joints; the upper limit checked is 0.2 for all rows.
    float lower1, lower2;
    float radius1, radius2;
    // Wheel centres measured from the body's position.
    b2Vec2 wheel1At, wheel2At;
};

// Tests further down pick rows 5 and 6 by index, so the order matters.
const RigCase kRigs[] = {
    {.name = "Truck",
     .create = make<Truck>,
     .wheel1Class = "WheelNode",
     .wheel2Class = "WheelNode",
     .chassisPieces = 3,
     .group = -10,
     .lower1 = -0.1f,
     .lower2 = 0,
     .radius1 = 0.4f,
     .radius2 = 0.4f,
     .wheel1At = {-1.1f, -0.6294229f},
     .wheel2At = {2.1f, -0.6294229f}},
    {.name = "Truck1",
     .create = make<Truck1>,
     .wheel1Class = "WheelNode1",
     .wheel2Class = "WheelNode1",
     .chassisPieces = 2,
     .group = -1,
     .lower1 = 0,
     .lower2 = 0,
     .radius1 = 0.4f,
     .radius2 = 0.4f,
     .wheel1At = {-0.85f, -0.6294229f},
     .wheel2At = {0.85f, -0.6294229f}},
    {.name = "Truck2",
     .create = make<Truck2>,
     .wheel1Class = "WheelNode2",
     .wheel2Class = "WheelNode2",
     .chassisPieces = 2,
     .group = -10,
     .lower1 = -0.1f,
     .lower2 = -0.1f,
     .radius1 = 0.4f,
     .radius2 = 0.4f,
     .wheel1At = {-1.1f, -0.6294229f},
     .wheel2At = {1.1f, -0.6294229f}},
    {.name = "Truck3",
     .create = make<Truck3>,
     .wheel1Class = "WheelNode3",
     .wheel2Class = "WheelNode3",
     .chassisPieces = 2,
     .group = -1,
     .lower1 = 0,
     .lower2 = 0,
     .radius1 = 0.35f,
     .radius2 = 0.35f,
     .wheel1At = {-1.1f, -0.6294229f},
     .wheel2At = {1.1f, -0.6294229f}},
    {.name = "Truck4",
     .create = make<Truck4>,
     .wheel1Class = "WheelNode4",
     .wheel2Class = "WheelNode4",
     .chassisPieces = 2,
     .group = -1,
     .lower1 = 0,
     .lower2 = 0,
     .radius1 = 0.4f,
     .radius2 = 0.4f,
     .wheel1At = {-0.95f, -0.7794229f},
     .wheel2At = {0.95f, -0.7794229f}},
    {.name = "Truck5",
     .create = make<Truck5>,
     .wheel1Class = "WheelNode5",
     .wheel2Class = "WheelNode5",
     .chassisPieces = 2,
     .group = -1,
     .lower1 = 0,
     .lower2 = 0,
     .radius1 = 0.3f,
     .radius2 = 0.3f,
     .wheel1At = {2.2f, -0.6294229f},
     .wheel2At = {-2.25f, -0.6294229f}},
    {.name = "Truck6",
     .create = make<Truck6>,
     .wheel1Class = "WheelNode7",
     .wheel2Class = "WheelNode6",
     .chassisPieces = 2,
     .group = -1,
     .lower1 = 0,
     .lower2 = 0,
     .radius1 = 0.7f,
     .radius2 = 0.5f,
     .wheel1At = {-0.85f, -0.42942286f},
     .wheel2At = {0.85f, -0.6294229f}},
};

// Walks the list, as Box2D bodies offer no fixture count.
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
    // Returns the rig on a new body at kAt. The definition keeps Box2D's default static type, so
    // the dynamic chassis the tests expect has to come from the factory.
    VehicleRig* build(const RigCase& c) {
        b2BodyDef def;
        def.position = kAt;
        b2Body* body = layer->getWorld()->CreateBody(&def);
        // The level reader's fixture, which the rig replaces.
        b2CircleShape stray;
        // Large enough that it would upset the chassis's mass as well as its fixture count if it
        // stayed.
        stray.m_radius = 5;
        body->CreateFixture(&stray, 1);
        return c.create(body, layer.get());
    }
    // Its world owns the bodies behind the raw pointers that build returns, so it has to outlive
    // their use in a test.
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
    // One part with another group would be enough to let the vehicle collide with itself.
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
    // Near x = 1000 neighbouring floats are about 0.00006 apart, so the subtraction cannot give
    // the offset back much more closely than this tolerance.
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
}

// A body's mass is its density times its area, summed over its pieces: worked
// out here by the shoelace formula and the circle's area, apart from Box2D's
// own sums, so a lost piece, a wrong density or a stray fixture shows.
TEST_P(VehicleRigTest, EachPartWeighsItsAreaTimesItsDensity) {
    VehicleRig* v = build(GetParam());
    ASSERT_NE(v, nullptr);
    const VehicleSpec& spec = v->getSpec();
    double chassis = 0;
    for (int p = 0; p < spec.chassisCount; ++p) {
        const ChassisPolygon& piece = spec.chassis[p];
        // Sums the cross products of neighbouring corners, which gives twice the signed area. A 2
        // by 1 rectangle with a corner at the origin gives 0 + 2 + 2 + 0 = 4, so its area is 2.
        double twiceArea = 0;
        for (int i = 0; i < piece.count; ++i) {
            const b2Vec2 a = piece.vertices[i];
            // The remainder joins the last corner to the first and closes the outline.
            const b2Vec2 b = piece.vertices[(i + 1) % piece.count];
            twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // The absolute value makes the result the same whichever way round the corners are listed.
        chassis += piece.density * std::abs(twiceArea) / 2;
    }
    EXPECT_NEAR(v->chassisBody->GetMass(), chassis, 1e-4);
    // The constants are half sizes, hence the doubling of both.
    const double axle =
        spec.axleDensity * (2 * VehicleRig::kAxleHalfWidth) * (2 * VehicleRig::kAxleHalfHeight);
    EXPECT_NEAR(v->axleBody1->GetMass(), axle, 1e-4);
    EXPECT_NEAR(v->axleBody2->GetMass(), axle, 1e-4);
    // Mass grows with the square of the radius: at one density a 0.7 metre wheel weighs 1.96 times
    // a 0.5 metre one, so swapped radii would show.
    const auto disc = [&](float r) { return spec.wheelDensity * M_PI * r * r; };
    EXPECT_NEAR(v->wheelBody1->GetMass(), disc(spec.wheel1Radius), 1e-4);
    EXPECT_NEAR(v->wheelBody2->GetMass(), disc(spec.wheel2Radius), 1e-4);
}

// Each wheel's circle fills its picture but for a two-pixel rim on every side,
// so a radius changed without the picture (or the other way round) shows.
TEST_P(VehicleRigTest, WheelCirclesMatchTheirPictures) {
    VehicleRig* v = build(GetParam());
    ASSERT_NE(v, nullptr);
    const struct {
        const b2Body* body;
        const WheelRig* node;
    } wheels[] = {{v->wheelBody1, v->wheelNode1}, {v->wheelBody2, v->wheelNode2}};
    for (const auto& w : wheels) {
        const float radius = w.body->GetFixtureList()->GetShape()->m_radius;
        const engine::Size picture = w.node->getContentSize();
        // At 40 pixels to the metre a radius of 0.4 gives 32 pixels across, plus 2 on either side:
        // 36.
        EXPECT_NEAR(picture.width, 2 * radius * kPixelsPerMetre + 4, 1e-3f);
        EXPECT_NEAR(picture.height, 2 * radius * kPixelsPerMetre + 4, 1e-3f);
    }
}

TEST_P(VehicleRigTest, PartsNeverCollideWithEachOther) {
    VehicleRig* v = build(GetParam());
    ASSERT_NE(v, nullptr);
    // Half a second of physics, stepped on the world directly so that the layer's own update does
    // not run. The joints get time to move the parts against each other.
    for (int i = 0; i < 30; ++i)
        layer->getWorld()->Step(1.0f / 60, 9, 1);
    EXPECT_EQ(v->contactCount, 0);
    EXPECT_EQ(v->wheelNode1->contactCount, 0);
    EXPECT_EQ(v->wheelNode2->contactCount, 0);
}

// Names the tests after the vehicles, so a failure tells which row it came from.
INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleRigTest, ::testing::ValuesIn(kRigs),
                         [](const auto& info) { return std::string(info.param.name); });

using VehicleRigFacts = VehicleRigTest;

// GoogleTest does not allow TEST_F and TEST_P in one suite, so the alias gives these tests a suite
// name of their own. They have no parameter: GetParam must not be called here, and rows are picked
// by index.
TEST_F(VehicleRigFacts, LimoDrivesItsFrontAxle) {
    // In this row wheel 1, the one with the motor, is in front at x = 2.2 and wheel 2 behind at
    // -2.25, the other way round from the other rows.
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
    // The 0.2 is the difference of the two radii: wheel centres at -0.4294 and -0.6294 less radii
    // of 0.7 and 0.5 both give -1.1294, so the wheels stand on level ground. Heights near 50 are
    // finer-grained floats than x near 1000, which allows the tighter tolerance.
    EXPECT_NEAR(v->axleBody1->GetWorldCenter().y - v->axleBody2->GetWorldCenter().y, 0.2f, 1e-5f);
}

TEST_F(VehicleRigFacts, DriveSpeedsAndJumpsPerVehicle) {
    const double factors[] = {15 * M_PI, 10 * M_PI, 10 * M_PI, 10 * M_PI,
                              10 * M_PI, 10 * M_PI, 10 * M_PI};
    const float impulses[] = {80, 80, 80, 100, 120, 100, 120};
    ASSERT_EQ(std::size(factors), std::size(kVehicleSpecs)) << "a vehicle without its figures here";
    for (std::size_t i = 0; i < std::size(kVehicleSpecs); ++i) {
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

// Makes the wheels on their own, without a vehicle, so a wrong picture points to the wheel class
// itself.
TEST_F(VehicleRigFacts, EachWheelShowsItsPicture) {
    using MakeWheel = WheelRig* (*)(b2Body*, HelloWorld*);
    // The last two go crosswise: WheelNode7 shows Wheel1 and WheelNode6 shows Wheel2, matching
    // Truck6, whose first wheel is a WheelNode7.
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
        // A default body, static and at the origin, will do, since just the class name and the
        // picture are looked at.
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
