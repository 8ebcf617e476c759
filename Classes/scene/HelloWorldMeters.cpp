#include <algorithm>
#include <cstdint>
#include <limits>

#include <box2d/box2d.h>

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "hud/HUD.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"

namespace {
constexpr float kMeterFloor = 0.0f;
constexpr float kMeterCeiling = 100.0f;
// Meter units per pixel of ground the vehicle has not covered before.
constexpr float kFuelPerPixel = 0.009f;
constexpr float kWaterPerPixel = 0.005f;
constexpr float kTyreWearPerPixel = 0.001f;
// Tyre wear beyond which the tyres grip less: mild, heavy, worn out.
constexpr float kMildWearAbove = 25.0f;
constexpr float kHeavyWearAbove = 50.0f;
constexpr float kWornOutAbove = 75.0f;
// Forward speed (metres per second) below which the countdown runs.
constexpr float kSlowSpeed = 2.5f;

void drain(float& meter, float amount) {
    meter = std::min(meter + amount, kMeterCeiling);
}

void refill(float& meter, float amount) {
    meter = std::max(meter - amount, kMeterFloor);
}

// Scores are summed wide so a huge total saturates instead of overflowing.
std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void HelloWorld::fuelbar(float amount) {
    drain(fuelUsed, amount);
}

void HelloWorld::waterbar(float amount) {
    drain(waterUsed, amount);
}

void HelloWorld::tyrebar(float amount) {
    drain(tyreWear, amount);
}

void HelloWorld::fuelbarplus(float amount) {
    refill(fuelUsed, amount);
}

void HelloWorld::waterbarplus(float amount) {
    refill(waterUsed, amount);
}

void HelloWorld::tyrebarplus(float amount) {
    refill(tyreWear, amount);
}

void HelloWorld::truckconditions() {
    if (hero) {
        const float x = hero->getPosition().x;
        // Only ground never covered before costs anything.
        if (x > furthestX) {
            lastAdvance = x - furthestX;
            furthestX = x;
            fuelbar(lastAdvance * kFuelPerPixel);
            waterbar(lastAdvance * kWaterPerPixel);
            tyrebar(lastAdvance * kTyreWearPerPixel);
        }
    }

    fuelEmpty = fuelUsed >= kMeterCeiling;
    waterEmpty = waterUsed >= kMeterCeiling;
    tyreWearMild = tyreWear > kMildWearAbove && tyreWear <= kHeavyWearAbove;
    tyreWearHeavy = tyreWear > kHeavyWearAbove && tyreWear <= kWornOutAbove;
    tyreWornOut = tyreWear > kWornOutAbove;

    if (!hero || !hero->body)
        return;
    // Each latch lets its call through once, until the other one has fired:
    // the countdown starts once per slow spell and stops once per fast one.
    const float forwardSpeed = hero->body->GetLinearVelocity().x;
    if (forwardSpeed < kSlowSpeed && !countdownArmed) {
        countdownArmed = true;
        countdownDisarmed = false;
        if (hud)
            hud->ScheduleMethod();
    }
    if (forwardSpeed >= kSlowSpeed && !countdownDisarmed) {
        countdownDisarmed = true;
        countdownArmed = false;
        if (hud)
            hud->UnScheduleMethod();
    }
}

void HelloWorld::increaseScore(int points) {
    runScore = saturate(std::int64_t{runScore} + points);
    tokenBalance = std::max(saturate(std::int64_t{tokenBalance} + runScore), 0);
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(settings_keys::kScore, tokenBalance);
    settings.flush();
}
