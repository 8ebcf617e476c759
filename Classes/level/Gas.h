#pragma once

#include "level/Pickup.h"

/// A fuel can, generated on the ground; refills the fuel, once.
class Gas : public Pickup {
  public:
    /// Autoreleased; null on failure.
    static Gas* actionWithBody(b2Body* body, HelloWorld* game);
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Collected by the vehicle: sound, removal and refill, the first time only.
    void touchedByHero() override;
    const char* className() const override { return "Gas"; }
};
