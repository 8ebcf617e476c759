#pragma once

#include "scene/BodyNode.h"

/// A generated ground piece: a static box showing the platform picture tiled.
class rectangle1 : public BodyNode {
  public:
    /// height and width in pixels; autoreleased, null on failure.
    static rectangle1* actionWithBody(b2Body* body, HelloWorld* game, float height, float width,
                                      bool sensor);
    /// Replaces the body's fixtures with one width × height box centred on it.
    bool initWithBody(b2Body* body, HelloWorld* game, float height, float width, bool sensor);
    using BodyNode::initWithBody;
    const char* className() const override { return "rectangle1"; }
};
