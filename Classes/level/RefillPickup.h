#pragma once

// The pickups that refill a meter once: the fuel can, the spare tyre, the
// water container and the fruit. They are one pickup with a row each
// (Pickups.cpp); the named classes are what the levels and the factory use.

#include "level/Pickup.h"

/// What sets one refilling pickup apart from another.
struct RefillRow {
    const char* className;
    /// Frame name in the scene atlas.
    const char* picture;
    /// The run's meter the pickup refills.
    void (PickupRun::*refill)(float);
    /// The only vehicle part that collects it.
    BodyNode::Toucher collector;
};

/// The rows, one per named pickup.
enum class RefillKind { Gas, Tyre, Water, Fruit };
const RefillRow& refillRow(RefillKind kind);

/// A pickup over one row: sensor circle, picture, and a refill of its meter
/// the first time its collector touches it.
class RefillPickup : public Pickup {
  public:
    bool initWithBody(b2Body* body, HelloWorld* game) override;
    /// Collected: sound, removal and refill, the first time only.
    void touchedByHero() override;
    const char* className() const override { return row.className; }

  protected:
    explicit RefillPickup(const RefillRow& r) : row(r) {}

  private:
    const RefillRow& row;
};

/// A refilling pickup class over row Kind, with its own actionWithBody.
template <class Self, RefillKind Kind>
class NamedRefill : public NamedBodyNode<Self, RefillPickup> {
  protected:
    NamedRefill() : NamedBodyNode<Self, RefillPickup>(refillRow(Kind)) {}
};
