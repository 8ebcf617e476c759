#pragma once

#include "level/Pickup.h"

/// A spare tyre, generated on the ground; renews the tyres, once.
class Tyre : public Pickup {
  public:
    /// Autoreleased; null on failure.
    static Tyre* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Collected by the vehicle: sound, removal and refill, the first time only.
    void touchedByHero() override;
    const char* className() const override { return "Tyre"; }
};
