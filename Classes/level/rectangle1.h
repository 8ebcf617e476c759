#pragma once

#include "scene/BodyNode.h"

/// A generated ground piece: a static box showing the platform picture tiled.
class rectangle1 : public BodyNode {
  public:
    /// The city's ground friction.
    static constexpr float kFriction = 1.0f;

    /// height and width in pixels; autoreleased, null on failure. A world
    /// other than the city gives its ground's friction.
    static rectangle1* actionWithBody(b2Body* body, HelloWorld* game, float height, float width,
                                      bool sensor, float friction = kFriction);
    /// Replaces the body's fixtures with one width × height box centred on it.
    bool initWithBody(b2Body* body, HelloWorld* game, float height, float width, bool sensor,
                      float friction);
    using BodyNode::initWithBody;
    const char* className() const override { return "rectangle1"; }
};
