/*
 * Ties a layer's touch and key switches to the context's dispatchers for as long as the layer is
 * running. Outside that time the setters only store their values; onEnter then registers what is
 * enabled and onExit takes it out again. LayerColor builds on this with a single quad drawn from
 * the node's size, colour and opacity.
 */
#include "engine/scene/Layer.h"

#include <cmath>

#include "engine/render/RenderQueue.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

void Layer::switchHandler(bool& flag, bool enabled, void (Layer::*on)(), void (Layer::*off)()) {
    // Setting the same value again must not register or unregister a second time.
    if (enabled == flag)
        return;
    flag = enabled;
    if (isRunning())
        (this->*(enabled ? on : off))();
}

void Layer::setTouchEnabled(bool enabled) {
    switchHandler(touchEnabled_, enabled, &Layer::registerTouch, &Layer::unregisterTouch);
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // The dispatcher copied the old priority into its entry, so the layer has to register anew.
    // That puts it behind others of equal priority and drops its claims on touches in progress.
    if (touchEnabled_ && isRunning()) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    switchHandler(keyboardEnabled_, enabled, &Layer::registerKeys, &Layer::unregisterKeys);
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
    // keyPriority_ is read only here, so a change made while running counts from the next
    // registration.
    getContext().keyDispatcher->addHandler(this, keyPriority_, nullptr);
}

void Layer::unregisterKeys() {
    getContext().keyDispatcher->removeHandler(this);
}

void Layer::setHandlersRegistered(bool registered) {
    if (touchEnabled_)
        registered ? registerTouch() : unregisterTouch();
    if (keyboardEnabled_)
        registered ? registerKeys() : unregisterKeys();
}

void Layer::onEnter() {
    setHandlersRegistered(true);
    Node::onEnter();
}

// An override must call this: the dispatchers hold no reference to the layer and would keep its
// pointer after it is destroyed.
void Layer::onExit() {
    setHandlersRegistered(false);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    const Size s = EngineContext::current().winSize;
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createInitialized<LayerColor>(
        [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    Layer::init();
    // Follows Layer::init, which fills the window, so that the requested size is the one that
    // remains.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha is kept as the node's opacity; draw takes it from its opacity argument, not from a
    // colour.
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
