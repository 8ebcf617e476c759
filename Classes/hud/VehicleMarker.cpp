/*
 * Draws an arrow on the top edge of the screen with the height of a point above it in metres.
 * follow takes that point in screen coordinates, hides or places the node and rewrites the label;
 * draw paints the arrow from two triangles laid out around the node's position.
 */
#include "hud/VehicleMarker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/RenderQueue.h"

using engine::Vec2;

namespace {
constexpr float kPixelsPerMetre = 40;
// An arrow pointing up, its tip on the top edge, with a dark rim so it shows
// on the sky and on the city alike.
constexpr float kHalfWidth = 9, kHeight = 14, kRim = 2;
constexpr engine::Color4B kFill{255, 214, 40, 255};
constexpr engine::Color4B kRimColour{30, 34, 60, 255};
// Half the arrow, its rim and 2 points more: 9 + 2 + 2 = 13, so x stays within 13 to 467.
constexpr float kEdgeMargin = kHalfWidth + kRim + 2;
constexpr float kLabelScale = 0.45f;
// The height stands beside the arrow, on the side towards the middle.
constexpr float kLabelGap = kHalfWidth + kRim + 3;
constexpr float kLabelY = -9;

void addTriangle(engine::RenderQueue& queue, const engine::AffineTransform& t, Vec2 a, Vec2 b,
                 Vec2 c, engine::Color4B colour) {
    // The queue takes four corners, so the last one is doubled to make a triangle.
    const Vec2 corners[4] = {t.apply(a), t.apply(b), t.apply(c), t.apply(c)};
    queue.addColorQuad(corners, colour);
}
}  // namespace

VehicleMarker* VehicleMarker::create() {
    return engine::createAutoreleased<VehicleMarker>();
}

bool VehicleMarker::init() {
    if (!Node::init())
        return false;
    label_ = engine::LabelBMFont::create("0 m", "MainFont.fnt");
    label_->reserve(16);
    label_->setScale(kLabelScale);
    addChild(label_);
    setVisible(false);
    return true;
}

void VehicleMarker::follow(Vec2 at) {
    if (at.y <= kScreenTop) {
        // A visible marker has a height of at least 1, so after this 0 the next climb rewrites the
        // label.
        shownHeight_ = 0;
        setVisible(false);
        return;
    }
    setVisible(true);
    const float x = std::clamp(at.x, kEdgeMargin, 480 - kEdgeMargin);
    setPosition(x, kScreenTop);
    if (label_) {
        const bool onRight = x < 240;
        label_->setAnchorPoint({onRight ? 0.0f : 1.0f, 0.5f});
        label_->setPosition(onRight ? kLabelGap : -kLabelGap, kLabelY);
    }
    // Rounded up: at y 370 it is 50 / 40 = 1.25, shown as 2 m, and just over the edge it is
    // already 1 m.
    const int height = static_cast<int>(std::ceil((at.y - kScreenTop) / kPixelsPerMetre));
    if (height == shownHeight_ || !label_)
        return;
    shownHeight_ = height;
    char text[16];
    std::snprintf(text, sizeof text, "%d m", height);
    label_->setString(text);
}

void VehicleMarker::draw(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
                         float opacity) {
    const auto faded = [opacity](engine::Color4B c) {
        c.a = static_cast<std::uint8_t>(std::lround(c.a * opacity));
        return c;
    };
    const float w = kHalfWidth, h = kHeight, r = kRim;
    // The larger rim is queued first so the fill covers its middle.
    addTriangle(queue, toWorld, {-w - r, -h - r}, {w + r, -h - r}, {0, r}, faded(kRimColour));
    addTriangle(queue, toWorld, {-w, -h}, {w, -h}, {0, -1}, faded(kFill));
}
