// Every constant that tells one world from another, by world number − 1.

#include "scene/WorldSpecs.h"

#include <algorithm>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "scene/ParallaxBackground.h"
#include "scene/WorldUnits.h"

namespace {

// Low enough for a driving vehicle's chassis to sweep it up, metres.
constexpr float kReachablePickup = 3.0f;

const WorldSpec kWorldRows[] = {
    {
        .name = "City",
        .strips = {ParallaxStrip::kPictures[0], ParallaxStrip::kPictures[1],
                   ParallaxStrip::kPictures[2]},
        .groundAtlas = "platforms.plist",
        .groundTexture = "platforms.png",
        .groundFrame = "platform.png",
        .card = "World-City.png",
        .music = sounds::kRunMusic,
        .gravity = kGravity,
        .groundFriction = 1.0f,
        .driveTorque = 1.0f,
        .terrain =
            {
                .extraEvery = 2,
                .extraWeights = {1, 1, 1, 1},
                .ramps = {true, true, true, true, true, true},
                .halfGap = 200,
                .halfGapSpread = 10,
                .pickupHeight = 5.5f,
            },
        .drain = kCityDrain,
        .spins = SpinRule::Accumulated,
        .camera = CameraRule::Level,
        .countdownInFlight = true,
        .price = 0,
    },
    {
        // Sand grips less, and the heat boils the radiator dry sooner: more
        // water on the way, low dunes for ramps. Pickups a driving vehicle
        // sweeps up make runs long: fewer cans for the fuel they burn.
        .name = "Desert",
        .strips = {"Desert-1.png", "Desert-2.png", "Desert-3.png"},
        .groundAtlas = "platforms-desert.plist",
        .groundTexture = "platforms-desert.png",
        .groundFrame = "platform-desert.png",
        .card = "World-Desert.png",
        .music = "Music-Run-Desert.ogg",
        .gravity = kGravity,
        .groundFriction = 0.8f,
        .driveTorque = 1.0f,
        .terrain =
            {
                .extraEvery = 2,
                .extraWeights = {1, 1, 2, 2},
                .ramps = {true, true, true, true, false, false},
                .halfGap = 210,
                .halfGapSpread = 30,
                .pickupHeight = kReachablePickup,
            },
        .drain = {.fuel = 0.011f, .water = 0.009f, .tyre = 0.0012f},
        .spins = SpinRule::EachFlight,
        .camera = CameraRule::FollowUp,
        .countdownInFlight = true,
        .price = 2500,
    },
    {
        // Slippery, so no ramp too steep to climb on it; cold and soft on the
        // tyres: the engine burns more, the radiator barely drinks.
        .name = "Snowfield",
        .strips = {"Snow-1.png", "Snow-2.png", "Snow-3.png"},
        .groundAtlas = "platforms-snow.plist",
        .groundTexture = "platforms-snow.png",
        .groundFrame = "platform-snow.png",
        .card = "World-Snow.png",
        .music = "Music-Run-Snow.ogg",
        .gravity = kGravity,
        .groundFriction = 0.65f,
        .driveTorque = 1.0f,
        .terrain =
            {
                .extraEvery = 2,
                .extraWeights = {1, 1, 1, 2},
                .ramps = {true, false, true, true, false, false},
                .halfGap = 200,
                .halfGapSpread = 20,
                .pickupHeight = kReachablePickup,
            },
        .drain = {.fuel = 0.012f, .water = 0.003f, .tyre = 0.0004f},
        .spins = SpinRule::EachFlight,
        .camera = CameraRule::FollowUp,
        .countdownInFlight = true,
        .price = 4000,
    },
    {
        // A sixth of the city's pull: long jumps over wide gaps and many
        // spins. No air, so no water to boil and none to pick up.
        .name = "Moon",
        .strips = {"Moon-1.png", "Moon-2.png", "Moon-3.png"},
        .groundAtlas = "platforms-moon.plist",
        .groundTexture = "platforms-moon.png",
        .groundFrame = "platform-moon.png",
        .card = "World-Moon.png",
        .music = "Music-Run-Moon.ogg",
        .gravity = kGravity / 6,
        .groundFriction = 0.9f,
        .driveTorque = 0.25f,
        .terrain =
            {
                .extraEvery = 2,
                .extraWeights = {1, 1, 0, 2},
                .ramps = {true, true, true, false, false, true},
                .halfGap = 260,
                .halfGapSpread = 40,
                .pickupHeight = kReachablePickup,
            },
        .drain = {.fuel = 0.007f, .water = 0, .tyre = 0.001f},
        .spins = SpinRule::EachFlight,
        .camera = CameraRule::FollowUp,
        .countdownInFlight = false,
        .price = 6000,
    },
};

}  // namespace

const std::span<const WorldSpec> kWorldSpecs{kWorldRows};

int nearestWorld(int number, const char* readFrom) {
    if (isWorldNumber(number))
        return number;
    const int nearest = std::clamp(number, 1, worldCount());
    engine::log("%s: world %d does not exist; world %d is played", readFrom, number, nearest);
    return nearest;
}

int storedWorld() {
    return nearestWorld(
        engine::Settings::getInstance().getIntegerForKey(settings_keys::kLastWorld, 1),
        "settings \"lastWorld\"");
}
