#pragma once

// What a vehicle needs of the run it drives in: the conditions it obeys, its
// upgrades, the world and batches its parts go into, and the HUD's side of the
// run (whether the player drives, the spin announcement). The game layer
// implements it.

#include "vehicles/UpgradeSpecs.h"

class b2World;
class BodyNode;
struct RunStatus;
struct WorldSpec;

namespace engine {
class Node;
}

class VehicleRun {
  public:
    /// The phase and the fuel, water and tyre conditions.
    virtual const RunStatus& runStatus() const = 0;
    /// The world driven in: its spin rule.
    virtual const WorldSpec& playedWorld() const = 0;
    /// The levels of the vehicle's upgrades in this run.
    virtual const UpgradeLevels& drivenUpgrades() const = 0;
    virtual b2World* getWorld() const = 0;
    /// Attaches a part to the batch its parentKind names, at z.
    virtual void addBodyNode(BodyNode* node, int z) = 0;
    /// A plain vehicle from the level file becomes the run's vehicle.
    virtual void setHero(BodyNode* node) = 0;
    /// Adds an effect (the smoke of a dry radiator) over the ground, at z.
    virtual void addEffect(engine::Node* effect, int z) = 0;
    /// The player is driving: the run is neither paused nor ending.
    virtual bool isPlaying() const = 0;
    /// Announces the vehicle's best number of whole spins so far.
    virtual void displayspin(int spins) = 0;

  protected:
    ~VehicleRun() = default;
};
