#include "hud/SpinDial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderQueue.h"

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Ahead of the vehicle, clear of it however it is turned, above the pad and
// under the distance and the top bar.
constexpr float kAhead = 95;
constexpr float kLowest = 100, kHighest = 222;
constexpr float kMargin = SpinDial::kRadius + 8;
// Each arc is drawn in pieces of at most this many degrees.
constexpr float kPieceDegrees = 15;
constexpr int kMostPieces = 24;
constexpr float kRim = 2;
constexpr float kTickLength = 4, kTickHalfWidth = 1;
constexpr float kArrowLength = 5, kArrowHalfWidth = 3.5f;
// The way Spin turns, counter-clockwise, shown on the rim left of the top.
constexpr float kArrowDegrees = 125;
constexpr engine::Color4B kRimColour{30, 34, 60, 255};
constexpr engine::Color4B kFace{251, 251, 247, 255};
constexpr engine::Color4B kTurned{138, 92, 214, 255};
constexpr engine::Color4B kToUndo{232, 68, 62, 255};

Vec2 onCircle(float radius, float degrees) {
    const float a = degrees * kPi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

struct Painter {
    engine::RenderQueue& queue;
    const engine::AffineTransform& toWorld;
    float opacity;

    engine::Color4B faded(engine::Color4B c) const {
        c.a = static_cast<std::uint8_t>(std::lround(c.a * opacity));
        return c;
    }
    engine::BlendMode blend() const {
        return opacity < 1 ? engine::BlendMode::Alpha : engine::BlendMode::Opaque;
    }
    // A sector of the disc from one angle to another (degrees, counter-clockwise
    // from the right), as one fan of triangles.
    void sector(float radius, float from, float to, engine::Color4B colour) const {
        const int pieces = std::clamp(
            static_cast<int>(std::ceil(std::fabs(to - from) / kPieceDegrees)), 1, kMostPieces);
        engine::Vertex v[kMostPieces + 2];
        int indices[kMostPieces * 3];
        const engine::Color4B c = faded(colour);
        v[0] = {toWorld.apply({0, 0}), c};
        for (int i = 0; i <= pieces; ++i)
            v[i + 1] = {toWorld.apply(onCircle(radius, from + (to - from) * i / pieces)), c};
        for (int i = 0, *at = indices; i < pieces; ++i, at += 3) {
            at[0] = 0;
            at[1] = i + 1;
            at[2] = i + 2;
        }
        queue.addTriangles(0, blend(), v, static_cast<std::size_t>(pieces) + 2, indices,
                           static_cast<std::size_t>(pieces) * 3);
    }
    void triangle(Vec2 a, Vec2 b, Vec2 c, engine::Color4B colour) const {
        const Vec2 corners[4] = {toWorld.apply(a), toWorld.apply(b), toWorld.apply(c),
                                 toWorld.apply(c)};
        queue.addColorQuad(corners, faded(colour));
    }
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, engine::Color4B colour) const {
        const Vec2 corners[4] = {toWorld.apply(a), toWorld.apply(b), toWorld.apply(c),
                                 toWorld.apply(d)};
        queue.addColorQuad(corners, faded(colour));
    }
};

}  // namespace

SpinDial* SpinDial::create() {
    return engine::createAutoreleased<SpinDial>();
}

bool SpinDial::init() {
    if (!Node::init())
        return false;
    setVisible(false);
    return true;
}

void SpinDial::follow(Vec2 at, bool inAir, int progressDegrees) {
    if (!inAir) {
        hide();
        return;
    }
    if (++stepsInAir_ < kStepsBeforeShown)
        return;
    shown_ = std::clamp(progressDegrees, -360, 359);
    setVisible(true);
    setPosition(std::clamp(at.x + kAhead, kMargin, 480 - kMargin),
                std::clamp(at.y, kLowest, kHighest));
}

void SpinDial::hide() {
    stepsInAir_ = 0;
    setVisible(false);
}

void SpinDial::draw(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
                    float opacity) {
    const Painter paint{queue, toWorld, opacity};
    const float r = kRadius;
    paint.sector(r + kRim, 0, 360, kRimColour);
    paint.sector(r, 0, 360, kFace);
    // From the top: counter-clockwise what is turned, clockwise what is to undo.
    if (shown_ != 0)
        paint.sector(r - 1, 90, 90 + static_cast<float>(shown_), shown_ > 0 ? kTurned : kToUndo);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const float a = 90.0f * static_cast<float>(quarter);
        const Vec2 along = onCircle(1, a), across = onCircle(kTickHalfWidth, a + 90);
        const Vec2 inner = along * (r - kTickLength), outer = along * r;
        paint.quad(inner - across, inner + across, outer + across, outer - across, kRimColour);
    }
    const Vec2 at = onCircle(r + kRim, kArrowDegrees);
    const Vec2 ahead = onCircle(kArrowLength, kArrowDegrees + 90);
    const Vec2 side = onCircle(kArrowHalfWidth, kArrowDegrees);
    paint.triangle(at + ahead, at + side, at - side, kRimColour);
}
