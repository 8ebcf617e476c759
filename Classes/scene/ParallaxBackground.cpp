#include "scene/ParallaxBackground.h"

#include <cmath>
#include <cstdlib>

namespace {

template <class T>
T* makeStrip(const char* picture) {
    return engine::createInitialized<T>([&](T& strip) { return strip.initWithBody(picture); });
}

}  // namespace

bool ParallaxStrip::init(const char* picture) {
    tileA = engine::Sprite::create(picture);
    tileB = engine::Sprite::create(picture);
    tileA->setAnchorPoint({0, 0});
    tileB->setAnchorPoint({0, 0});
    tileA->setPosition(0, 0);
    tileB->setPosition(kTileWidth, 0);
    addChild(tileA, 0);
    addChild(tileB, 0);
    scheduleUpdateWithPriority(0);
    return true;
}

void ParallaxStrip::update(float) {
    // Placed before it is drawn in any case.
    if (getContext().stepsUnseen)
        return;
    const engine::Vec2 w = convertToWorldSpace({0, 0});
    if (w == lastOrigin)
        return;
    const long k = std::labs(static_cast<long>(std::trunc(w.x / kTileWidth)));
    const float here = static_cast<float>(k) * kTileWidth;
    const float next = here + kTileWidth;
    const bool even = k % 2 == 0;
    tileA->setPosition(even ? here : next, 0);
    tileB->setPosition(even ? next : here, 0);
    lastOrigin = w;
}

void ParallaxStrip::visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
                          float parentOpacity) {
    update(0);
    Node::visit(queue, parentToWorld, parentOpacity);
}

ParallaxBackground* ParallaxBackground::actionWithBody(const char* picture) {
    return makeStrip<ParallaxBackground>(picture);
}

ParallaxBackground1* ParallaxBackground1::actionWithBody(const char* picture) {
    return makeStrip<ParallaxBackground1>(picture);
}

ParallaxBackground2* ParallaxBackground2::actionWithBody(const char* picture) {
    return makeStrip<ParallaxBackground2>(picture);
}
