#pragma once

// What driving a submitted recording again gave: the figures the board keeps,
// or why the recording is refused. Made in the verifier process, which plays
// the run with the game's own simulation; read by the server from one line of
// JSON.

#include <cstdint>
#include <string>
#include <string_view>

#include "replay/RunRecording.h"
#include "vehicles/UpgradeSpecs.h"

class HeadlessReplayer;

namespace board {

struct Verdict {
    enum class Kind {
        Verified,
        /// The recording is not one the board takes (the reason in error).
        Refused,
        /// It could not be driven now (the verifier stopped or timed out).
        Unavailable,
    };
    Kind kind = Kind::Unavailable;
    std::string error;
    /// The server's own figures (vehicle, world, distance, spins, total).
    RunFigures figures;
    /// The levels the run was driven with: the recording's (the board cannot
    /// know what the player bought).
    UpgradeLevels upgrades{};

    bool operator==(const Verdict&) const = default;
};

/// The longest run the board drives by default, in minutes of game time.
inline constexpr int kDefaultMaxMinutes = 20;

/// Checks bytes as a recording of this game, its simulation and its level,
/// no longer than maxSteps, then drives it to its end with replayer and
/// refuses it unless it ends in a finished run with the figures it claims.
/// Runs in the verifier process only: the game's engine is process-wide.
Verdict verifyRecording(HeadlessReplayer& replayer, std::string_view bytes, std::uint32_t maxSteps);

/// The verdict as one line of JSON, and back; a line that does not read is
/// an Unavailable verdict.
std::string verdictLine(const Verdict& verdict);
Verdict verdictOfLine(std::string_view line);

}  // namespace board
