#pragma once

#include <box2d/box2d.h>

/// Installed in the game world; joints and fixtures that go with their body
/// need no bookkeeping of their own.
class MyDestructionListener : public b2DestructionListener {
  public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};
