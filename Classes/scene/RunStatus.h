#pragma once

// Where one run stands: the three meters and the conditions they set, the
// slow-vehicle latches, the ground covered, the score and the phase. The game
// layer owns one per run; the vehicles, the pickups and the HUD see it through
// their own interfaces to the run.

#include <cstdint>

/// 0 before the game layer is set up, 1 while its scene is entered, 2 once
/// it has been: only then does the vehicle obey the pad.
enum class RunPhase : std::int32_t { Unset = 0, Entering = 1, Running = 2 };

/// How worn the tyres are, by tyreWear: new up to 25, mild up to 50, heavy up
/// to 75, worn out beyond.
enum class TyreBand { New, Mild, Heavy, WornOut };

/// The three meters, each 0 (full, new) to 100 (empty, worn out).
enum class Meter { Fuel, Water, Tyre };

/// What the slow-vehicle latch asks of the HUD's countdown in a frame.
enum class CountdownChange { None, Start, Stop };

/// How fast the meters drain: meter units per pixel of ground the vehicle has
/// not covered before.
struct MeterDrain {
    float fuel = 0, water = 0, tyre = 0;
};
/// The city's drain, and a run's until its world says otherwise.
inline constexpr MeterDrain kCityDrain{.fuel = 0.009f, .water = 0.005f, .tyre = 0.001f};

struct RunStatus {
    static constexpr float kMeterFloor = 0.0f;
    static constexpr float kMeterCeiling = 100.0f;
    /// Forward speed (metres per second) below which the countdown runs.
    static constexpr float kSlowSpeed = 2.5f;

    /// Meters, 0 to 100.
    float fuelUsed = 0, waterUsed = 0, tyreWear = 0;
    /// What new ground drains from them (the world's, the tyres' upgrade).
    MeterDrain drainPerPixel = kCityDrain;
    /// The tank's size in stock tanks (its upgrade): the fuel meter's drains
    /// and refills are divided by it.
    float fuelTank = 1;
    /// Set from the meters by updateConditions.
    bool fuelEmpty = false, waterEmpty = false;
    TyreBand tyreBand = TyreBand::New;
    /// The slow-vehicle latches.
    bool countdownArmed = false, countdownDisarmed = false;
    RunPhase phase = RunPhase::Unset;
    /// Pixels the vehicle last advanced beyond furthestX.
    float lastAdvance = 0;
    /// Furthest vehicle x in pixels this run.
    float furthestX = 0;
    std::int32_t runScore = 0;
    std::int32_t tokenBalance = 0;

    /// Drains a meter by amount; it stops at 100 (empty tank, dry radiator,
    /// worn-out tyres).
    void drain(Meter which, float amount);
    /// Refills a meter by amount; it stops at 0 (full).
    void refill(Meter which, float amount);
    void fuelbar(float amount) { drain(Meter::Fuel, amount); }
    void waterbar(float amount) { drain(Meter::Water, amount); }
    void tyrebar(float amount) { drain(Meter::Tyre, amount); }
    void fuelbarplus(float amount) { refill(Meter::Fuel, amount); }
    void waterbarplus(float amount) { refill(Meter::Water, amount); }
    void tyrebarplus(float amount) { refill(Meter::Tyre, amount); }

    /// The vehicle stands at x pixels: only ground never covered before
    /// drains the meters.
    void advanceTo(float x);
    /// The empty flags and the tyre band from the meters.
    void updateConditions();
    /// Each latch lets its change through once, until the other one has: the
    /// countdown starts once per slow spell and stops once per fast one.
    CountdownChange latchSpeed(float forwardSpeed);
    /// Adds points to runScore, then runScore to tokenBalance, which never
    /// goes below 0; huge sums saturate.
    void bankScore(int points);

    bool tyreWearMild() const { return tyreBand == TyreBand::Mild; }
    bool tyreWearHeavy() const { return tyreBand == TyreBand::Heavy; }
    bool tyreWornOut() const { return tyreBand == TyreBand::WornOut; }

  private:
    float& meterOf(Meter which);
    /// amount of a stock tank's fuel in fuel-meter units; other meters as given.
    float inMeterUnits(Meter which, float amount) const;
};
