#pragma once

#include "level/Pickup.h"

/// A fuel pickup placed in the level drawing; refills the fuel, once.
class Fruit : public Pickup {
  public:
    /// Autoreleased; null on failure.
    static Fruit* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Collected by the vehicle: sound, removal and refill, the first time only.
    void touchedByHero() override;
    const char* className() const override { return "Fruit"; }
};
