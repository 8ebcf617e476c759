#pragma once

#include "level/Pickup.h"

/// A water container, generated on the ground; refills the radiator, once.
class Water : public Pickup {
  public:
    /// Autoreleased; null on failure.
    static Water* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Collected by the vehicle: sound, removal and refill, the first time only.
    void touchedByHero() override;
    const char* className() const override { return "Water"; }
};
