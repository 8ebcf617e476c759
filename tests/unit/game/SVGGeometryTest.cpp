// Element geometry: path data to edges, curves, rectangles, Inkscape arcs and
// the transform attribute.

#include <gtest/gtest.h>

#include <cmath>

#include "SVGTestSupport.h"
#include "engine/base/Log.h"

namespace {

// Document y grows downwards and Box2D's grows upwards, so a point drawn below the start has a
// negative y here: 100,50 in pixels is (2.5, -1.25) at 40 pixels per metre.
struct Edge {
    b2Vec2 a, b;  // metres, relative to the body
};

// The messages are substrings that must appear in the log. A case that lists none containing
// "merged" also demands that no edge was merged.
struct PathCase {
    const char* name;
    const char* d;
    std::vector<Edge> edges;
    std::vector<const char*> messages;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class SVGPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SVGPath, MakesTheseEdges) {
    const PathCase& c = GetParam();
    // The capture has to exist before the level is read, because the parser logs while it reads.
    engine::LogCapture log;
    const auto level = readPhysicsLayer(std::string(R"(<path d=")") + c.d + R"("/>)");
    // The body is expected even when the path yields no edge, as with empty data.
    ASSERT_EQ(level->bodies().size(), 1u);
    b2Body* body = level->bodies()[0];
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 12);  // H / 40
    const auto fixtures = ReadLevel::fixtures(body);
    // Stops the test on a wrong count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(fixtures.size(), c.edges.size());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const b2EdgeShape& e = ReadLevel::edge(fixtures[i]);
        EXPECT_NEAR(e.m_vertex1.x, c.edges[i].a.x, 1e-5) << "edge " << i;
        EXPECT_NEAR(e.m_vertex1.y, c.edges[i].a.y, 1e-5) << "edge " << i;
        EXPECT_NEAR(e.m_vertex2.x, c.edges[i].b.x, 1e-5) << "edge " << i;
        EXPECT_NEAR(e.m_vertex2.y, c.edges[i].b.y, 1e-5) << "edge " << i;
    }
    bool expectsMerge = false;
    for (const char* m : c.messages) {
        EXPECT_TRUE(log.contains(m)) << m;
        expectsMerge = expectsMerge || std::string(m).find("merged") != std::string::npos;
    }
    if (!expectsMerge) {
        EXPECT_FALSE(log.contains("merged"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Data, SVGPath,
    ::testing::Values(
        PathCase{"ClosedTriangle",
                 "M 0,0 L 100,0 L 100,50 Z",
                 {{{0, 0}, {2.5, 0}}, {{2.5, 0}, {2.5, -1.25}}, {{2.5, -1.25}, {0, 0}}},
                 {}},
        PathCase{
            "RepeatedLine", "M 0,0 L 10,0 20,0", {{{0, 0}, {0.25, 0}}, {{0.25, 0}, {0.5, 0}}}, {}},
        PathCase{"RepeatedMoveIsAMove", "M 0,0 10,10 L 20,20", {{{0.25, -0.25}, {0.5, -0.5}}}, {}},
        PathCase{"RelativeCommandsRefused",
                 "m 0,0 l 10,0",
                 {},
                 {"SVGParser: command 'm' not supported yet",
                  "SVGParser: command 'l' not supported yet"}},
        PathCase{"RelativeCurveRefused",
                 "M 0,0 c 1,1 2,2 3,3 L 10,0",
                 {{{0, 0}, {0.25, 0}}},
                 {"SVGParser: command 'c' not supported yet"}},
        // The comma and space become two commas: 0, "", then a move read up to "L".
        PathCase{"SpaceAfterCommaQuirk", "M 0, 0 L 10,0", {}, {}},
        PathCase{"NumbersAfterCloseAreSkipped",
                 "M 0,0 L 10,0 Z 5,5 L 20,0",
                 {{{0, 0}, {0.25, 0}}, {{0.25, 0}, {0, 0}}, {{0, 0}, {0.5, 0}}},
                 {}},
        PathCase{"ArcAddsNothing",
                 "M 0,0 A 5,5 0 0 1 10,0 L 20,0",
                 {{{0, 0}, {0.5, 0}}},
                 {"SVGParser: 'a' command is not supported. Treating it as a line"}},
        PathCase{"OtherCommandsSkippedSilently",
                 "M 0,0 H 10 q 1,2 3,4 L 20,0",
                 {{{0, 0}, {0.5, 0}}},
                 {}},
        PathCase{"LineBreaksAndTabsSeparate", "M&#10;0,0&#9;L&#13;10,0", {{{0, 0}, {0.25, 0}}}, {}},
        PathCase{"LeadingNumberEndsThePath", "10,10 L 20,20", {}, {}},
        PathCase{"EmptyData", "", {}, {}},
        PathCase{"UnreadableNumbersAreZero", "M x,y L 10,abc", {{{0, 0}, {0.25, 0}}}, {}},
        PathCase{"OverflowingNumberLeavesItsEdgeOut",
                 "M 0,0 L 1e39,0 L 10,0",
                 {},
                 {"has an edge outside the usable range"}},
        // Points closer than Box2D's linear slop (0.2 pixels) merge into the next one.
        PathCase{"RepeatedPointMerges",
                 "M 0,0 L 10,0 L 10,0 L 20,0",
                 {{{0, 0}, {0.25, 0}}, {{0.25, 0}, {0.5, 0}}},
                 {"SVGParser: path (no id): 1 edges shorter than 0.005 m merged into the next"}},
        PathCase{"RunOfTinyStepsKeepsEveryFifthOfAPixel",
                 "M 0,0 L 0.15,0 L 0.3,0.3 L 0.45,0.3 L 0.6,0",
                 {{{0, 0}, {0.0075, -0.0075}}, {{0.0075, -0.0075}, {0.015, 0}}},
                 {"2 edges shorter than 0.005 m merged"}},
        // Rows of edges under half a pixel lose the points near a straight line.
        PathCase{"StraightRowOfShortEdgesBecomesOne",
                 "M 0,0 L 0.3,0 L 0.6,0 L 0.9,0 L 1.2,0 L 40,0",
                 {{{0, 0}, {0.03, 0}}, {{0.03, 0}, {1, 0}}},
                 {"SVGParser: path (no id): 3 edges shorter than 0.0125 m simplified away, the "
                  "outline kept within 0.0025 m"}},
        PathCase{"LastPointStaysWhereDrawn",
                 "M 0,0 L 10,0 L 10.1,0",
                 {{{0, 0}, {0.2525, 0}}},
                 {"1 edges shorter than 0.005 m merged"}},
        PathCase{"CloseNearTheStartStaysClosed",
                 "M 0,0 L 10,0 L 10,10 L 0,0.1 Z",
                 {{{0, 0}, {0.25, 0}}, {{0.25, 0}, {0.25, -0.25}}, {{0.25, -0.25}, {0, 0}}},
                 {"1 edges shorter than 0.005 m merged"}},
        PathCase{"LoopSmallerThanTheSlopVanishes",
                 "M 5,5 L 5.1,5 Z L 20,5",
                 {{{0.125, -0.125}, {0.5, -0.125}}},
                 {"2 edges shorter than 0.005 m merged"}}));

// What merging keeps of a path is simplified where its edges are under half a
// pixel: the same counts as the level check's (tools/velkaro_level), the ends
// where they were drawn, the outline joined and no edge under the slop.
TEST(SVGShortEdges, RowsUnderHalfAPixelLoseThePointsNearAStraightLine) {
    struct Case {
        const char* d;
        int merged, simplified;
    };
    std::string straight34 = "M 0,0";
    for (int i = 1; i <= 34; ++i)
        straight34 += " L " + std::to_string(0.3 * i) + ",0";
    const Case cases[] = {
        {"M 0,0 L 100,0 L 100,50 Z", 0, 0},
        {"M 0,0 L 0.3,0 L 0.6,0 L 0.9,0 L 1.2,0", 0, 3},
        {"M 0,0 L 0.3,0.05 L 0.6,0 L 0.9,0.05 L 1.2,0", 0, 3},  // within 0.1 pixels
        {"M 0,0 L 0.3,0.3 L 0.6,0 L 0.9,0.3 L 1.2,0", 0, 0},    // a zigzag stays
        {"M 0,0 L 0.3,0 L 0.6,0 L 10,0 L 10.3,0 L 10.6,0", 0, 2},
        {"M 0,0 L 0.45,0 L 0.9,0", 0, 1},
        {"M 0,0 L 0.6,0 L 1.2,0", 0, 0},  // half a pixel is not short
        {straight34.c_str(), 0, 31},      // an edge stands for at most 16
        {"M 0,0 C 0,3 3,3 3,0", 0, 6},
        {"M 0,0 C 1,0.01 2,0.01 3,0", 0, 13},
        {"M 0,0 C 0,1 1,1 1,0", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const auto level = readPhysicsLayer(std::string(R"(<path d=")") + c.d + R"("/>)");
        const auto& lost = level->parser.shortEdges();
        EXPECT_EQ(lost.empty() ? 0 : lost[0].merged, c.merged);
        EXPECT_EQ(lost.empty() ? 0 : lost[0].simplified, c.simplified);
        const auto fixtures = ReadLevel::fixtures(level->bodies()[0]);
        ASSERT_FALSE(fixtures.empty());
        EXPECT_EQ(ReadLevel::edge(fixtures.front()).m_vertex1, b2Vec2(0, 0));
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            const b2EdgeShape& e = ReadLevel::edge(fixtures[i]);
            EXPECT_GE(b2Distance(e.m_vertex1, e.m_vertex2), b2_linearSlop) << "edge " << i;
            if (i > 0) {
                EXPECT_EQ(e.m_vertex1, ReadLevel::edge(fixtures[i - 1]).m_vertex2) << "edge " << i;
            }
        }
    }
}

TEST(SVGPathOverflow, NoInfiniteVertexReachesBox2D) {
    // The overflowing point is still the current point for the next edge, which is refused too.
    const auto level = readPhysicsLayer(R"(<path d="M 0,0 L 1e39,0 L 10,0 L 20,0"/>)");
    // The edges into and out of the infinite point are both left out. Only the one from 10 to 20
    // pixels remains, and it ends at 20 / 40 = 0.5 m.
    const auto fixtures = ReadLevel::fixtures(level->bodies()[0]);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_FLOAT_EQ(ReadLevel::edge(fixtures[0]).m_vertex2.x, 0.5f);
}

// This plain test shares the name SVGPath with the parameterised fixture without a clash, because
// the instantiated suite is registered as Data/SVGPath.
TEST(SVGPath, BodySitsAtTheTransformsTranslationWithItsAngle) {
    // The ~ delimiter is needed because the text itself contains )" after the matrix, which would
    // end a plain raw string. The translation 40,80 puts the body at 40 / 40 = 1 and (480 - 80) /
    // 40 = 10. The matrix turns by 30 degrees with y downwards, so the angle changes sign when y
    // is flipped.
    const auto level = readPhysicsLayer(
        R"~(<path transform="matrix(0.8660254,0.5,-0.5,0.8660254,40,80)" d="M 0,0 L 40,0"/>)~");
    b2Body* body = level->bodies()[0];
    EXPECT_NEAR(body->GetPosition().x, 1, 1e-6);
    EXPECT_NEAR(body->GetPosition().y, 10, 1e-6);
    EXPECT_NEAR(body->GetAngle(), -M_PI / 6, 1e-6);
    // Scale and rotation do not reach the edges themselves.
    EXPECT_NEAR(ReadLevel::edge(ReadLevel::fixtures(body)[0]).m_vertex2.x, 1, 1e-6);
}

TEST(SVGPath, MissingDataMakesABodyWithoutFixtures) {
    // There is no d attribute at all. The element still gets its body, and its game data still
    // reaches the callback.
    const auto level = readPhysicsLayer(R"(<path id="empty" game_data="object=Ground"/>)");
    ASSERT_EQ(level->bodies().size(), 1u);
    EXPECT_EQ(level->bodies()[0]->GetFixtureList(), nullptr);
    EXPECT_EQ(level->callbacks.size(), 1u);
}

// The parameter is the number of points sampled on each curve, including both ends.
class SVGCurve : public ::testing::TestWithParam<unsigned> {};

TEST_P(SVGCurve, SamplesIntoOneEdgeAfterEachPointButTheFirst) {
    SVGParserSettings settings;
    settings.curveSamples = GetParam();
    const auto level = readPhysicsLayer(R"(<path d="M 0,0 C 0,10 10,10 10,0"/>)", settings);
    // n samples give n - 1 edges: 15 make 14, and 2 make one straight edge from start to end. With
    // 0 or 1 there is nothing to join; the expected count below treats these apart, because 0 - 1
    // would wrap round in unsigned arithmetic.
    const auto fixtures = ReadLevel::fixtures(level->bodies()[0]);
    // The first sample is the start point itself and adds no edge.
    ASSERT_EQ(fixtures.size(), GetParam() > 1 ? GetParam() - 1 : 0);
    // front() and back() need at least one element, so the runs with 0 and 1 samples end here.
    if (fixtures.empty())
        return;
    const b2EdgeShape& first = ReadLevel::edge(fixtures.front());
    EXPECT_EQ(first.m_vertex1, b2Vec2(0, 0));
    // A start point added twice would show up as a first edge of no length.
    EXPECT_GT(b2Distance(first.m_vertex1, first.m_vertex2), b2_linearSlop);
    const b2EdgeShape& last = ReadLevel::edge(fixtures.back());
    EXPECT_NEAR(last.m_vertex2.x, 0.25, 1e-5);
    EXPECT_NEAR(last.m_vertex2.y, 0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Samples, SVGCurve, ::testing::Values(0u, 1u, 2u, 15u));

TEST(SVGCurve, DenseTinyCurvesMergeIntoOneJoinedOutlineWithOneLogLine) {
    // 2,000 curves one pixel long: 15 samples each put points 0.1 pixels apart.
    constexpr int kCurves = 2000;
    std::string d = "M 0,0";
    for (int i = 0; i < kCurves; ++i) {
        const std::string x = std::to_string(i);
        d += " C " + x + ",1 " + x + ".5,1 " + std::to_string(i + 1) + ",0";
    }
    engine::LogCapture log;
    const auto level = readPhysicsLayer(R"(<path id="dense" d=")" + d + R"("/>)");
    const auto fixtures = ReadLevel::fixtures(level->bodies()[0]);
    ASSERT_FALSE(fixtures.empty());
    EXPECT_LT(fixtures.size(), 14u * kCurves / 2);
    EXPECT_EQ(ReadLevel::edge(fixtures.front()).m_vertex1, b2Vec2(0, 0));
    EXPECT_NEAR(ReadLevel::edge(fixtures.back()).m_vertex2.x, kCurves / 40.0f, 1e-4);
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const b2EdgeShape& e = ReadLevel::edge(fixtures[i]);
        ASSERT_GE(b2Distance(e.m_vertex1, e.m_vertex2), b2_linearSlop) << "edge " << i;
        if (i > 0) {
            ASSERT_EQ(e.m_vertex1, ReadLevel::edge(fixtures[i - 1]).m_vertex2) << "edge " << i;
        }
    }
    // What merging keeps of them is simplified further: every edge is accounted for.
    ASSERT_EQ(level->parser.shortEdges().size(), 1u);
    const SVGParser::ShortEdges lost = level->parser.shortEdges()[0];
    EXPECT_GT(lost.merged, 0);
    EXPECT_EQ(lost.merged + lost.simplified, 14 * kCurves - int(fixtures.size()));
    const std::string line = "SVGParser: path dense: " + std::to_string(lost.merged) +
                             " edges shorter than 0.005 m merged into the next";
    EXPECT_EQ(log.count("merged"), 1u);
    EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_EQ(log.count("simplified away"), 1u);
}

// Compares the points with the Bernstein form of the same cubic, worked out afresh for each t. The
// tolerance leaves room for the rounding that forward differences add up from step to step.
TEST(SVGCurve, ForwardDifferencesFollowTheCurve) {
    const b2Vec2 p0(0, 0), p1(0, 10), p2(10, 10), p3(10, 0);
    const auto pts = SVGParser::calculate_bezier(p0, p1, p2, p3, 15);
    ASSERT_EQ(pts.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        // 15 points span 14 steps, so i / 14 runs from exactly 0 to exactly 1 and both ends of the
        // curve are checked.
        const float t = i / 14.0f, u = 1 - t;
        const b2Vec2 b = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        EXPECT_NEAR(pts[i].x, b.x, 1e-4) << i;
        EXPECT_NEAR(pts[i].y, b.y, 1e-4) << i;
    }
    // Point 7 is the middle, t = 0.5, where the weights are 1/8, 3/8, 3/8 and 1/8: x = 3.75 + 1.25
    // = 5 and y = 3.75 + 3.75 = 7.5.
    EXPECT_NEAR(pts[7].x, 5, 1e-4);
    EXPECT_NEAR(pts[7].y, 7.5, 1e-4);
}

// The box's extent in body coordinates: Box2D reorders the vertices.
b2AABB localExtent(b2Body* body) {
    // The body must have a fixture and its first one must be a polygon, as the cast is unchecked.
    const auto& poly = *static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    // Starts from a real vertex, not from an empty box at 0,0, which would pull the origin into
    // the extent and hide a shape that misses it.
    b2AABB box{poly.m_vertices[0], poly.m_vertices[0]};
    for (int i = 1; i < poly.m_count; ++i) {
        box.lowerBound = b2Min(box.lowerBound, poly.m_vertices[i]);
        box.upperBound = b2Max(box.upperBound, poly.m_vertices[i]);
    }
    return box;
}

struct RectCase {
    const char* transform;
    b2Vec2 position;  // metres
    float angle;      // radians
};

class SVGRect : public ::testing::TestWithParam<RectCase> {};

// The corner 20,40 lands at 20 / 40 = 0.5 and (480 - 40) / 40 = 11. The box then reaches right and
// down from the body origin, so its y extent runs from -0.75 to 0, and no transform in the table
// may change its size.
TEST_P(SVGRect, HangsFromItsTopLeftCornerAtItsDrawnSize) {
    const RectCase& c = GetParam();
    const auto level =
        readPhysicsLayer(std::string(R"(<rect x="20" y="40" width="200" height="30" transform=")") +
                         c.transform + R"("/>)");
    b2Body* body = level->bodies()[0];
    EXPECT_NEAR(body->GetPosition().x, c.position.x, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, c.position.y, 1e-5);
    EXPECT_NEAR(body->GetAngle(), c.angle, 1e-6);
    ASSERT_EQ(static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape())->m_count, 4);
    const b2AABB box = localExtent(body);
    EXPECT_NEAR(box.lowerBound.x, 0, 1e-6);
    EXPECT_NEAR(box.upperBound.x, 5, 1e-6);      // 200 px
    EXPECT_NEAR(box.lowerBound.y, -0.75, 1e-6);  // 30 px, downwards
    EXPECT_NEAR(box.upperBound.y, 0, 1e-6);
}

// The transform moves the corner before it is scaled to metres: translate(20,-40) takes 20,40 to
// 40,0, which is (1, 12), and doubling takes it to 40,80, which is (1, 10). rotate() and scale()
// have no effect, so those cases expect the same place as no transform. The last case turns the
// corner about the document origin to about -2.7,44.6 pixels and gives the body the angle too.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SVGRect,
    ::testing::Values(RectCase{"", {0.5, 11}, 0}, RectCase{"translate(20,-40)", {1, 12}, 0},
                      RectCase{"matrix(2,0,0,2,0,0)", {1, 10}, 0},  // placed, not resized
                      RectCase{"rotate(30)", {0.5, 11}, 0}, RectCase{"scale(3)", {0.5, 11}, 0},
                      RectCase{"matrix(0.8660254,0.5,-0.5,0.8660254,0,0)",
                               {(0.8660254f * 20 - 0.5f * 40) / 40,
                                (480 - (0.5f * 20 + 0.8660254f * 40)) / 40},
                               -static_cast<float>(M_PI) / 6}));

TEST(SVGRect, WithoutUsableSizeKeepsItsBodyButNoFixture) {
    // Zero, absent and nan sizes count as no area. So does a width of 0.1 pixels, which is 0.0025
    // m and below Box2D's linear slop of 0.005 m.
    const char* rects[] = {
        R"(<rect x="20" y="40" width="0" height="30" game_data="object=Ground"/>)",
        R"(<rect game_data="object=Ground"/>)",
        R"(<rect width="nan" height="30" game_data="object=Ground"/>)",
        R"(<rect width="0.1" height="30" game_data="object=Ground"/>)",  // thinner than Box2D welds
    };
    for (const char* rect : rects) {
        engine::LogCapture log;
        const auto level = readPhysicsLayer(rect);
        ASSERT_EQ(level->bodies().size(), 1u) << rect;
        EXPECT_EQ(level->bodies()[0]->GetFixtureList(), nullptr) << rect;
        // The game data still arrives, so a callback must be ready for a body without fixtures.
        EXPECT_EQ(level->callbacks.size(), 1u) << rect;
        EXPECT_TRUE(log.contains("has no usable area; no fixture")) << rect;
    }
}

TEST(SVGRect, UnusablePositionMakesNoBody) {
    // Unlike a bad size, a bad position leaves nowhere to put a body, so there is no callback
    // either. 1e30 fits in a float and is refused all the same, so the test is on range and not
    // just on being finite. In the matrix, nan times a y of 0 is still nan and spoils the
    // position.
    for (const char* rect :
         {R"(<rect x="inf" width="10" height="10" game_data="object=Ground"/>)",
          R"(<rect y="1e30" width="10" height="10" game_data="object=Ground"/>)",
          R"~(<rect width="10" height="10" transform="matrix(1,0,nan,1,0,0)"/>)~"}) {
        engine::LogCapture log;
        const auto level = readPhysicsLayer(rect);
        EXPECT_TRUE(level->bodies().empty()) << rect;
        EXPECT_TRUE(level->callbacks.empty()) << rect;
        EXPECT_TRUE(log.contains("lies outside the usable range")) << rect;
    }
}

struct ArcCase {
    const char* attributes;
    b2Vec2 position;
    float radius;  // metres; 0: no fixture
};

class SVGArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(SVGArc, IsOneCircleOnTheBodyOrigin) {
    const ArcCase& c = GetParam();
    engine::LogCapture log;
    // The d attribute describes a line on purpose: if it were read, the body would carry an edge
    // and not one circle.
    const auto level = readPhysicsLayer(
        std::string(R"(<path sodipodi:type="arc" d="M 0,0 L 10,0" )") + c.attributes + "/>");
    ASSERT_EQ(level->bodies().size(), 1u);
    b2Body* body = level->bodies()[0];
    EXPECT_NEAR(body->GetPosition().x, c.position.x, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, c.position.y, 1e-5);
    // Without a usable radius the body keeps its place but has no shape to look at, so the circle
    // checks are skipped.
    if (c.radius == 0) {
        EXPECT_EQ(body->GetFixtureList(), nullptr);
        EXPECT_TRUE(log.contains("no fixture"));
        return;
    }
    const auto fixtures = ReadLevel::fixtures(body);
    ASSERT_EQ(fixtures.size(), 1u);  // the path data is not read
    const auto& circle = *static_cast<const b2CircleShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(circle.GetType(), b2Shape::e_circle);
    EXPECT_NEAR(circle.m_radius, c.radius, 1e-6);
    // The centre is carried by the body position alone. An offset in the shape as well would apply
    // it twice.
    EXPECT_EQ(circle.m_p, b2Vec2(0, 0));
}

// A centre of 100,80 gives (2.5, 10). Radii of 10 and 30 give the circle of their mean, 20 pixels
// or 0.5 m. Doubling takes the centre 50,40 to 100,80 and the radius from 20 to 40 pixels, 1 m.
// Negative, missing and enormous radii leave the fixture out.
INSTANTIATE_TEST_SUITE_P(
    Arcs, SVGArc,
    ::testing::Values(
        ArcCase{R"(sodipodi:cx="100" sodipodi:cy="80" sodipodi:rx="20" sodipodi:ry="20")",
                {2.5, 10},
                0.5},
        ArcCase{R"(sodipodi:cx="100" sodipodi:cy="80" sodipodi:rx="10" sodipodi:ry="30")",
                {2.5, 10},
                0.5},
        ArcCase{
            R"~(sodipodi:cx="50" sodipodi:cy="40" sodipodi:rx="20" sodipodi:ry="20" transform="matrix(2,0,0,2,0,0)")~",
            {2.5, 10},
            1.0},
        // A quarter turn and a mirror keep the radius (the diagonal alone would not).
        ArcCase{R"~(sodipodi:rx="20" sodipodi:ry="20" transform="matrix(0,1,-1,0,0,0)")~",
                {0, 12},
                0.5},
        ArcCase{R"~(sodipodi:rx="20" sodipodi:ry="20" transform="matrix(-1,0,0,1,0,0)")~",
                {0, 12},
                0.5},
        ArcCase{R"(sodipodi:rx="-5" sodipodi:ry="-5")", {0, 12}, 0},
        ArcCase{R"(sodipodi:cx="100")", {2.5, 12}, 0},
        ArcCase{R"(sodipodi:rx="1e38" sodipodi:ry="1e38")", {0, 12}, 0}));

struct TransformCase {
    const char* text;
    engine::AffineTransform expected;
    bool logs;
};

TEST(SVGTransform, ReadsOnlyTheFirstTranslateOrMatrix) {
    using T = engine::AffineTransform;
    // Numbers are split at commas only. "translate(10 20)" therefore reads 10 and leaves y at 0,
    // and a matrix written with spaces counts as one piece, falls back to identity and logs. A
    // seventh matrix number is ignored. Unsupported functions give identity without a message.
    const TransformCase cases[] = {
        {"", T::identity(), false},
        {"translate(10,20)", T::translation(10, 20), false},
        {"translate(10)", T::translation(10, 0), false},
        {"translate(10 20)", T::translation(10, 0), false},
        {"translate(10,20) scale(2)", T::translation(10, 20), false},
        {"translate(-1.5e1,+4)", T::translation(-15, 4), false},
        {"translate", T::identity(), false},
        {"translate(", T::identity(), false},
        {"scale(2)", T::identity(), false},
        {"rotate(30)", T::identity(), false},
        {"skewX(10)", T::identity(), false},
        {"skewY(10)", T::identity(), false},
        {"matrix(1,2,3,4,5,6)", {1, 2, 3, 4, 5, 6}, false},
        {"matrix(1,2,3,4,5,6,7)", {1, 2, 3, 4, 5, 6}, false},
        {"matrix(1 0 0 1 5 6)", T::identity(), true},
        {"matrix(1,2,3)", T::identity(), true},
        {"perspective(1)", T::identity(), false},
    };
    for (const TransformCase& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(SVGParser::parseTransformAttribs(c.text), c.expected) << c.text;
        EXPECT_EQ(log.contains("needs six comma-separated numbers"), c.logs) << c.text;
    }
}

// Each space, tab, line feed and carriage return becomes one comma, including the last one, which
// leaves a comma at the end. Runs are not collapsed, which is why "0, 0" yields an empty piece
// between two commas.
TEST(SVGTransform, NormalisedPathUsesCommasOnly) {
    std::string d = "M 10,20\nL 30,40\tZ\r";
    EXPECT_EQ(SVGParser::normalizePath(d), "M,10,20,L,30,40,Z,");
}

}  // namespace
