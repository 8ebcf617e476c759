/*
 * Fills a layer's rectangle with a blend of two colours along a direction. draw works out the
 * corner colours from the stored members each time, so a changed colour or direction shows at the
 * next draw with nothing to rebuild. The inherited node colour plays no part in it.
 */
#include "engine/scene/LayerGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    // b - a is computed as int and may be negative: from 200 to 100 at t 0.25 gives 175.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

}  // namespace

LayerGradient* LayerGradient::create(Color4B start, Color4B end) {
    const Size s = EngineContext::current().winSize;
    return create(start, end, s.width, s.height);
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end, float width, float height) {
    return createInitialized<LayerGradient>(
        [&](LayerGradient& layer) { return layer.initWithColors(start, end, width, height); });
}

LayerGradient* LayerGradient::create(Color4B start, Color4B end, Vec2 direction) {
    LayerGradient* layer = create(start, end);
    // A zero direction is ignored here, which leaves the default top to bottom blend.
    layer->setVector(direction);
    return layer;
}

bool LayerGradient::initWithColors(Color4B start, Color4B end, float width, float height) {
    // The node's own colour stays white and opaque: the two colours carry it.
    if (!initWithColor({255, 255, 255, 255}, width, height))
        return false;
    start_ = start;
    end_ = end;
    return true;
}

void LayerGradient::setVector(Vec2 direction) {
    // A zero vector would project all corners to the same value and leave no axis to blend along.
    if (direction.x != 0 || direction.y != 0)
        direction_ = direction;
}

void LayerGradient::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    const Size s = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    float along[4];
    for (int i = 0; i < 4; ++i)
        along[i] = corners[i].dot(direction_);
    // For a 100 x 50 layer and direction (0, -1) the projections are 0, 0, -50, -50, so lo is -50
    // and span 50: the bottom corners get t 1, the top ones t 0. Dividing by span cancels the
    // vector's length.
    const float lo = *std::min_element(along, along + 4);
    const float span = *std::max_element(along, along + 4) - lo;
    // The colour is an affine function of the position, so two triangles with
    // interpolated corner colours show the exact blend.
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // span is 0 when the layer has no extent along the direction; all corners then take the
        // start colour.
        const float t = span > 0 ? (along[i] - lo) / span : 0;
        const Color4B c{mix(start_.r, end_.r, t), mix(start_.g, end_.g, t),
                        mix(start_.b, end_.b, t), mix(start_.a, end_.a, t)};
        const auto a = static_cast<std::uint8_t>(std::lround(c.a * opacity));
        v[i] = {toWorld.apply(corners[i]), {c.r, c.g, c.b, a}};
    }
    queue.addQuad(0, BlendMode::Alpha, v);
}

}  // namespace engine
