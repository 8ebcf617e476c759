#pragma once

// The best run of each vehicle, kept as its recording in the data folder:
// "replays/best-N.vrun" on the game's own level, "replays/best-N-DIGEST.vrun"
// on a level file given on the command line (DIGEST that file's digest). A
// new best replaces the old one atomically: the old file stays until the new
// one is complete.

#include <memory>
#include <optional>
#include <string>

#include "replay/RunRecording.h"

class BestRuns {
  public:
    /// What a stored best shows: its figures, and whether its ghost can be
    /// raced (recorded by a game with this one's simulation).
    struct Best {
        int total = 0;
        int distance = 0;
        int spins = 0;
        std::uint32_t seed = 0;
        bool ghostable = false;
    };

    /// The file of vehicle's best on the level being played (full path).
    static std::string pathFor(int vehicle);
    /// The stored best of vehicle on the level being played, if there is a
    /// readable one. Reads the file.
    static std::optional<Best> best(int vehicle);
    /// The stored best's recording, or null when there is none or it cannot
    /// be read (logged).
    static std::shared_ptr<const RunRecording> load(int vehicle);
    /// Stores recording when its total beats the stored best of its vehicle
    /// (or there is none). True when it was written.
    static bool offer(const RunRecording& recording);
};
