/*
 * Decides which coordinates, material values and shapes may reach Box2D. convexHullForBox2D
 * carries most of the work: it refuses unusable points, builds the hull, merges close corners,
 * drops flat ones and only then tests vertex count and area, so the limits apply to the polygon
 * that is really handed over. setPolygonShape builds on it; the other checks stand alone, and no
 * state is kept between calls.
 */
#include "level/ShapeCheck.h"

#include <algorithm>
#include <cmath>

#include "level/PlanePoint.h"

namespace {

using P = plane::Point;
using plane::cross;

double distSq(const P& a, const P& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Andrew's monotone chain; collinear points are left out.
std::vector<P> hull(std::vector<P> pts) {
    // Ties on x are broken by y, so equal points end up side by side, where their zero cross
    // product removes the repeats.
    std::sort(pts.begin(), pts.end(),
              [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3)
        return pts;
    std::vector<P> h(2 * pts.size());
    std::size_t k = 0;
    for (const P& p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0)
            --k;
        h[k++] = p;
    }
    // The way back starts one before the last point, which is already in h, and lower keeps that
    // point from being popped.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // The way back ends on the first point again, so the last entry is a repeat: a square fills
    // five entries and keeps four.
    h.resize(k - 1);
    return h;
}

// Twice b2PolygonShape::Set's welding distance (half a linear slop), squared.
constexpr double kMergeDistSq = double(b2_linearSlop) * double(b2_linearSlop);
// Sine of the smallest turn kept at a vertex; float rounding in Box2D's own hull
// is far below it.
constexpr double kMinTurnSine = 1e-4;

void mergeClosePoints(std::vector<P>& h) {
    std::vector<P> kept;
    for (const P& p : h) {
        if (kept.empty() || distSq(kept.back(), p) >= kMergeDistSq)
            kept.push_back(p);
    }
    // The hull is a ring, so its end is also measured against its start; the start stays.
    while (kept.size() > 1 && distSq(kept.back(), kept.front()) < kMergeDistSq)
        kept.pop_back();
    h = std::move(kept);
}

// Drops vertices whose turn is too slight for a float hull to see the same way.
void dropFlatVertices(std::vector<P>& h) {
    bool dropped = true;
    while (dropped && h.size() >= 3) {
        dropped = false;
        for (std::size_t i = 0; i < h.size() && h.size() >= 3; ++i) {
            const P& prev = h[(i + h.size() - 1) % h.size()];
            const P& next = h[(i + 1) % h.size()];
            const double turn = cross(prev, h[i], next);
            // The cross product is both edge lengths times the sine of the turn, so the limit
            // scales with the edges. Edges (1, 0) and (1, 0.00005) give 0.00005 against about
            // 0.0001, and the vertex goes.
            if (turn <= kMinTurnSine * std::sqrt(distSq(prev, h[i]) * distSq(h[i], next))) {
                // Erasing gives both neighbours a new turn and moves the indices, so the scan
                // starts over.
                h.erase(h.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
        }
    }
}

}  // namespace

bool isUsableCoordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxLevelCoordinate;
}

bool isUsablePoint(const b2Vec2& p) {
    return isUsableCoordinate(p.x) && isUsableCoordinate(p.y);
}

bool isUsablePhysicalValue(float v) {
    return std::isfinite(v) && v >= 0 && v <= kMaxPhysicalValue;
}

std::vector<b2Vec2> convexHullForBox2D(const b2Vec2* points, int count) {
    std::vector<P> pts;
    for (int i = 0; i < count; ++i) {
        // One bad point refuses the whole set, because a hull of the rest would be a different
        // shape.
        if (!isUsablePoint(points[i]))
            return {};
        pts.push_back({points[i].x, points[i].y});
    }
    std::vector<P> h = hull(std::move(pts));
    mergeClosePoints(h);
    dropFlatVertices(h);
    if (h.size() < 3 || h.size() > static_cast<std::size_t>(b2_maxPolygonVertices) ||
        plane::signedArea(h) < kMinPolygonArea) {
        return {};
    }
    std::vector<b2Vec2> out;
    out.reserve(h.size());
    for (const P& p : h)
        out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    return out;
}

bool setPolygonShape(b2PolygonShape& shape, const b2Vec2* points, int count) {
    const std::vector<b2Vec2> h = convexHullForBox2D(points, count);
    if (h.empty())
        return false;
    shape.Set(h.data(), static_cast<int32>(h.size()));
    return true;
}

bool isUsableCircle(const b2Vec2& center, float radius) {
    return isUsablePoint(center) && std::isfinite(radius) && radius > 0 &&
           radius <= kMaxLevelCoordinate;
}

bool hasResolvableInertia(const b2Shape& shape) {
    if (shape.GetType() != b2Shape::e_polygon && shape.GetType() != b2Shape::e_circle)
        return true;
    b2MassData md;
    // Mass and inertia both grow in proportion to density, so density 1 answers for every positive
    // one.
    shape.ComputeMass(&md, 1.0f);
    const double m = md.mass, inertia = md.I;
    if (!(m > 0))
        return true;
    // ComputeMass gives the inertia about the body origin. A circle of radius 0.1 at distance 10
    // keeps 0.005 of 100.005 per unit of mass, about 0.00005, and fails; at distance 5 it keeps
    // about 0.0002 and passes.
    const double offsetSq = double(md.center.x) * md.center.x + double(md.center.y) * md.center.y;
    // Box2D subtracts m·|c|² in float; keep what is left well above its rounding.
    return std::isfinite(inertia) && inertia - m * offsetSq > 1e-4 * inertia;
}
