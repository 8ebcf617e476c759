#pragma once

#include "engine/runtime/KeyDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-screen node that can take touches and keys while it is running.
class Layer : public Node, public TouchHandler, public KeyHandler {
  public:
    static Layer* create();
    bool init() override {
        fillWindow();
        return true;
    }
    const char* className() const override { return "Layer"; }

    /// Takes touches while running, at touchPriority(), swallowing or not.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    /// Takes keys and controller buttons while running.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    void setKeyPriority(int priority) { keyPriority_ = priority; }

    void onEnter() override;
    void onExit() override;

    bool touchBegan(const Touch&) override { return false; }

  private:
    /// Sets flag to enabled and, while running, registers or unregisters.
    void switchHandler(bool& flag, bool enabled, void (Layer::*on)(), void (Layer::*off)());
    /// Registers or unregisters the handlers that are enabled.
    void setHandlersRegistered(bool registered);
    void registerTouch();
    void unregisterTouch();
    void registerKeys();
    void unregisterKeys();

    bool touchEnabled_ = false;
    bool keyboardEnabled_ = false;
    bool swallowsTouches_ = false;
    int touchPriority_ = 0;
    int keyPriority_ = 0;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override { return Layer::init(); }
    bool initWithColor(Color4B color, float width, float height);
    const char* className() const override { return "LayerColor"; }
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;
};

}  // namespace engine
