#pragma once

// The upgrade table: the kinds of upgrade a vehicle can be given and, for each,
// what every level costs and does. A level's effect is a set of factors over
// the vehicle's own figures; level 0 is the vehicle as it comes, every factor 1,
// so a run without upgrades is the run it always was. Everything that counts,
// names, shows, stores or applies upgrades (the selection's panel, the settings
// keys, --upgrades, the recordings, the rig and the meters) goes by the rows,
// so an upgrade is added by adding a row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

/// What upgrades do, as factors over the vehicle's own figures (1: as it
/// comes). A run's effect is the product of its upgrades' effects.
struct UpgradeEffect {
    /// × the drive motor's speed (rad/s per unit of pad velocity): top speed.
    double driveSpeed = 1;
    /// × the drive motor's maximum torque (N·m).
    double driveTorque = 1;
    /// × the springs' force limit (N): how hard they hold the axles up.
    double springForce = 1;
    /// × the speed (m/s per metre of travel) the springs bring an axle back
    /// at: how soon a bounce is taken out.
    double springReturn = 1;
    /// × the tyres' friction, in every wear band.
    double grip = 1;
    /// × the tyre wear per metre of new ground.
    double tyreWear = 1;
    /// × the fuel burnt per metre of new ground: the same tank, and every
    /// can, goes further.
    double fuelPerMetre = 1;
    /// × the fuel the tank holds: the same ground, and a can, is a smaller
    /// share of the gauge.
    double tankCapacity = 1;
};

/// One level of an upgrade.
struct UpgradeLevel {
    /// Tokens; buying the level needs at least this many.
    int price;
    /// The whole effect at this level, not the step from the level below.
    UpgradeEffect effect;
};

/// One kind of upgrade.
struct UpgradeSpec {
    /// Its part of the settings key ("upgrade<vehicle>_<key>").
    const char* key;
    /// What the panel calls it.
    const char* name;
    /// Its badge, a frame of "Buttons.plist".
    const char* badge;
    /// Levels 1 up, each bought after the one below; prices grow with the level.
    std::array<UpgradeLevel, 5> levels;
};

/// The kinds, in the order of --upgrades, the recordings and the panel.
inline constexpr UpgradeSpec kUpgradeSpecs[] = {
    {
        .key = "engine",
        .name = "Engine",
        .badge = "Upgrade-Engine.png",
        .levels = {{
            {.price = 300,
             .effect = {.driveSpeed = 1.02, .driveTorque = 1.06, .fuelPerMetre = 0.88}},
            {.price = 600,
             .effect = {.driveSpeed = 1.04, .driveTorque = 1.12, .fuelPerMetre = 0.76}},
            {.price = 1000,
             .effect = {.driveSpeed = 1.06, .driveTorque = 1.18, .fuelPerMetre = 0.64}},
            {.price = 1500,
             .effect = {.driveSpeed = 1.08, .driveTorque = 1.24, .fuelPerMetre = 0.52}},
            {.price = 2200,
             .effect = {.driveSpeed = 1.10, .driveTorque = 1.30, .fuelPerMetre = 0.40}},
        }},
    },
    {
        .key = "suspension",
        .name = "Suspension",
        .badge = "Upgrade-Suspension.png",
        .levels = {{
            {.price = 200,
             .effect = {.springForce = 1.08, .springReturn = 1.06, .fuelPerMetre = 0.90}},
            {.price = 400,
             .effect = {.springForce = 1.16, .springReturn = 1.12, .fuelPerMetre = 0.80}},
            {.price = 700,
             .effect = {.springForce = 1.24, .springReturn = 1.18, .fuelPerMetre = 0.70}},
            {.price = 1100,
             .effect = {.springForce = 1.32, .springReturn = 1.24, .fuelPerMetre = 0.60}},
            {.price = 1600,
             .effect = {.springForce = 1.40, .springReturn = 1.30, .fuelPerMetre = 0.50}},
        }},
    },
    {
        .key = "tyres",
        .name = "Tyres",
        .badge = "Upgrade-Tyres.png",
        .levels = {{
            {.price = 200, .effect = {.grip = 1.03, .tyreWear = 0.85, .fuelPerMetre = 0.90}},
            {.price = 400, .effect = {.grip = 1.06, .tyreWear = 0.70, .fuelPerMetre = 0.80}},
            {.price = 700, .effect = {.grip = 1.09, .tyreWear = 0.55, .fuelPerMetre = 0.70}},
            {.price = 1100, .effect = {.grip = 1.12, .tyreWear = 0.40, .fuelPerMetre = 0.60}},
            {.price = 1600, .effect = {.grip = 1.15, .tyreWear = 0.25, .fuelPerMetre = 0.50}},
        }},
    },
    {
        .key = "tank",
        .name = "Fuel tank",
        .badge = "Upgrade-Tank.png",
        .levels = {{
            {.price = 400, .effect = {.tankCapacity = 1.4}},
            {.price = 800, .effect = {.tankCapacity = 1.8}},
            {.price = 1300, .effect = {.tankCapacity = 2.2}},
            {.price = 1900, .effect = {.tankCapacity = 2.6}},
            {.price = 2600, .effect = {.tankCapacity = 3.0}},
        }},
    },
};

/// How many kinds there are.
inline constexpr std::size_t kUpgradeKinds = std::size(kUpgradeSpecs);
/// The highest level of every kind; 0 is the vehicle as it comes.
inline constexpr int kMaxUpgradeLevel =
    static_cast<int>(std::tuple_size_v<decltype(UpgradeSpec::levels)>);

/// A level for each kind, in the table's order: engine, suspension, tyres, tank.
using UpgradeLevels = std::array<std::uint8_t, kUpgradeKinds>;

/// The effect of kind at level (0 to kMaxUpgradeLevel; 0 changes nothing).
const UpgradeEffect& levelEffect(std::size_t kind, int level);
/// The effect of a vehicle with these levels: the product of each kind's.
UpgradeEffect combinedEffect(const UpgradeLevels& levels);
/// The effect in words, each factor that is not 1 as a change in per cent:
/// "+12 % top speed, +20 % torque". "" for no change.
std::string effectWords(const UpgradeEffect& effect);

/// A stored level as a level: below 0 reads as 0, above the top as the top.
int nearestUpgradeLevel(int level);
/// Reads "E,S,T,F": one whole number 0 to kMaxUpgradeLevel per kind, comma
/// separated; nullopt for anything else.
std::optional<UpgradeLevels> parseUpgradeLevels(const std::string& text);

/// The levels stored for vehicle (number 1 up). A missing key is level 0; a
/// level out of range reads as the nearest valid one, with one log line naming
/// the key and what it held.
UpgradeLevels storedUpgrades(int vehicle);
/// Every vehicle's upgrades back to level 0 in the store (Reset; the caller
/// flushes).
void clearStoredUpgrades();
/// The levels a new run of vehicle drives with: those given by
/// setUpgradesForRuns, else the stored ones.
UpgradeLevels runUpgrades(int vehicle);
/// Every run from now on drives with levels whatever is stored (the command
/// line's --upgrades, for tests and benchmarks); nullopt goes back to the
/// stored levels.
void setUpgradesForRuns(std::optional<UpgradeLevels> levels);
