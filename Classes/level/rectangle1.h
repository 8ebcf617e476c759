#pragma once

#include "scene/BodyNode.h"

/// A generated ground piece: a static box showing the platform picture tiled.
class rectangle1 : public BodyNode {
  public:
    /// The city's ground: its frame of "platforms.plist" and its friction.
    static constexpr const char* kPlatformFrame = "platform.png";
    static constexpr float kFriction = 1.0f;

    /// height and width in pixels; autoreleased, null on failure. A world
    /// other than the city gives its ground's frame (of the platform batch's
    /// atlas) and friction.
    static rectangle1* actionWithBody(b2Body* body, HelloWorld* game, float height, float width,
                                      bool sensor, const char* frameName = kPlatformFrame,
                                      float friction = kFriction);
    /// Replaces the body's fixtures with one width × height box centred on it.
    bool initWithBody(b2Body* body, HelloWorld* game, float height, float width, bool sensor,
                      const char* frameName, float friction);
    using BodyNode::initWithBody;
    const char* className() const override { return "rectangle1"; }
};
