#include "engine/scene/Layer.h"

#include <cmath>

#include "engine/render/RenderQueue.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(getContext().winSize);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    enabled ? registerTouch() : unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == keyboardEnabled_)
        return;
    keyboardEnabled_ = enabled;
    if (!isRunning())
        return;
    enabled ? registerKeys() : unregisterKeys();
}

void Layer::registerTouch() {
    // The layer is not retained by the dispatcher: it unregisters on exit.
    getContext().touchDispatcher->addTargetedHandler(this, touchPriority_, swallowsTouches_,
                                                     nullptr);
}

void Layer::unregisterTouch() {
    getContext().touchDispatcher->removeHandler(this);
}

void Layer::registerKeys() {
    getContext().keyDispatcher->addHandler(this, keyPriority_, nullptr);
}

void Layer::unregisterKeys() {
    getContext().keyDispatcher->removeHandler(this);
}

void Layer::onEnter() {
    if (touchEnabled_)
        registerTouch();
    if (keyboardEnabled_)
        registerKeys();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_)
        unregisterTouch();
    if (keyboardEnabled_)
        unregisterKeys();
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    const Size s = EngineContext::current().winSize;
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    const Size s = getContentSize();
    const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}),
                             toWorld.apply({s.width, s.height}), toWorld.apply({0, s.height})};
    const Color3B c = getColor();
    queue.addColorQuad(corners,
                       {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(opacity * 255.0f))});
}

}  // namespace engine
