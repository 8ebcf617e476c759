#pragma once

#include <box2d/box2d.h>

/// Forwards Box2D contact events to the body nodes of both fixtures (A first),
/// each only for the events its contact mask asks for.
class MyContactListener : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};
