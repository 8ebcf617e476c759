// Cutting outlines into convex pieces Box2D accepts, and the hull check that
// guards b2PolygonShape::Set.

#include <gtest/gtest.h>

#include <cmath>

#include "level/PolygonSplit.h"
#include "level/ShapeCheck.h"

namespace {

using Outline = std::vector<b2Vec2>;

// Corners lie on a circle and start at (radius, 0); a negative angle step turns the order
// clockwise. The angles are computed in double and only the results are narrowed to float.
Outline regular(int n, float radius, bool clockwise = false) {
    Outline out;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -2 : 2) * M_PI * i / n;
        out.emplace_back(static_cast<float>(radius * std::cos(a)),
                         static_cast<float>(radius * std::sin(a)));
    }
    return out;
}

// A star: points alternate between two radii, so every other vertex is reflex.
Outline star(int points, float outer, float inner) {
    Outline out;
    for (int i = 0; i < 2 * points; ++i) {
        // Half the angle step of a plain polygon, because there are twice as many corners: five
        // points give ten corners, 36 degrees apart, with the even ones on the outer radius.
        const double a = M_PI * i / points;
        const float r = i % 2 ? inner : outer;
        out.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
    return out;
}

// Each corner must turn left or go straight on; the small negative tolerance forgives rounding.
// Points on one line pass the loop, so the positive area is what rejects them.
bool isConvexCounterClockwise(const Outline& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const b2Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (b2Cross(b - a, c - b) < -1e-9f)
            return false;
    }
    return polygonArea(p) > 0;
}

// Point strictly inside a simple polygon (even-odd rule).
bool inside(const Outline& poly, b2Vec2 q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const b2Vec2 a = poly[i], b = poly[j];
        // Counts the edges crossed by a ray running to the right of q. The first comparison lets
        // only edges through whose ends differ in height, so the division cannot be by zero, and a
        // corner shared by two edges is not counted twice.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

struct SplitCase {
    const char* name;
    Outline outline;
    // A lower bound only: the splitter may cut finer.
    std::size_t minPieces;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// case.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class PolygonSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PolygonSplit, ConvexPiecesOfAtMostEightCoverTheSameArea) {
    const SplitCase& c = GetParam();
    const auto pieces = splitIntoConvexPieces(c.outline);
    ASSERT_GE(pieces.size(), c.minPieces);
    double total = 0;
    for (const Outline& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(isConvexCounterClockwise(piece));
        // The mean of the corners of a convex piece lies within it, so a mean outside the outline
        // betrays a misplaced piece that the area sum alone might miss.
        b2Vec2 centroid(0, 0);
        for (const b2Vec2& v : piece)
            centroid += (1.0f / piece.size()) * v;
        EXPECT_TRUE(inside(c.outline, centroid)) << "a piece lies outside the outline";
        EXPECT_FALSE(convexHullForBox2D(piece.data(), static_cast<int>(piece.size())).empty());
        total += polygonArea(piece);
    }
    // The area is signed, and a clockwise outline gives a negative one, while the pieces are
    // counter-clockwise. The tolerance grows with the area because float corners round in
    // proportion.
    EXPECT_NEAR(total, std::fabs(polygonArea(c.outline)), 1e-9 + 1e-6 * total);
}

// The minimum follows from the limit of eight corners. Cutting along a diagonal adds two corners
// to the total, so k pieces of a 20-gon have 20 + 2(k - 1) corners, which must fit into 8k: that
// needs k = 3. The comb needs its bar and three teeth, 4 pieces.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonSplit,
    ::testing::Values(SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                      SplitCase{"ConvexOctagonStaysWhole", regular(8, 1), 1},
                      SplitCase{"Convex9", regular(9, 1), 2},
                      SplitCase{"Convex20", regular(20, 2.5f), 3},
                      SplitCase{"Clockwise12", regular(12, 1, true), 2},
                      SplitCase{"Star10", star(5, 2, 0.8f), 5},
                      SplitCase{"Comb",
                                {{0, 0},
                                 {5, 0},
                                 {5, 2},
                                 {4, 2},
                                 {4, 1},
                                 {3, 1},
                                 {3, 2},
                                 {2, 2},
                                 {2, 1},
                                 {1, 1},
                                 {1, 2},
                                 {0, 2}},
                                4},
                      SplitCase{"RepeatedAndInlinePoints",
                                {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 1}, {1, 1}, {0, 1}},
                                1},
                      SplitCase{"ConcaveQuad", {{0, 0}, {2, 0}, {1, 0.5f}, {1, 2}}, 2}));

// Refusal is an empty result, with no partial list of pieces.
TEST(PolygonSplitRefuses, OutlinesWithoutAnInside) {
    const float nan = std::nanf("");
    const Outline cases[] = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},          // a line
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},          // a bow-tie
        {{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}},  // touches itself
        {{0, 0}, {1, 0}, {nan, 1}},
        {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {-1, 0}, {-1, -1}},  // two triangles joined at a point
    };
    for (const Outline& o : cases)
        EXPECT_TRUE(splitIntoConvexPieces(o).empty()) << o.size() << " points";
}

TEST(Box2DPolygonCheck, AcceptsOnlyWhatSetCanBuild) {
    struct Case {
        const char* name;
        Outline points;
        std::size_t vertices;  // 0: refused
    };
    // The merged points lie about 0.0014 apart, so four points leave three corners. In the concave
    // quad, (1, 0.5) lies within the triangle of the other three and drops out.
    const Case cases[] = {
        {"box", {{0, -1}, {2, -1}, {2, 0}, {0, 0}}, 4},
        {"concave quad becomes its hull", {{0, 0}, {2, 0}, {1, 0.5f}, {1, 2}}, 3},
        {"inline point dropped", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 3},
        {"nearly inline point dropped", {{0, 0}, {1, 1e-6f}, {2, 0}, {2, 1}}, 3},
        {"close points merged", {{0, 0}, {1, 0}, {1.001f, 0.001f}, {1, 1}}, 3},
        {"too small to weld apart", {{0, 0}, {0.004f, 0}, {0, 0.004f}}, 0},
        {"no area", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"one point", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"nine corners", regular(9, 1), 0},
        {"infinite", {{0, 0}, {INFINITY, 0}, {0, 1}}, 0},
        {"beyond the level's range", {{0, 0}, {2e5f, 0}, {0, 1}}, 0},
        {"thin but real", {{0, 0}, {10, 0}, {10, 0.01f}, {0, 0.01f}}, 4},
    };
    for (const Case& c : cases) {
        const auto hull = convexHullForBox2D(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(hull.size(), c.vertices) << c.name;
        // Set is called only with an accepted hull, since it asserts on degenerate input. An equal
        // count afterwards shows that Set welded or dropped nothing more.
        if (!hull.empty()) {
            b2PolygonShape shape;
            shape.Set(hull.data(), static_cast<int32>(hull.size()));
            EXPECT_EQ(shape.m_count, static_cast<int32>(hull.size())) << c.name;
        }
    }
}

TEST(Box2DPolygonCheck, FarTinyShapesWithMassAreRefused) {
    b2CircleShape near, far;
    near.m_radius = far.m_radius = 0.05f;
    // Per unit of mass the circle's own inertia is 0.05 squared over 2, or 0.00125, while the
    // offset adds 5000 squared, or 25 million. Floats of that size are 2 apart, so the circle's
    // own share is lost.
    far.m_p.Set(5000, 0);
    EXPECT_TRUE(hasResolvableInertia(near));
    EXPECT_FALSE(hasResolvableInertia(far));
    b2EdgeShape edge;
    // Even an edge of no length, just as far out, is accepted: edges have no mass, so there is no
    // inertia to resolve.
    edge.SetTwoSided({5000, 0}, {5000, 0});
    EXPECT_TRUE(hasResolvableInertia(edge));
}

}  // namespace
