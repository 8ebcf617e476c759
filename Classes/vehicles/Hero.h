#pragma once

#include "vehicles/Heromain.h"

/// The walking character a level file may ask for with "Heromain".
class Hero : public Heromain {
  public:
    /// Autoreleased; null when initialisation fails.
    static Hero* actionWithBody(b2Body* body, HelloWorld* game);
    /// An upright 0.5 × 1.1 m box that never rotates, animated.
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    const char* className() const override { return "Hero"; }

    /// From the ground: an upward impulse; while rising in the air, a longer jump.
    void jump() override;
    /// Walks at 5 m/s per unit of p.x, keeping the vertical velocity. Nothing calls it.
    virtual void move(engine::Vec2 p);  // NOLINT(bugprone-virtual-near-miss): not move1 or move2

    float jumpFactor = 0;
};
