#pragma once

// A recorded run: everything needed to play it again (the vehicle, its world
// and upgrades, the seed of its ground, the level file it was driven on and the
// pad's buttons at every step, run-length coded) and the figures it ended with. The file is outside
// input: reading it checks every field and refuses what is off with one line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vehicles/UpgradeSpecs.h"

/// What a run ended with, as the summary and the result screen show it.
struct RunFigures {
    int vehicle = 0;
    int distance = 0;
    int spins = 0;
    int total = 0;
    std::string state = "playing";
    int world = 1;

    bool operator==(const RunFigures&) const = default;
};

/// The pad held the same buttons for steps steps.
struct PadRun {
    std::uint32_t steps = 0;
    /// Bit i set: pad button i (JoystickCar::Button) held.
    std::uint8_t buttons = 0;
};

struct RunRecording {
    /// The layout of the file. Format 2 added the world and the upgrade
    /// levels; a file of format 1 reads as the city without upgrades. Any
    /// other is refused.
    static constexpr std::uint32_t kFormatVersion = 2;
    static constexpr std::uint32_t kOldestFormat = 1;
    /// Raised whenever a change to the game makes the same inputs drive a
    /// different run; a recording of another simulation keeps its figures
    /// but its ghost is not shown.
    static constexpr std::uint32_t kSimulation = 2;
    /// The oldest simulation whose city runs without upgrades drive as this
    /// one's do: raised with kSimulation by a change that moves them.
    static constexpr std::uint32_t kCitySince = 1;
    /// Largest file read: over an hour of steps with a change every step.
    static constexpr std::size_t kMaxBytes = 1u << 20;
    /// An hour of steps.
    static constexpr std::uint32_t kMaxSteps = 60 * 60 * 60;

    std::uint32_t simulation = kSimulation;
    std::string gameVersion;
    int vehicle = 1;
    /// 1 (the city) to worldCount().
    int world = 1;
    UpgradeLevels upgrades{};
    std::uint32_t seed = 0;
    /// The level file's name as the game was given it, and the digest of its bytes.
    std::string levelName;
    std::string levelDigest;
    /// Steps recorded: the sum of the pad runs.
    std::uint32_t steps = 0;
    RunFigures figures;
    std::vector<PadRun> pad;

    /// Appends one step's buttons, extending the last run when they are the same.
    void addStep(std::uint8_t buttons);
};

/// Whether text holds a control character (C0, DEL, or C1 in UTF-8): what a
/// terminal would obey instead of showing. A recording's texts never do.
bool holdsControlCharacter(std::string_view text);
/// text with every byte of its control characters written as \xNN.
std::string escapedControlCharacters(std::string_view text);

/// The file's bytes.
std::string encodeRecording(const RunRecording& recording);
/// Sets the length and checksum of a recording's bytes to match them (files
/// made by hand in tests and fuzzing).
void resealRecording(std::string& bytes);
/// Reads bytes into out. False with a one-line reason in error ("truncated",
/// "not a Velkaro recording", ...) when anything is off, a text holding a
/// control character included.
bool decodeRecording(std::string_view bytes, RunRecording& out, std::string& error);
/// True when bytes are a recording of a newer format than this game reads
/// (kept for the game that wrote it, never replaced).
bool isNewerRecordingFormat(std::string_view bytes);
/// Reads the file at path; the reason names no path.
bool readRecordingFile(const std::string& path, RunRecording& out, std::string& error);
/// Why a recording cannot be played with this game on levelFile, or nothing
/// when it can: a newer game, or another level file (naming the one it expects).
std::optional<std::string> playableHere(const RunRecording& recording,
                                        const std::string& levelFile);

/// Whether this game drives the recording's inputs to the run it recorded:
/// one of this simulation, or a city run without upgrades of a simulation
/// that drove the city as this one does.
bool drivesAsRecorded(const RunRecording& recording);

/// The version of this game, "0.1.0".
const char* gameVersion();
/// The digest of the level file's bytes (levelDigestOf), looked up like the
/// game reads it; "" when it cannot be read.
std::string levelDigest(const std::string& levelFile);
/// The last part of a path.
std::string baseName(const std::string& path);
