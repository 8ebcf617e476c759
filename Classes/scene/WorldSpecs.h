#pragma once

// The world table: one row per world a run can be driven in, by world number
// − 1, the city first. A row says how the world looks and sounds, how it pulls
// and grips, what ground it lays, how fast it drains the meters, how it counts
// spins and moves the camera, and what it costs. Everything that counts, names
// or shows the worlds (the command line, the recordings, the best runs, the
// picker, Reset) goes by its rows, so a world is added by adding a row.

#include <array>
#include <cstddef>
#include <span>

#include "scene/RunStatus.h"

/// How many ramp kinds the terrain knows (HelloWorld::rampNames).
inline constexpr std::size_t kRampKinds = 6;

/// How a run's spins are counted.
enum class SpinRule {
    /// The chassis angle accumulated over the whole run: counter-clockwise
    /// whole turns count, turns the other way must be turned back first.
    Accumulated,
    /// Every whole turn in the air, either way, measured from the take-off.
    EachFlight,
};

/// How the view follows the vehicle up.
enum class CameraRule {
    /// The view never moves vertically (unless the option "cameraFollow" is on).
    Level,
    /// The view rises with the vehicle when it flies above the screen.
    FollowUp,
};

/// The extras laid on the ground: which, how often, and where.
struct TerrainMix {
    /// One ground piece in this many carries an extra (every second: 2).
    int extraEvery;
    /// Relative chances of the extras, in this order: fuel can, spare tyre,
    /// water container, ramp.
    std::array<int, 4> extraWeights;
    /// The ramp kinds that may be laid, Ramp1 to Ramp6.
    std::array<bool, kRampKinds> ramps;
    /// Each half of a ramp stands this far from the ramp's centre, pixels,
    /// plus up to halfGapSpread − 1 pixels more.
    float halfGap;
    int halfGapSpread;
    /// Height of a pickup's centre, metres (the ground's top is at 2.14).
    float pickupHeight;
};

struct WorldSpec {
    /// What the player calls it (the picker and the result panel).
    const char* name;
    /// The parallax strips' pictures, nearest first.
    std::array<const char*, 3> strips;
    /// The ground: its atlas (plist and texture) and the tiled frame in it.
    const char* groundAtlas;
    const char* groundTexture;
    const char* groundFrame;
    /// The world picker's picture, a frame of "Scene.plist".
    const char* card;
    /// The run's music.
    const char* music;
    /// Metres per second squared, straight down.
    float gravity;
    /// Friction coefficient of the ground pieces (Box2D mixes it with the
    /// tyre's as the square root of the product).
    float groundFriction;
    /// × the drive motor's torque. Weaker pull presses the tyres down less
    /// hard: torque beyond what they can pass to the ground only lifts the
    /// vehicle's nose, and turns it over.
    float driveTorque;
    TerrainMix terrain;
    /// Meter units per pixel of new ground.
    MeterDrain drain;
    SpinRule spins;
    CameraRule camera;
    /// Whether the slow countdown runs while the vehicle touches nothing. Where
    /// a flight can outlast the countdown, a slow one is no stop.
    bool countdownInFlight;
    /// Tokens to unlock it; a purchase needs more than this. 0: always open.
    int price;
};

/// The worlds, by world number − 1 (WorldSpecs.cpp).
extern const std::span<const WorldSpec> kWorldSpecs;

/// How many worlds there are: numbers 1 to worldCount().
inline int worldCount() {
    return static_cast<int>(std::size(kWorldSpecs));
}

/// Whether number names a world of the table.
inline bool isWorldNumber(int number) {
    return number >= 1 && number <= worldCount();
}

/// The row of world number (1 to worldCount()).
inline const WorldSpec& worldSpec(int number) {
    return kWorldSpecs[static_cast<std::size_t>(number - 1)];
}

/// The world of a stored number: one that does not exist reads as the
/// nearest that does, with one log line naming what was read.
int nearestWorld(int number, const char* readFrom);
/// The stored "lastWorld" (the city when there is none), read as nearestWorld
/// reads it.
int storedWorld();
