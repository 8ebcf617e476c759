// The shape library: reading shape plists by their own ptm_ratio, the
// messages for bad files, long and hostile outlines, and adding fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "level/GB2ShapeCache-x.h"
#include "level/PolygonSplit.h"

using engine::Value;
using engine::ValueArray;
using engine::ValueDict;

namespace {

std::string fixture(const char* name) {
    return std::string(VELKARO_FIXTURES_DIR "/shapes/") + name;
}

// std::get throws if the fixture holds a circle, so a wrong shape type fails the test instead of
// yielding nonsense points.
std::vector<b2Vec2> vertices(const GB2ShapeCache::FixtureDef& f) {
    const auto& poly = std::get<b2PolygonShape>(f.shape);
    return {poly.m_vertices, poly.m_vertices + poly.m_count};
}

double area(const GB2ShapeCache::FixtureDef& f) {
    return polygonArea(vertices(f));
}

// The cache is one shared object for the whole process, so it is emptied before and after each
// test; otherwise shapes and the ratio of one test would show up in the next.
class ShapeCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { cache().reset(); }
    void TearDown() override { cache().reset(); }
    static GB2ShapeCache& cache() { return *GB2ShapeCache::sharedGB2ShapeCache(); }
    // Reports an unknown name but still returns a usable, empty definition, because the tests bind
    // the result to a reference. Callers that index fixtures assert the size first.
    static const GB2ShapeCache::BodyDef& shape(const char* name) {
        const GB2ShapeCache::BodyDef* def = cache().bodyDefForShape(name);
        EXPECT_NE(def, nullptr) << name;
        static const GB2ShapeCache::BodyDef none;
        return def ? *def : none;
    }
};

TEST_F(ShapeCacheTest, EachOutlineOfAPolygonFixtureIsAFixtureWithItsMaterial) {
    cache().addShapesWithFile(fixture("ratio32.plist"));
    EXPECT_FLOAT_EQ(cache().getPtmRatio(), 32);
    const auto& box = shape("box");
    ASSERT_EQ(box.fixtures.size(), 3u);
    // Material, filter and callback value are given once for the fixture in the file, and each
    // piece made from it must carry the same copy.
    for (const auto& f : box.fixtures) {
        EXPECT_FLOAT_EQ(f.fixture.friction, 0.5f);
        EXPECT_FLOAT_EQ(f.fixture.density, 2);
        EXPECT_FLOAT_EQ(f.fixture.restitution, 0.1f);
        EXPECT_FALSE(f.fixture.isSensor);
        EXPECT_EQ(f.fixture.filter.categoryBits, 2);
        EXPECT_EQ(f.fixture.filter.maskBits, 4);
        EXPECT_EQ(f.fixture.filter.groupIndex, -3);
        EXPECT_EQ(f.callbackData, 7);
    }
    // {64,32} at 32 pixels per metre, and the areas in file order: 2·1/2, 1, 1/2.
    const auto tri = vertices(box.fixtures[0]);
    // Searched for rather than read at a fixed index, since Box2D orders the vertices itself when
    // it builds the polygon.
    EXPECT_NE(std::find(tri.begin(), tri.end(), b2Vec2(2, 1)), tri.end());
    EXPECT_NEAR(area(box.fixtures[0]), 1.0, 1e-6);
    EXPECT_NEAR(area(box.fixtures[1]), 1.0, 1e-6);
    EXPECT_NEAR(area(box.fixtures[2]), 0.5, 1e-6);
    EXPECT_EQ(cache().anchorPointForShape("box"), engine::Vec2(0.25f, 0.75f));
}

TEST_F(ShapeCacheTest, CircleAndAnUnknownFixtureType) {
    engine::LogCapture log;
    cache().addShapesWithFile(fixture("ratio40.plist"));
    EXPECT_EQ(log.count("Error: GB2ShapeCache: a fixture of ball: Unknown fixtureType"), 1u);
    const auto& ball = shape("ball");
    ASSERT_EQ(ball.fixtures.size(), 2u);  // the circle and the polygon after the unknown one
    const auto& circle = std::get<b2CircleShape>(ball.fixtures[0].shape);
    // At this file's 40 pixels per metre, a radius of 0.5 m is 20 pixels, and the centre's 0.25 m
    // is 10.
    EXPECT_FLOAT_EQ(circle.m_radius, 0.5f);
    EXPECT_EQ(circle.m_p, b2Vec2(0, 0.25f));
    EXPECT_TRUE(ball.fixtures[0].fixture.isSensor);
    EXPECT_EQ(ball.fixtures[0].callbackData, 0);  // no "userdataCbValue"
    EXPECT_TRUE(std::holds_alternative<b2PolygonShape>(ball.fixtures[1].shape));
}

TEST_F(ShapeCacheTest, TheFileReadLastWins) {
    cache().addShapesWithFile(fixture("ratio32.plist"));
    cache().addShapesWithFile(fixture("ratio40.plist"));
    EXPECT_FLOAT_EQ(cache().getPtmRatio(), 40);
    // "shared" is in both files. The later definition replaces the earlier one rather than adding
    // to it, which the repeated read below confirms: still 2 fixtures, not 4.
    EXPECT_EQ(shape("shared").fixtures.size(), 2u);
    EXPECT_EQ(shape("box").fixtures.size(), 3u);  // only in the first file: kept
    cache().addShapesWithFile(fixture("ratio40.plist"));
    EXPECT_EQ(shape("shared").fixtures.size(), 2u);
    // 32 / 40 = 0.8 m a side, hence 0.64 square metres; with the first file's ratio of 32 it would
    // be 1.
    EXPECT_NEAR(area(shape("shared").fixtures[0]), 0.64, 1e-6);  // 32 px square at 40
}

// The first two files yield no shapes. An unsupported format is reported too, but its shapes are
// still loaded, as the last column says.
TEST_F(ShapeCacheTest, BadFilesAreReported) {
    struct Case {
        const char* file;
        const char* message;
        bool loads;
    };
    const Case cases[] = {
        {"no-such-shapes.plist", "no-such-shapes.plist: Shape-file not found", false},
        {"empty.plist", ": plist file empty or not existing", false},
        {"format2.plist", ": Format not supported", true},
    };
    // Bad files are errors in the log, not faults in the code: no soft assertion.
    for (const Case& c : cases) {
        cache().reset();
        engine::LogCapture log;
        // The counter runs on across tests, so only its change during this load is meaningful.
        const std::uint64_t softAssertsBefore = engine::softAssertFailures();
        // The missing file goes in by its bare name, which its expected message starts with; the
        // others need the full path, so their messages are matched from the colon on.
        cache().addShapesWithFile(c.file[0] == 'n' ? c.file : fixture(c.file));
        const auto line = std::find_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
            return l.find(c.message) != std::string::npos;
        });
        // Has to stop the test, because the next line dereferences the iterator.
        ASSERT_NE(line, log.lines().end()) << c.file;
        EXPECT_EQ(line->rfind("Error: GB2ShapeCache: ", 0), 0u) << *line;
        EXPECT_EQ(engine::softAssertFailures(), softAssertsBefore) << c.file;
        EXPECT_EQ(cache().bodyDefForShape("ball") != nullptr, c.loads) << c.file;
    }
}

TEST_F(ShapeCacheTest, LongOutlinesAreCutIntoConvexPiecesOfTheSameArea) {
    engine::LogCapture log;
    cache().addShapesWithFile(fixture("outlines.plist"));
    // A regular polygon of n corners on a circle of radius 1 has the area n/2·sin(2π/n), which is
    // 3 for the dodecagon. The U is a 90 by 60 rectangle less a 30 by 40 notch, in pixels: 4200 /
    // 1600 = 2.625, with 1600 = 40² pixels per square metre.
    const struct {
        const char* name;
        double area;  // square metres
    } cases[] = {
        {"dodecagon", 12 * 0.5 * 1.0 * std::sin(2 * M_PI / 12)},
        {"icosagon", 20 * 0.5 * 1.0 * std::sin(2 * M_PI / 20)},
        {"ushape", (90.0 * 60 - 30.0 * 40) / 1600},
    };
    for (const auto& c : cases) {
        const auto& def = shape(c.name);
        ASSERT_GE(def.fixtures.size(), 2u) << c.name;
        double total = 0;
        for (const auto& f : def.fixtures) {
            // Box2D allows at most 8 vertices in a polygon, which is why longer outlines have to
            // be cut at all. The summed area then shows that the cut neither lost nor doubled a
            // part.
            EXPECT_LE(vertices(f).size(), 8u) << c.name;
            total += area(f);
        }
        EXPECT_NEAR(total, c.area, 1e-5) << c.name;
    }
    // Of "refused" only the square is usable.
    EXPECT_EQ(shape("refused").fixtures.size(), 1u);
    // Each bad outline is reported by its index, counted from 0, and skipped on its own; the
    // others of the same fixture are still read.
    EXPECT_TRUE(log.contains("polygon 0 of refused has 2 points (3 to 20 allowed)"));
    EXPECT_TRUE(log.contains("polygon 1 of refused has 21 points"));
    EXPECT_TRUE(log.contains("polygon 2 of refused is not a simple outline with area"));
    EXPECT_TRUE(log.contains("polygon 3 of refused is not a simple outline with area"));
}

TEST_F(ShapeCacheTest, FixturesGoOntoABodyInFileOrder) {
    // Its fixture of an unknown type is reported and left out.
    cache().addShapesWithFile(fixture("ratio40.plist"));
    b2World world({0, -10});
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(3, 4);
    b2Body* body = world.CreateBody(&bd);
    cache().addFixturesToBody(body, "ball");
    std::vector<b2Shape::Type> types;
    // Box2D puts new fixtures at the head of the body's list, so inserting each type at the front
    // brings back the order in which they were added.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        types.insert(types.begin(), f->GetType());
    EXPECT_EQ(types, (std::vector<b2Shape::Type>{b2Shape::e_circle, b2Shape::e_polygon}));
    // Adding fixtures must leave the body's own type and position as the caller set them.
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(3, 4));
    // The second in the list is the one added first, the circle, and its sensor flag has to
    // survive the trip onto the body.
    EXPECT_TRUE(body->GetFixtureList()->GetNext()->IsSensor());
}

TEST_F(ShapeCacheTest, UnknownNamesAddNothing) {
    engine::LogCapture log;
    b2World world({0, -10});
    b2BodyDef bd;
    b2Body* body = world.CreateBody(&bd);
    cache().addFixturesToBody(body, "Ramp9-a");
    // A null body is accepted along with an unknown name; the name is still looked up and
    // reported, which makes this the second of the three messages counted below.
    cache().addFixturesToBody(nullptr, "Ramp9-a");
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(cache().anchorPointForShape("Ramp9-a"), engine::Vec2(0, 0));
    EXPECT_EQ(log.count("no shape named Ramp9-a"), 3u);
}

// A shape file held in memory: one body "b" with one fixture.
Value oneFixtureFile(ValueDict fixture, double ptm = 40) {
    ValueDict body{{"anchorpoint", "{0,0}"}, {"fixtures", ValueArray{Value(std::move(fixture))}}};
    // The ratio is a parameter so that a test can pass an unusable one; with the default of 40, an
    // outline of 40 pixels a side is one metre.
    return ValueDict{{"metadata", ValueDict{{"format", 1}, {"ptm_ratio", ptm}}},
                     {"bodies", ValueDict{{"b", body}}}};
}

// Holds every key the reader insists on, so a test can erase or spoil a single one and know that
// it caused the refusal.
ValueDict polygonFixture(ValueArray outline, double density = 1) {
    return {{"filter_categoryBits", 1},
            {"filter_maskBits", 65535},
            {"filter_groupIndex", 0},
            {"friction", 0.5},
            {"density", density},
            {"restitution", 0.0},
            {"isSensor", 0},
            {"fixture_type", "POLYGON"},
            {"polygons", ValueArray{Value(std::move(outline))}}};
}

// Starts from the polygon's common keys, then drops the outlines and switches the type, so both
// kinds stay in step when a common key changes.
ValueDict circleFixture(const char* position, double radius, double density = 1) {
    ValueDict f = polygonFixture({}, density);
    f.erase("polygons");
    f["fixture_type"] = "CIRCLE";
    f["circle"] = ValueDict{{"radius", radius}, {"position", position}};
    return f;
}

// One metre a side at the default ratio: a plain valid outline, so any refusal comes from what the
// test changed.
const ValueArray kSquare{"{0,0}", "{40,0}", "{40,40}", "{0,40}"};

// The keys are removed one at a time. The body itself is still registered, only without fixtures,
// and the message names the missing key.
TEST_F(ShapeCacheTest, MissingRequiredKeysLeaveTheFixtureOut) {
    for (const char* key :
         {"filter_categoryBits", "filter_maskBits", "filter_groupIndex", "friction", "density",
          "restitution", "isSensor", "fixture_type", "polygons"}) {
        cache().reset();
        ValueDict f = polygonFixture(kSquare);
        f.erase(key);
        engine::LogCapture log;
        cache().addShapesWithDictionary(oneFixtureFile(f), "memory");
        EXPECT_TRUE(shape("b").fixtures.empty()) << key;
        EXPECT_TRUE(log.contains(std::string("lacks \"") + key + "\"")) << key;
    }
}

TEST_F(ShapeCacheTest, UnusableValuesNeverReachBox2D) {
    struct Case {
        const char* name;
        Value file;
        const char* message;
    };
    // The far cases sit at 40000 / 40 = 1000 m from the origin. There the circle's radius is 0.01
    // / 40 = 0.00025 m, whose square vanishes beside the squared distance of 1000000 in single
    // precision, so no usable inertia about the centre is left. With a ratio of 1e-30 the square
    // would be 4e31 m wide, and its area would overflow a float.
    const Case cases[] = {
        {"no ptm_ratio", oneFixtureFile(polygonFixture(kSquare), 0), "no positive \"ptm_ratio\""},
        {"tiny ptm_ratio", oneFixtureFile(polygonFixture(kSquare), 1e-30), "left out"},
        {"negative density", oneFixtureFile(polygonFixture(kSquare, -1)), "out of range"},
        {"zero radius", oneFixtureFile(circleFixture("{0,0}", 0)), "no usable radius"},
        {"far tiny circle", oneFixtureFile(circleFixture("{40000,0}", 0.01)),
         "too small for its distance from the body origin"},
        {"far thin sliver",
         oneFixtureFile(polygonFixture({"{40000,0}", "{40001,0}", "{40001,0.3}"})), "left out"},
    };
    for (const Case& c : cases) {
        cache().reset();
        engine::LogCapture log;
        cache().addShapesWithDictionary(c.file, "memory");
        const GB2ShapeCache::BodyDef* def = cache().bodyDefForShape("b");
        // Either outcome will do: the whole shape is missing, or it is there without fixtures.
        EXPECT_TRUE(!def || def->fixtures.empty()) << c.name;
        EXPECT_TRUE(log.contains(c.message)) << c.name;
    }
}

// The same circle as in the refused case, but without density it adds no mass, so no inertia has
// to be worked out from its tiny radius.
TEST_F(ShapeCacheTest, FarTinyCircleWithoutDensityIsKept) {
    cache().addShapesWithDictionary(oneFixtureFile(circleFixture("{40000,0}", 0.01, 0)), "memory");
    EXPECT_EQ(shape("b").fixtures.size(), 1u);
}

TEST_F(ShapeCacheTest, TheGamesRampsLoadCleanly) {
    // The ramps come from the game's own assets; the bare file name used below is found through
    // this root and search path.
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    engine::FileUtils::getInstance().setSearchPaths({"hd"});
    engine::LogCapture log;
    cache().addShapesWithFile("Ramp.plist");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    b2World world({0, -10});
    // Twelve names, Ramp1-a to Ramp6-b. The bodies are dynamic so that Box2D works out mass and
    // inertia from the fixtures, which it skips for static ones.
    for (int ramp = 1; ramp <= 6; ++ramp) {
        for (const char* half : {"-a", "-b"}) {
            const std::string name = "Ramp" + std::to_string(ramp) + half;
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            b2Body* body = world.CreateBody(&bd);
            cache().addFixturesToBody(body, name);
            EXPECT_NE(body->GetFixtureList(), nullptr) << name;
        }
    }
}

}  // namespace
