#pragma once

#include "scene/BodyNode.h"

/// A rectangle drawn in the level, shown as a platform hanging from its
/// top-left corner; its fixtures stay as the level reader made them.
class Ground : public BodyNode {
  public:
    /// Autoreleased; null on failure.
    static Ground* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    const char* className() const override { return "Ground"; }
};
