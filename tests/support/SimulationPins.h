#pragma once

// What seeded runs give under each simulation number (RunRecording::
// kSimulation): a digest of the ground the terrain lays from a few seeds in
// each world, the figures the built-in driver's seeded run of each vehicle
// ends with in the city, and those of the first vehicle in each world, as it
// comes and with every upgrade at the top. A change that moves any of them (a
// world's row, the upgrade table, the physics) fails the SeededGroundPin and
// SeededRunPin tests until the number is raised and its row added here:
// recordings of the old number then keep their figures but show no ghost, as
// they must. A new vehicle or world only adds its figures to the row: no
// recording of it drove before.

#include <cstdint>
#include <string>
#include <vector>

struct SimulationPin {
    std::uint32_t simulation;
    /// By world number − 1: levelDigestOf of SeededGroundPin's description of
    /// the world's ground.
    std::vector<std::string> ground;
    /// By vehicle number − 1: "distance spins total state" after
    /// `velkaro --headless --play N --autopilot --seed 7 --seconds 60`.
    std::vector<std::string> figures;
    /// By world number − 1: the same of vehicle 1 with `--world W`, and with
    /// `--world W --upgrades 5,5,5,5` (every kind at the top level).
    std::vector<std::string> worldFigures;
    std::vector<std::string> upgradedFigures;
};

inline const std::vector<SimulationPin> kSimulationPins = {
    {1,
     {"9fcfb76bf772964b"},
     {"242 1 342 game_over", "241 0 241 playing", "255 4 655 playing", "188 0 188 game_over",
      "240 0 240 playing", "191 0 191 ending", "265 1 365 game_over"},
     {},
     {}},
    // The city as it was. The moon's quarter torque and its countdown that
    // waits for a flight to land; engines, suspensions and tyres that burn
    // less fuel and handle more mildly.
    {2,
     {"9fcfb76bf772964b", "f6834534a13c6050", "4bc5833ee7028fb8", "9f126fe4a2552744"},
     {"242 1 342 game_over", "241 0 241 playing", "255 4 655 playing", "188 0 188 game_over",
      "240 0 240 playing", "191 0 191 ending", "265 1 365 game_over"},
     {"242 1 342 game_over", "116 1 216 game_over", "187 2 387 game_over", "205 13 1505 playing"},
     {"406 3 706 playing", "369 6 969 playing", "97 2 297 game_over", "186 7 886 playing"}},
};

/// The row of simulation, or null.
inline const SimulationPin* simulationPin(std::uint32_t simulation) {
    for (const SimulationPin& pin : kSimulationPins) {
        if (pin.simulation == simulation)
            return &pin;
    }
    return nullptr;
}

/// What a failure says: which number to raise, and what to pin.
inline std::string simulationPinAdvice(const std::string& what, const std::string& pin) {
    return what + " moved: raise RunRecording::kSimulation (Classes/replay/RunRecording.h) and " +
           "pin \"" + pin + "\" in the new number's row of tests/support/SimulationPins.h";
}
