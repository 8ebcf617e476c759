#include "scene/RunStatus.h"

#include <algorithm>
#include <limits>

namespace {
// Tyre wear beyond which the tyres grip less: mild, heavy, worn out.
constexpr float kMildWearAbove = 25.0f;
constexpr float kHeavyWearAbove = 50.0f;
constexpr float kWornOutAbove = 75.0f;

// Scores are summed wide so a huge total saturates instead of overflowing.
std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

float& RunStatus::meterOf(Meter which) {
    switch (which) {
        case Meter::Fuel:
            return fuelUsed;
        case Meter::Water:
            return waterUsed;
        case Meter::Tyre:
            break;
    }
    return tyreWear;
}

float RunStatus::inMeterUnits(Meter which, float amount) const {
    return which == Meter::Fuel ? amount / fuelTank : amount;
}

void RunStatus::drain(Meter which, float amount) {
    float& m = meterOf(which);
    m = std::min(m + inMeterUnits(which, amount), kMeterCeiling);
}

void RunStatus::refill(Meter which, float amount) {
    float& m = meterOf(which);
    m = std::max(m - inMeterUnits(which, amount), kMeterFloor);
}

void RunStatus::advanceTo(float x) {
    if (x <= furthestX)
        return;
    lastAdvance = x - furthestX;
    furthestX = x;
    fuelbar(lastAdvance * drainPerPixel.fuel);
    waterbar(lastAdvance * drainPerPixel.water);
    tyrebar(lastAdvance * drainPerPixel.tyre);
}

void RunStatus::updateConditions() {
    fuelEmpty = fuelUsed >= kMeterCeiling;
    waterEmpty = waterUsed >= kMeterCeiling;
    // Tested from the worst band down with strict comparisons, so a wear of exactly 75 is still
    // Heavy.
    if (tyreWear > kWornOutAbove)
        tyreBand = TyreBand::WornOut;
    else if (tyreWear > kHeavyWearAbove)
        tyreBand = TyreBand::Heavy;
    else if (tyreWear > kMildWearAbove)
        tyreBand = TyreBand::Mild;
    else
        tyreBand = TyreBand::New;
}

CountdownChange RunStatus::latchSpeed(float forwardSpeed) {
    // Both latches begin open, so the first call reports Start below 2.5 and Stop at 2.5 or above.
    if (forwardSpeed < kSlowSpeed && !countdownArmed) {
        countdownArmed = true;
        countdownDisarmed = false;
        return CountdownChange::Start;
    }
    if (forwardSpeed >= kSlowSpeed && !countdownDisarmed) {
        countdownDisarmed = true;
        countdownArmed = false;
        return CountdownChange::Stop;
    }
    return CountdownChange::None;
}

void RunStatus::bankScore(int points) {
    runScore = saturate(std::int64_t{runScore} + points);
    // Adds the whole running score, not just the new points: from zero, banking 10 and then 5
    // leaves runScore 15 and tokenBalance 25.
    tokenBalance = std::max(saturate(std::int64_t{tokenBalance} + runScore), 0);
}
