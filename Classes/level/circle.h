#pragma once

#include <cstdint>

#include "level/Pickup.h"

/// A rolling ball showing an animated figure, placed in the level drawing. It
/// stays in the game and plays a jingle each time the vehicle comes to touch it.
class circle : public Pickup {
  public:
    /// Autoreleased; null on failure.
    static circle* actionWithBody(b2Body* body, HelloWorld* game);
    /// Also makes the body dynamic and starts the figure's animation.
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Plays "you_won.wav" when this is a new touch: one that does not follow
    /// a touch in the previous step or this one.
    void touchedByHero() override;
    /// Any vehicle part touches the ball, from the ball's own actions, so it
    /// stays in charge of when.
    void touchedBy(engine::Node* runner, Toucher who) override;
    const char* className() const override { return "circle"; }

  private:
    bool touchedBefore = false;
    std::uint64_t lastTouchStep = 0;
};
