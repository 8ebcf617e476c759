/*
 * Turns a level body into a platform sprite sized to the body's shape. The set-up takes its
 * picture from a batch, hangs it from the top-left corner and, when the shape is a four-cornered
 * polygon, sets the texture rectangle to the shape's extent in pixels. Another shape is logged,
 * keeps the picture's own size and still counts as a success.
 */
#include "level/Ground.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "scene/WorldUnits.h"

Ground* Ground::actionWithBody(b2Body* body, HelloWorld* game) {
    return createWithBody<Ground>(body, game);
}

bool Ground::initWithBody(b2Body* b, HelloWorld* g) {
    if (!initWithPicture(b, g, "platform.png", kPlatformBatch))
        return false;
    setAnchorPoint({0, 1});

    // Box2D puts the newest fixture at the head, so a body with several is measured by the last
    // one made.
    const b2Fixture* fixture = body->GetFixtureList();
    if (!fixture || fixture->GetType() != b2Shape::e_polygon) {
        engine::log("Quorlith: Platform1 with unsupported shape type");
        return true;
    }
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    if (polygon->m_count != 4) {
        engine::log("Quorlith: Platform1 with unsupported number of vertices: %d",
                    polygon->m_count);
        return true;
    }
    // Box2D reorders a polygon's corners, so the drawn size is the box's extent.
    b2Vec2 lo = polygon->m_vertices[0], hi = lo;
    for (int i = 1; i < polygon->m_count; ++i) {
        lo = b2Min(lo, polygon->m_vertices[i]);
        hi = b2Max(hi, polygon->m_vertices[i]);
    }
    const float width = (hi.x - lo.x) * kPixelsPerMetre;
    const float height = (hi.y - lo.y) * kPixelsPerMetre;
    setTextureRect(engine::Rect(getTextureRect().origin, engine::Size(width, height)));
    return true;
}
