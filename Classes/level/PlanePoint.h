#pragma once

// Plane geometry in doubles shared by the outline checks and the convex
// splitter: rounding in floats can turn a thin outline inside out.

#include <cstddef>
#include <vector>

namespace plane {

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

/// Twice the signed area of the triangle o, a, b: positive when it turns left.
inline double cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Signed area of a polygon: positive when counter-clockwise.
inline double signedArea(const std::vector<Point>& polygon) {
    double a = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5 * a;
}

}  // namespace plane
