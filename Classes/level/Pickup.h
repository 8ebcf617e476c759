#pragma once

#include "level/PickupRun.h"
#include "scene/BodyNode.h"

/// What the pickups share: one circle fixture in place of whatever the body
/// had, a picture from the scene atlas, and no contact events of their own
/// (the vehicle finds them in its contact list and touches them).
class Pickup : public BodyNode {
  public:
    /// The circle fixture, centred on the body; radius in metres.
    struct Fixture {
        float radius;
        float density;
        bool sensor;
    };
    /// The sensor circle of the fuel can, tyre, water container and fruit.
    static constexpr Fixture kSensorFixture{0.5f, 0.01f, true};
    /// Meter points a refilling pickup gives back.
    static constexpr float kRefill = 25.0f;

    /// Queues touchedByHero on runner when who may collect this pickup; the
    /// action keeps the pickup alive until it has run.
    void touchedBy(engine::Node* runner, Toucher who) override;
    /// What a touch does.
    virtual void touchedByHero() = 0;

  protected:
    /// Base set-up, picture, scene atlas, no contact events, the body's
    /// fixtures replaced by one circle.
    bool initPickup(b2Body* body, HelloWorld* game, const char* picture, Fixture fixture,
                    Toucher collector);
    /// The first touch plays the pickup sound, queues the body for removal and
    /// refills the run's meter; a contact that lasts until the removal
    /// touches again, and those later touches do nothing.
    void collect(void (PickupRun::*refill)(float));

  private:
    Toucher collector = Toucher::Rig;
    bool collected = false;
};
