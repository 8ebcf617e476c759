/*
 * Draws Box2D's debug output through the engine's render queue. Each draw primes the nested drawer
 * with the queue, the metre-to-screen transform and the opacity, then lends it to the world, whose
 * DebugDraw calls back into the Draw methods. Those come down to quads for lines and points and
 * triangle fans for fills. begin must run before these callbacks, since the queue pointer and line
 * width come from it. The static helpers find the view by its tag on the game layer.
 */
#include "scene/PhysicsDebugNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::Vec2;

namespace {

constexpr int kCircleSegments = 24;
constexpr float kFillAlpha = 0.5f;
constexpr float kLineWidthPoints = 1.0f;
constexpr float kAxisMetres = 0.4f;

// Clamps before scaling so that an out-of-range colour cannot wrap in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

PhysicsDebugNode* PhysicsDebugNode::create(b2World* world) {
    return engine::createAutoreleased<PhysicsDebugNode>(world);
}

bool PhysicsDebugNode::init(b2World* world) {
    if (!Node::init())
        return false;
    // A missing world is logged but not refused: init still succeeds, and draw returns early.
    if (!world)
        engine::log("PhysicsDebugNode: made without a world; it draws nothing");
    world_ = world;
    // DebugDraw consults these flags, so bounding boxes, contact pairs and centres of mass are
    // left out.
    drawer_.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    return true;
}

PhysicsDebugNode* PhysicsDebugNode::attachedTo(const HelloWorld* game) {
    // The cast means that a child of another type carrying the same tag counts as no view.
    return game ? dynamic_cast<PhysicsDebugNode*>(game->getChildByTag(kTag)) : nullptr;
}

bool PhysicsDebugNode::toggle(HelloWorld* game) {
    if (PhysicsDebugNode* view = attachedTo(game)) {
        game->removeChild(view);
        return false;
    }
    attach(game);
    // Looks the view up again instead of assuming success, because attach does nothing for a null
    // game.
    return attachedTo(game) != nullptr;
}

void PhysicsDebugNode::attach(HelloWorld* game) {
    if (!game || attachedTo(game))
        return;
    game->addChild(create(game->getWorld()), kZOrder, kTag);
}

void PhysicsDebugNode::draw(engine::RenderQueue& queue, const AffineTransform& toWorld,
                            float opacity) {
    if (!world_)
        return;
    // Box2D works in metres; the layer's points are 40 to the metre.
    drawer_.begin(queue, toWorld * AffineTransform::scaling(kPixelsPerMetre, kPixelsPerMetre),
                  opacity);
    // The drawer is lent only for this call, so the world never keeps a
    // pointer into a node that may be gone.
    world_->SetDebugDraw(&drawer_);
    world_->DebugDraw();
    world_->SetDebugDraw(nullptr);
}

void PhysicsDebugNode::Drawer::begin(engine::RenderQueue& queue, const AffineTransform& toWorld,
                                     float opacity) {
    queue_ = &queue;
    toWorld_ = toWorld;
    opacity_ = opacity;
    // The square root of the determinant is the transform's mean scale, which rotation does not
    // change. At 40 units to the metre the half width is 0.5 / 40 = 0.0125 m, and a transform
    // collapsed to zero area gives 0 instead of a division by zero.
    const float scale = std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    halfWidth_ = scale > 0 ? kLineWidthPoints / 2 / scale : 0;
}

// Alpha is the product of Box2D's own, the caller's and the node's opacity. An opaque colour
// filled at 0.5 in a node at half opacity gives 0.25, stored as 64.
Color4B PhysicsDebugNode::Drawer::colour(const b2Color& c, float alpha) const {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha * opacity_)};
}

Vec2 PhysicsDebugNode::Drawer::toScreen(const b2Vec2& p) const {
    return toWorld_.apply({p.x, p.y});
}

// Widens the segment into a quad in metres before transforming it: side is the unit direction
// turned a quarter turn and scaled to the half width. From (0, 0) to (2, 0) with a half width of
// 0.0125, the corners lie at y = -0.0125 and y = 0.0125.
void PhysicsDebugNode::Drawer::line(const b2Vec2& a, const b2Vec2& b, Color4B c) {
    b2Vec2 along = b - a;
    // Normalize returns 0 for a segment shorter than b2_epsilon and leaves the vector unscaled, so
    // a fixed unit direction replaces it and side keeps its proper length.
    if (along.Normalize() < b2_epsilon)
        along.Set(1, 0);
    const b2Vec2 side(-along.y * halfWidth_, along.x * halfWidth_);
    const engine::Vertex quad[4] = {{toScreen(a - side), c},
                                    {toScreen(b - side), c},
                                    {toScreen(b + side), c},
                                    {toScreen(a + side), c}};
    queue_->addQuad(0, engine::BlendMode::Alpha, quad);
}

void PhysicsDebugNode::Drawer::outline(const b2Vec2* vertices, int32 count, const b2Color& color) {
    const Color4B c = colour(color, 1);
    // The modulo closes the loop: with four vertices the last edge runs from 3 back to 0.
    for (int32 i = 0; i < count; ++i)
        line(vertices[i], vertices[(i + 1) % count], c);
}

// Five vertices give the triangles (0,1,2), (0,2,3) and (0,3,4). Fewer than three enclose no area
// and are skipped.
void PhysicsDebugNode::Drawer::fill(const b2Vec2* vertices, int32 count, const b2Color& color) {
    if (count < 3)
        return;
    const Color4B c = colour(color, kFillAlpha);
    // Clearing keeps the capacity, so the buffers are reused from one shape to the next.
    vertices_.clear();
    indices_.clear();
    for (int32 i = 0; i < count; ++i)
        vertices_.push_back({toScreen(vertices[i]), c});
    // Box2D's polygons are convex: a fan covers them.
    for (int32 i = 1; i + 1 < count; ++i)
        indices_.insert(indices_.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    queue_->addTriangles(0, engine::BlendMode::Alpha, vertices_.data(), vertices_.size(),
                         indices_.data(), indices_.size());
}

void PhysicsDebugNode::Drawer::circleOutline(const b2Vec2& centre, float radius,
                                             const b2Color& color, bool filled) {
    // The ring has its own buffer because fill clears vertices_ while it is still reading these
    // points.
    ring_.clear();
    for (int i = 0; i < kCircleSegments; ++i) {
        // Steps of 15 degrees: i = 6 is a quarter turn and i = 23 ends at 345 degrees, leaving
        // outline to close the circle.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        ring_.push_back(centre + radius * b2Vec2(std::cos(a), std::sin(a)));
    }
    if (filled)
        fill(ring_.data(), kCircleSegments, color);
    outline(ring_.data(), kCircleSegments, color);
}

void PhysicsDebugNode::Drawer::DrawPolygon(const b2Vec2* vertices, int32 vertexCount,
                                           const b2Color& color) {
    outline(vertices, vertexCount, color);
}

void PhysicsDebugNode::Drawer::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount,
                                                const b2Color& color) {
    fill(vertices, vertexCount, color);
    outline(vertices, vertexCount, color);
}

void PhysicsDebugNode::Drawer::DrawCircle(const b2Vec2& center, float radius,
                                          const b2Color& color) {
    circleOutline(center, radius, color, false);
}

void PhysicsDebugNode::Drawer::DrawSolidCircle(const b2Vec2& center, float radius,
                                               const b2Vec2& axis, const b2Color& color) {
    circleOutline(center, radius, color, true);
    // The spoke shows how a wheel turns.
    line(center, center + radius * axis, colour(color, 1));
}

void PhysicsDebugNode::Drawer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2,
                                           const b2Color& color) {
    line(p1, p2, colour(color, 1));
}

// Each arm is 0.4 m long, 16 pixels of the layer, with the body's x axis in red and its y axis in
// green.
void PhysicsDebugNode::Drawer::DrawTransform(const b2Transform& xf) {
    line(xf.p, xf.p + kAxisMetres * xf.q.GetXAxis(), colour(b2Color(1, 0, 0), 1));
    line(xf.p, xf.p + kAxisMetres * xf.q.GetYAxis(), colour(b2Color(0, 1, 0), 1));
}

// halfWidth_ is half a point in metres, so size scales it to half the square's side: at 40 units
// to the metre, size 5 gives 0.0625 m, a side of 5 units.
void PhysicsDebugNode::Drawer::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
    // size is in screen points; the square is drawn in metres.
    const float half = halfWidth_ * size;
    const Color4B c = colour(color, 1);
    const engine::Vertex quad[4] = {{toScreen(p + b2Vec2(-half, -half)), c},
                                    {toScreen(p + b2Vec2(half, -half)), c},
                                    {toScreen(p + b2Vec2(half, half)), c},
                                    {toScreen(p + b2Vec2(-half, half)), c}};
    queue_->addQuad(0, engine::BlendMode::Alpha, quad);
}
