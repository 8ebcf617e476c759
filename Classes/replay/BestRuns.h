#pragma once

// The best run of each vehicle in each world, kept as its recording in the
// data folder: "replays/best-N.vrun" in the city on the game's own level,
// "replays/best-N-W.vrun" in world W > 1, and "-DIGEST" before ".vrun" on a
// level file given on the command line (DIGEST the digest of the bytes the
// run was driven on). A new best replaces the old one atomically: the old
// file stays until the new one is complete. A stored best this game cannot
// read is never lost: a damaged one is kept aside as "<file>.bad-<n>" before a
// new best takes its place, and one of a newer format (or that cannot be read
// at all) is left as it is and not replaced, which is logged once.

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

    /// The file of vehicle's best in world on the level played, whose bytes
    /// have levelDigest (full path).
    static std::string pathFor(int vehicle, int world, const std::string& levelDigest);
    /// The same for the level file as it is now.
    static std::string pathFor(int vehicle, int world);
    /// The stored best of vehicle in world on the level file as it is now, if
    /// there is a readable one. Reads the file.
    static std::optional<Best> best(int vehicle, int world);
    /// The stored best's recording on the level of levelDigest, or null when
    /// there is none or it cannot be read (logged; a damaged one is kept aside).
    static std::shared_ptr<const RunRecording> load(int vehicle, int world,
                                                    const std::string& levelDigest);
    /// The same for the level file as it is now.
    static std::shared_ptr<const RunRecording> load(int vehicle, int world);
    /// Stores recording, under the world and level digest it holds, when its
    /// total beats the stored best of its vehicle there or there is none (a
    /// damaged one is kept aside first). True when it was written.
    static bool offer(const RunRecording& recording);
};
