/*
 * Draws part of a sprite's picture as triangles built anew on each draw. First picture works out
 * where the trimmed image lies and which texture area it uses; then a radial or bar builder makes
 * convex shapes in the sprite's untrimmed local space. These go through addClipped, which cuts
 * them to the trimmed image and appends them to the fixed vertex and index arrays. Only then are
 * the positions taken to world space, as the clipping relies on axis-aligned edges.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2 * kPi;

float clamp01(float v) {
    // NaN needs its own test because std::clamp would pass it through.
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}

/// Keeps the part of a convex polygon on the inner side of one axis-aligned
/// edge: axis 0 is x, 1 is y; keepAbove keeps coordinates >= limit.
int clipEdge(const Vec2* in, int n, Vec2* out, int axis, float limit, bool keepAbove) {
    auto inside = [&](Vec2 p) {
        const float c = axis == 0 ? p.x : p.y;
        return keepAbove ? c >= limit : c <= limit;
    };
    // Walks the edges in order, keeping inner corners and adding a point at each crossing, so a
    // convex polygon grows by at most one corner per call.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = in[i], b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia)
            out[m++] = a;
        if (ia != ib) {
            const float ca = axis == 0 ? a.x : a.y, cb = axis == 0 ? b.x : b.y;
            // The ends lie on different sides, so cb - ca is not zero. From -10 to 30 with limit
            // 0, t is 10 / 40 = 0.25.
            const float t = (limit - ca) / (cb - ca);
            out[m++] = a + (b - a) * t;
        }
    }
    return m;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createInitialized<ProgressTimer>(
        [&](ProgressTimer& timer) { return timer.initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: made without a sprite; it shows nothing");
        sprite = Sprite::create();
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

// The size is copied only here, while draw reads the sprite's current size. A null sprite leaves
// the old size in place and makes draw show nothing.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    if (sprite)
        setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = {clamp01(rate.x), clamp01(rate.y)};
}

bool ProgressTimer::picture(Picture& out) const {
    Texture* texture = sprite_ ? sprite_->getTexture() : nullptr;
    if (!texture)
        return false;
    const Size tex = texture->contentSize();
    const Rect rect = sprite_->getTextureRect();
    // Empty sizes are turned away because they are divisors here and in vertexAt.
    if (tex.width <= 0 || tex.height <= 0 || rect.size.width <= 0 || rect.size.height <= 0)
        return false;
    // The frame's trim offset and rotation only hold while its rect is shown.
    bool rotated = false;
    Vec2 offset;
    const SpriteFrame* frame = sprite_->displayFrame();
    if (frame && frame->getRect() == rect && frame->getTexture() == texture) {
        rotated = frame->isRotated();
        offset = frame->getOffset();
    }
    const Size full = sprite_->getContentSize();
    // Centres the trimmed rect in the full size, then shifts it: full width 100, rect width 60 and
    // offset 5 put the left edge at 25.
    out.quad = Rect({offset.x + (full.width - rect.size.width) / 2,
                     offset.y + (full.height - rect.size.height) / 2},
                    rect.size);
    out.u0 = rect.minX() / tex.width;
    out.v0 = rect.minY() / tex.height;
    // A rotated frame is packed turned a quarter clockwise, its size swapped.
    const Size packed = rotated ? Size(rect.size.height, rect.size.width) : rect.size;
    out.u1 = (rect.minX() + packed.width) / tex.width;
    out.v1 = (rect.minY() + packed.height) / tex.height;
    out.rotated = rotated;
    out.flipX = sprite_->isFlipX();
    out.flipY = sprite_->isFlipY();
    return true;
}

Vertex ProgressTimer::vertexAt(const Picture& pic, Vec2 p) const {
    float s = (p.x - pic.quad.minX()) / pic.quad.size.width;
    float t = (p.y - pic.quad.minY()) / pic.quad.size.height;
    // Flips act on the picture as seen, so they come before the swap of axes for a rotated frame.
    if (pic.flipX)
        s = 1 - s;
    if (pic.flipY)
        t = 1 - t;
    Vertex v{p, drawColor_};
    if (pic.rotated) {
        // The quarter turn makes u follow the picture's height and v its width: the picture's top
        // left corner is found at the packed area's top right.
        v.u = pic.u0 + t * (pic.u1 - pic.u0);
        v.v = pic.v0 + s * (pic.v1 - pic.v0);
    } else {
        // Texture rows run downwards, local points upwards.
        v.u = pic.u0 + s * (pic.u1 - pic.u0);
        v.v = pic.v1 - t * (pic.v1 - pic.v0);
    }
    return v;
}

void ProgressTimer::addClipped(const Picture& pic, const Vec2* points, int count) {
    Vec2 a[kMaxPolygon], b[kMaxPolygon];
    std::copy(points, points + count, a);
    int n = count;
    const Rect& q = pic.quad;
    // The four passes alternate between the two buffers and end in a. A triangle can grow to 7
    // corners and a quad to 8, within kMaxPolygon.
    n = clipEdge(a, n, b, 0, q.minX(), true);
    n = clipEdge(b, n, a, 0, q.maxX(), false);
    n = clipEdge(a, n, b, 1, q.minY(), true);
    n = clipEdge(b, n, a, 1, q.maxY(), false);
    if (n < 3 || vertexCount_ + n > kMaxVertices)
        return;
    const int base = vertexCount_;
    for (int i = 0; i < n; ++i)
        vertices_[vertexCount_++] = vertexAt(pic, a[i]);
    for (int i = 1; i + 1 < n; ++i) {
        indices_[indexCount_++] = base;
        indices_[indexCount_++] = base + i;
        indices_[indexCount_++] = base + i + 1;
    }
}

void ProgressTimer::buildRadial(const Picture& pic, Size size) {
    const float sweep = percentage_ / 100 * kTwoPi;
    const Vec2 centre{midpoint_.x * size.width, midpoint_.y * size.height};
    const float sx = reverse_ ? -1.0f : 1.0f;
    // Angle of a point seen from the centre, from twelve o'clock in the
    // direction of the sweep, in [0, 2 pi).
    auto angleOf = [&](Vec2 p) {
        // Passing x before y makes the angle start at twelve o'clock and grow clockwise: a point
        // straight to the right is at a quarter turn. A negative sx mirrors x for the reverse
        // sweep.
        const float a = std::atan2(sx * (p.x - centre.x), p.y - centre.y);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at angle a leaves the untrimmed picture.
    auto edgeAt = [&](float a) {
        const Vec2 d{sx * std::sin(a), std::cos(a)};
        constexpr float kFar = std::numeric_limits<float>::max();
        // The nearer of the two sides is where the ray leaves. A direction almost parallel to a
        // side counts as never reaching it, which avoids dividing by nearly zero at the half and
        // full turn.
        const float tx = d.x > 1e-6f    ? (size.width - centre.x) / d.x
                         : d.x < -1e-6f ? -centre.x / d.x
                                        : kFar;
        const float ty = d.y > 1e-6f    ? (size.height - centre.y) / d.y
                         : d.y < -1e-6f ? -centre.y / d.y
                                        : kFar;
        return centre + d * std::min(tx, ty);
    };
    struct Corner {
        float angle;
        Vec2 point;
    };
    Corner corners[4];
    int n = 0;
    for (Vec2 c :
         {Vec2(0, 0), Vec2(size.width, 0), Vec2(size.width, size.height), Vec2(0, size.height)}) {
        const float a = angleOf(c);
        // A corner on the centre has no direction, and one at angle 0 is already the point
        // edgeAt(0) gives.
        if (c != centre && a > 0 && a < sweep)
            corners[n++] = {a, c};
    }
    for (int i = 1; i < n; ++i) {  // at most four: insertion order
        for (int j = i; j > 0 && corners[j].angle < corners[j - 1].angle; --j)
            std::swap(corners[j], corners[j - 1]);
    }
    // Start point, up to four corners, end point. In a 100 by 100 picture with a central midpoint,
    // 25 % gives (50, 100), (100, 100) and (100, 50), so two triangles cover the top right
    // quarter.
    Vec2 rim[6];
    int m = 0;
    rim[m++] = edgeAt(0);
    for (int i = 0; i < n; ++i)
        rim[m++] = corners[i].point;
    rim[m++] = edgeAt(std::min(sweep, kTwoPi));
    // Clipped one triangle at a time, since a pie of more than half a turn need not be convex.
    for (int i = 0; i + 1 < m; ++i) {
        const Vec2 triangle[3] = {centre, rim[i], rim[i + 1]};
        addClipped(pic, triangle, 3);
    }
}

void ProgressTimer::buildBar(const Picture& pic, Size size) {
    const float alpha = percentage_ / 100;
    // Share of each side that stays: at 40 %, rate 1 gives 0.4, rate 0.5 gives 0.7 and rate 0
    // gives 1. With 0.4, midpoint 0.5 and width 200 the bar runs from 60 to 140.
    const float fx = 1 - barChangeRate_.x * (1 - alpha);
    const float fy = 1 - barChangeRate_.y * (1 - alpha);
    const float x0 = (midpoint_.x - midpoint_.x * fx) * size.width;
    const float x1 = (midpoint_.x + (1 - midpoint_.x) * fx) * size.width;
    const float y0 = (midpoint_.y - midpoint_.y * fy) * size.height;
    const float y1 = (midpoint_.y + (1 - midpoint_.y) * fy) * size.height;
    const Vec2 quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    addClipped(pic, quad, 4);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    Picture pic;
    // The test for 0 % matters for a bar with both rates 0, which would otherwise come out whole.
    if (percentage_ <= 0 || opacity <= 0 || !picture(pic))
        return;
    const Color3B c = sprite_->getColor();
    const float alpha = opacity * static_cast<float>(sprite_->getOpacity());
    drawColor_ = {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(alpha))};
    // The builders append and vertexAt copies drawColor_, so the colour and both counters must be
    // set before they run.
    vertexCount_ = indexCount_ = 0;
    const Size size = sprite_->getContentSize();
    if (type_ == ProgressTimerType::Radial)
        buildRadial(pic, size);
    else
        buildBar(pic, size);
    for (int i = 0; i < vertexCount_; ++i)
        vertices_[i].position = toWorld.apply(vertices_[i].position);
    queue.addTriangles(sprite_->getTexture()->handle(), sprite_->getBlendMode(), vertices_.data(),
                       static_cast<std::size_t>(vertexCount_), indices_.data(),
                       static_cast<std::size_t>(indexCount_));
}

}  // namespace engine
