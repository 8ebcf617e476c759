/*
 * Small value types that the compiler can mostly evaluate at compile time, with no allocation and
 * no shared state. Points and sizes make up rectangles, and a transform maps points directly or a
 * rectangle through its four corners. Nothing checks for division by zero or negative sizes, so
 * callers pass values that make sense.
 */
#pragma once

// Plain value types of the engine: points, sizes, rectangles and 2D affine
// transforms, all in design points unless a name says otherwise.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector with y up: (1, 0) cross (0, 1) is 1,
    // and swapping them gives -1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
};

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

// With a negative width or height the minimum exceeds the maximum, and containsPoint finds no
// point inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midY() const { return origin.y + size.height / 2; }

    /// Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// | a c tx |
/// | b d ty |   applied to column vectors (x, y, 1).
struct AffineTransform {
    // The defaults form the identity, which identity() relies on when it returns an empty
    // initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Counter-clockwise rotation by radians (world y up).
    static AffineTransform rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        // Listed column by column: (1, 0) goes to (cs, sn) and (0, 1) to (-sn, cs).
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// this * o: o applied first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The translation of o passes through this matrix before tx and ty are added, so order
        // matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), the reverse product
        // to (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A zero determinant, as from scaling(0, 1), flattens the plane and cannot be undone; the
        // identity stands in and avoids a division by zero.
        if (det == 0)
            return identity();
        const float id = 1.0f / det;
        // Scale 2 with tx 10 has det 4 and gives scale 0.5 with tx -5, so x = 3 goes to 16 and
        // back to 3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    /// Axis-aligned bounds of a rectangle after this transform.
    Rect applyRect(const Rect& r) const;
    constexpr bool operator==(const AffineTransform&) const = default;
};

// All four corners are needed because a rotation can make any of them an extreme. A quarter turn
// takes the rectangle (0, 0, 4, 2) to about (-2, 0, 2, 4); the resulting size is not negative,
// even after mirroring.
inline Rect AffineTransform::applyRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr float kPi = 3.14159265358979323846f;
constexpr float degreesToRadians(float deg) {
    return deg * kPi / 180.0f;
}

}  // namespace engine
