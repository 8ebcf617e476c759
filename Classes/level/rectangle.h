#pragma once

#include "scene/BodyNode.h"

/// Whatever was drawn becomes an upright post 1 metre wide and 6 metres high.
class rectangle : public BodyNode {
  public:
    /// Autoreleased; null on failure.
    static rectangle* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    const char* className() const override { return "rectangle"; }
};
