#pragma once

// The command line of the desktop program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vehicles/UpgradeSpecs.h"

struct LaunchOptions {
    bool headless = false;
    std::uint64_t frames = 0;  // 0: no limit
    double seconds = 0;        // game time headless, real time in a window; 0: no limit
    std::string screenshot;
    bool summary = false;
    std::string dataDir;
    std::string assets;
    bool mute = false;
    bool fullscreen = false;
    int play = 0;   // vehicle 1 to vehicleCount() straight into a run; 0: the front end
    int world = 0;  // with play: the run's world, 1 (the city, also for 0) and on
    std::optional<UpgradeLevels> upgrades;  // every run's, over the stored levels
    bool skipIntro = false;  // the front end from the main menu, without the logo screens
    int width = 960;
    int height = 640;
    bool sizeGiven = false;  // --size given: over the stored window size
    bool version = false;
    bool help = false;
    bool autopilot = false;  // the built-in driver plays
    bool soak = false;       // replay ended runs; watch memory and positions
    bool seeded = false;     // --seed given: the first run's ground and those after it
    long seed = 0;
    std::string replay;     // a recording watched instead of a run of the player's
    bool verify = false;    // with replay: headless, and the figures checked against it
    std::string benchmark;  // a recording played in a window as fast as it goes
    std::string dumpLevel;  // an SVG level whose bodies are printed as JSON instead of playing
    std::string level;      // an SVG level played instead of the game's own; F5 reads it again
    std::optional<std::string> promotionUrl;  // the promotion endpoint for this run; "" for none
    std::optional<std::string> boardUrl;      // the world board's address for this run
    bool vsync = true;        // --no-vsync: the game's own pacing, not the display's
    bool paced = true;        // --uncapped: no vsync and no pacing, frames as fast as they go
    std::string recordDraws;  // every frame's drawing calls written here (tools/bench --window)
    bool verbose = false;     // -v, --verbose: the terminal shows the log from debug up
    bool quiet = false;       // --quiet: the terminal shows errors only
};

/// Parses argv (without the program name) with getopt_long: "--size 800x600",
/// "--size=800x600", unique abbreviations, "--" ending the options. False with
/// a one-line message naming the offending argument when it is unknown, lacks
/// its value or has a bad one, or when an option needs another one (headless,
/// only --play starts a run, and only --frames or --seconds ends one that is
/// not a replay).
bool parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error);

/// No window: --headless, or --verify, which replays headless.
bool runsHeadless(const LaunchOptions& options);

/// When the frame loop stops by itself (0: never).
struct RunLimits {
    std::uint64_t frames = 0;
    double wallSeconds = 0;  // real time from the first frame
};
/// Headless --seconds is counted in fixed frames; in a window it is real
/// time, since game time stops on the result screen and while paused.
RunLimits runLimits(const LaunchOptions& options);

/// The --help text: every flag and control.
const char* launchUsage();
