#pragma once

// What seeded runs give under each simulation number (RunRecording::
// kSimulation): a digest of the ground the terrain lays from a few seeds, and
// the figures the built-in driver's seeded run of each vehicle ends with. A
// change that moves either fails the SeededGroundPin and SeededRunPin tests
// until the number is raised and its row added here: recordings of the old
// number then keep their figures but show no ghost, as they must. A new
// vehicle only adds its figures to the row: no recording of it drove before.

#include <cstdint>
#include <string>
#include <vector>

struct SimulationPin {
    std::uint32_t simulation;
    /// levelDigestOf of SeededGroundPin's description of the ground.
    const char* ground;
    /// By vehicle number − 1: "distance spins total state" after
    /// `velkaro --headless --play N --autopilot --seed 7 --seconds 60`.
    std::vector<std::string> figures;
};

inline const std::vector<SimulationPin> kSimulationPins = {
    {1,
     "9fcfb76bf772964b",
     {"242 1 342 game_over", "241 0 241 playing", "255 4 655 playing", "188 0 188 game_over",
      "240 0 240 playing", "191 0 191 ending", "265 1 365 game_over"}},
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
