// The "physics" attribute: fixture material, sensor flag, fixed rotation and
// the body type rule.

#include <gtest/gtest.h>

#include "SVGTestSupport.h"
#include "engine/base/Log.h"

namespace {

// A null message means that the element must be read without logging anything, not merely that the
// log is unchecked.
struct PhysicsCase {
    const char* physics;
    b2BodyType type;
    float friction, restitution, density;
    bool sensor = false;
    bool fixedRotation = false;
    const char* message = nullptr;
};

void PrintTo(const PhysicsCase& c, std::ostream* os) {
    *os << '"' << c.physics << '"';
}

class SVGPhysics : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(SVGPhysics, SetsFixtureAndBody) {
    const PhysicsCase& c = GetParam();
    engine::LogCapture log;
    const auto level = readPhysicsLayer(std::string(R"(<rect width="40" height="40" physics=")") +
                                        c.physics + R"("/>)");
    ASSERT_EQ(level->bodies().size(), 1u);
    b2Body* body = level->bodies()[0];
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(body->GetType(), c.type);
    EXPECT_FLOAT_EQ(f->GetFriction(), c.friction);
    EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
    EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
    EXPECT_EQ(f->IsSensor(), c.sensor);
    EXPECT_EQ(body->IsFixedRotation(), c.fixedRotation);
    // front() on an empty list would be undefined, but GoogleTest evaluates the streamed text only
    // when the check fails, and then there is a line to show.
    if (c.message)
        EXPECT_TRUE(log.contains(c.message));
    else
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

constexpr b2BodyType S = b2_staticBody, K = b2_kinematicBody, D = b2_dynamicBody;

// A density above 0 makes the body dynamic, even against type=static; only type=kinematic holds
// out against it. Without density the type key decides, and an unknown type leaves the body
// static. Keys are matched exactly, including case and spaces. The last valid value wins, and one
// out of range keeps what was there: density=2,density=1e39 stays at 2. Unreadable text such as
// "abc" counts as 0 and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SVGPhysics,
    ::testing::Values(
        PhysicsCase{"", S, 1.0f, 0, 0}, PhysicsCase{"density=1", D, 1.0f, 0, 1},
        PhysicsCase{"type=kinematic,density=1", K, 1.0f, 0, 1},
        PhysicsCase{"type=static,density=1", D, 1.0f, 0, 1},
        PhysicsCase{"type=dynamic", D, 1.0f, 0, 0}, PhysicsCase{"type=bouncy", S, 1.0f, 0, 0},
        PhysicsCase{"Type=dynamic", S, 1.0f, 0, 0},
        // The space makes the second key " friction", which matches nothing.
        PhysicsCase{"density=1, friction=0.5", D, 1.0f, 0, 1},
        PhysicsCase{"friction=0.5,friction=0.25", S, 0.25f, 0, 0},
        PhysicsCase{"restitution=0.7", S, 1.0f, 0.7f, 0}, PhysicsCase{"density=abc", S, 1.0f, 0, 0},
        PhysicsCase{"density", S, 1.0f, 0, 0}, PhysicsCase{"isSensor=1", S, 1.0f, 0, 0, true},
        PhysicsCase{"isSensor=0", S, 1.0f, 0, 0, false},
        PhysicsCase{"isSensor=yes", S, 1.0f, 0, 0, false},
        PhysicsCase{"fixedRotation=1,density=2", D, 1.0f, 0, 2, false, true},
        PhysicsCase{"density=-1", S, 1.0f, 0, 0, false, false,
                    "physics density=-1 is out of range; keeping 0"},
        PhysicsCase{"friction=nan", S, 1.0f, 0, 0, false, false,
                    "physics friction=nan is out of range"},
        PhysicsCase{"density=2,density=1e39", D, 1.0f, 0, 2, false, false,
                    "physics density=1e39 is out of range; keeping 2"}));

TEST(SVGPhysics, DynamicBodyWithoutDensityWeighsOneKilogramAndFalls) {
    const auto level = readPhysicsLayer(R"(<rect width="40" height="40" physics="type=dynamic"/>)");
    b2Body* body = level->bodies()[0];
    // Box2D gives a dynamic body whose fixtures add no mass 1 kg, so that forces can still move
    // it.
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
    const float y0 = body->GetPosition().y;
    for (int i = 0; i < 60; ++i)
        level->world->Step(1.0f / 60, 9, 1);
    // Box2D updates the velocity before the position, so 60 steps fall slightly further than the
    // exact 5 m: 10 / 3600 * (60 * 61 / 2) is about 5.08. The tolerance covers that.
    EXPECT_NEAR(body->GetPosition().y, y0 - 5, 0.2);  // half of g·t² after one second
}

TEST(SVGPhysics, EveryEdgeOfAPathGetsTheSameValues) {
    const auto level = readPhysicsLayer(
        R"(<path d="M 0,0 L 10,0 L 20,0 Z" physics="isSensor=1,friction=0.5,density=1"/>)");
    b2Body* body = level->bodies()[0];
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    const auto fixtures = ReadLevel::fixtures(body);
    // Z adds the third edge, from 20 back to 0, and it must carry the same values as the two drawn
    // ones.
    ASSERT_EQ(fixtures.size(), 3u);
    for (const b2Fixture* f : fixtures) {
        EXPECT_TRUE(f->IsSensor());
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
        // These are Box2D's default filter values, with which a fixture collides with every other
        // fixture left at the defaults.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(f->GetFilterData().groupIndex, 0);
    }
}

TEST(SVGPhysics, MassComesFromTheDensityOfEveryFixture) {
    // 40 x 40 pixels is one square metre; the arc is a circle of radius 0.5 m.
    const auto level = readPhysicsLayer(
        R"(<rect width="40" height="40" physics="density=2"/>)"
        R"(<path sodipodi:type="arc" sodipodi:rx="20" sodipodi:ry="20" physics="density=4"/>)");
    EXPECT_FLOAT_EQ(level->bodies()[0]->GetMass(), 2.0f);
    // The area is pi * 0.5 * 0.5, so the mass is about 3.14 kg. Both elements are in one document,
    // which shows that the density of the first does not carry over to the second.
    EXPECT_NEAR(level->bodies()[1]->GetMass(), 4 * b2_pi * 0.25f, 1e-4);
}

// A long path: Box2D would recompute the body's mass for each edge made with a
// density, 20,000 times over 20,000 edges.
struct LongPathCase {
    const char* physics;
    b2BodyType type;
    float density;
    float mass;
    bool fixedRotation = false;
};

void PrintTo(const LongPathCase& c, std::ostream* os) {
    *os << '"' << c.physics << '"';
}

class SVGLongPath : public ::testing::TestWithParam<LongPathCase> {};

TEST_P(SVGLongPath, EveryEdgeGetsTheElementsValuesAndTheBodyOneType) {
    const LongPathCase& c = GetParam();
    constexpr int kEdges = 20000;
    // The points zigzag between y = 0 and y = 1, each more than a pixel from the last. No edge is
    // short enough to merge, so the fixture count must be exactly 20,000.
    std::string d = "M 0,0";
    for (int i = 1; i <= kEdges; ++i)
        d += " L " + std::to_string(i) + "," + std::to_string(i % 2);
    const auto level =
        readPhysicsLayer(R"(<path d=")" + d + R"(" physics=")" + c.physics + R"("/>)");
    b2Body* body = level->bodies()[0];
    EXPECT_EQ(body->GetType(), c.type);
    EXPECT_EQ(body->IsFixedRotation(), c.fixedRotation);
    EXPECT_FLOAT_EQ(body->GetMass(), c.mass);  // edges have no area: a dynamic path weighs 1 kg
    int edges = 0;
    // ASSERT ends the test at the first wrong edge, where EXPECT could report 20,000 failures.
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++edges)
        ASSERT_FLOAT_EQ(f->GetDensity(), c.density);
    EXPECT_EQ(edges, kEdges);
}

// Static and kinematic bodies have mass 0 in Box2D whatever their density. The dynamic ones weigh
// 1 kg for density 1 and 2 alike.
INSTANTIATE_TEST_SUITE_P(
    Physics, SVGLongPath,
    ::testing::Values(LongPathCase{"", S, 0, 0}, LongPathCase{"density=1", D, 1, 1},
                      LongPathCase{"type=kinematic,density=1", K, 1, 0},
                      LongPathCase{"fixedRotation=1,density=2", D, 2, 1, true}));

// The type rule applies to defaults as well: a default density of 0.5 makes a rectangle without
// any physics attribute dynamic.
TEST(SVGPhysics, DefaultsComeFromTheSettings) {
    SVGParserSettings settings;
    settings.defaultFriction = 0.3f;
    settings.defaultRestitution = 0.2f;
    settings.defaultDensity = 0.5f;
    const auto level = readPhysicsLayer(R"(<rect width="40" height="40"/>)", settings);
    const b2Fixture* f = level->bodies()[0]->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.2f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.5f);
    EXPECT_EQ(level->bodies()[0]->GetType(), b2_dynamicBody);
}

TEST(SVGPhysics, BodyWithoutFixtureStillTakesItsType) {
    // A width of 0 leaves no fixture to carry values, so the type has to be set on the body itself
    // and not as a side effect of making a fixture.
    const auto level =
        readPhysicsLayer(R"(<rect width="0" height="40" physics="type=kinematic"/>)");
    EXPECT_EQ(level->bodies()[0]->GetFixtureList(), nullptr);
    EXPECT_EQ(level->bodies()[0]->GetType(), b2_kinematicBody);
}

TEST(SVGPhysics, DynamicBodiesFallOntoStaticOnes) {
    // The ground's top is at (480 - 400) / 40 = 2 m. The box starts with its top at 7 m and the
    // ball with its centre at 9.5 m, both within the ground's 10 m width.
    const auto level = readPhysicsLayer(
        R"(<rect x="0" y="400" width="400" height="40"/>)"
        R"(<rect x="100" y="200" width="40" height="40" physics="density=1"/>)"
        R"(<path sodipodi:type="arc" sodipodi:cx="300" sodipodi:cy="100" sodipodi:rx="20" sodipodi:ry="20" physics="density=1,restitution=0.2"/>)");
    // 600 steps are ten seconds, enough for both to land and for the ball's small bounces to die
    // out.
    for (int i = 0; i < 600; ++i)
        level->world->Step(1.0f / 60, 9, 1);
    const auto bodies = level->bodies();
    // Resting on the ground's top face (y = 2 m): box centre 0.5 m above, ball centre 0.5 m.
    EXPECT_NEAR(bodies[1]->GetWorldCenter().y, 2.5, 0.05);
    // The world centre is compared because a rectangle's body origin is its corner, not its
    // middle. For the ball the two are the same point.
    EXPECT_NEAR(bodies[2]->GetWorldCenter().y, 2.5, 0.05);
}

}  // namespace
