// The desktop program: reads the command line, picks the window or the
// headless backend and runs the game.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopKeys.h"
#include "app/GameApplication.h"
#include "app/HeadlessReplay.h"
#include "app/LaunchOptions.h"
#include "app/RunSummary.h"
#include "app/SoakWatch.h"
#include "app/WindowSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/BackendFactory.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/ProcessSignals.h"
#include "level/LevelDump.h"
#include "replay/RunRecording.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "vehicles/UpgradeSpecs.h"

using namespace engine;

namespace {

std::unique_ptr<Backend> makeBackend(const LaunchOptions& o) {
    return runsHeadless(o) ? createHeadlessBackend() : createWindowBackend();
}

// The recording --replay or --benchmark plays, checked for this game and
// level; null (with the one line said) when it cannot be played.
std::shared_ptr<const RunRecording> recordingToPlay(const std::string& path) {
    auto recording = std::make_shared<RunRecording>();
    std::string error;
    if (!readRecordingFile(path, *recording, error)) {
        std::fprintf(stderr, "velkaro: %s: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    if (const auto why = playableHere(*recording, HelloWorld::SVGFileName())) {
        std::fprintf(stderr, "velkaro: %s: %s\n", path.c_str(), why->c_str());
        return nullptr;
    }
    return recording;
}

std::string describe(const RunFigures& f) {
    return "vehicle " + std::to_string(f.vehicle) + ", world " + std::to_string(f.world) +
           ", distance " + std::to_string(f.distance) + ", spins " + std::to_string(f.spins) +
           ", total " + std::to_string(f.total) + ", state " + f.state;
}

// --verify: 0 when the replay ended with the recording's figures, else 1.
int verdict(const std::string& path, const RunRecording& recording) {
    const RunFigures played = playedFigures();
    if (played == recording.figures) {
        std::fprintf(stderr, "velkaro: %s: verified: %s\n", path.c_str(), describe(played).c_str());
        return 0;
    }
    std::fprintf(stderr,
                 "velkaro: %s: the replay differs from the recording: it ended with %s, the "
                 "recording with %s (this build drives the run differently)\n",
                 path.c_str(), describe(played).c_str(), describe(recording.figures).c_str());
    return 1;
}

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// A level file named relative to the working folder is taken from there, not
// from the assets.
std::string levelPath(const std::string& given) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(given, ec))
        return std::filesystem::absolute(given, ec).string();
    return given;
}

// The log file of this and the last runs, in the state folder.
void startLogFile() {
    openLogFile(FileUtils::getInstance().folderPath(Folder::State) + "velkaro.log");
    logInfo("velkaro %s started", VELKARO_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
    takeProcessSignals();
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "velkaro: %s; try --help\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(launchUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velkaro %s\n", VELKARO_VERSION);
        return 0;
    }
    const bool headless = runsHeadless(options);
    if (options.verbose || options.quiet)
        setTerminalLogLevel(options.verbose ? LogLevel::Debug : LogLevel::Error);
    startEngine();
    if (!options.assets.empty())
        FileUtils::getInstance().setAssetRoots({options.assets});
    if (!options.dataDir.empty())
        FileUtils::getInstance().setWritablePath(options.dataDir);
    if (!options.dumpLevel.empty()) {
        std::string dumpError;
        const auto json = dumpLevelJson(options.dumpLevel, dumpError);
        // A file named on the command line that cannot be used is refused as
        // --level and --replay refuse theirs.
        if (!json) {
            std::fprintf(stderr, "velkaro: %s\n", dumpError.c_str());
            return 2;
        }
        std::printf("%s\n", json->c_str());
        return 0;
    }
    startLogFile();

    // Before the window's settings are read: they share the progress file.
    GameApplication::holdDataFolder();
    if (!options.level.empty()) {
        // Refused before anything starts: a run without its level is no run.
        std::string levelError;
        if (!dumpLevelJson(options.level, levelError)) {
            std::fprintf(stderr, "velkaro: --level: %s\n", levelError.c_str());
            return 2;
        }
        HelloWorld::setSVGFileName(levelPath(options.level));
    }
    const std::string playPath = options.replay.empty() ? options.benchmark : options.replay;
    std::shared_ptr<const RunRecording> played;
    if (!playPath.empty()) {
        // The level is looked up as the game will read it.
        GameApplication::useGameFolders();
        played = recordingToPlay(playPath);
        if (!played)
            return 2;
        HelloWorld::setWatchedRecording(played);
    }
    if (headless && !options.recordDraws.empty())
        std::fprintf(stderr,
                     "velkaro: --record-draws records a window's drawing; headless "
                     "nothing is recorded\n");

    // The atlases decode on worker threads while the window and renderer are
    // made, and for a window a run's backgrounds: headless, where time matters
    // less than memory, they decode when the run needs them.
    GameApplication::prefetchSharedAssets(!headless);
    std::unique_ptr<Backend> backend = makeBackend(options);
    // A window opens where the last one was; a headless run stays repeatable.
    BackendConfig config =
        headless ? window_settings::fromCommandLine(options) : window_settings::windowFor(options);
    config.mute = options.mute;
    config.vsync = config.vsync && options.vsync;
    config.paced = options.paced;
    config.drawRecordPath = options.recordDraws;
    // The replay benchmark: frames as fast as they go, each one step.
    if (!options.benchmark.empty())
        config.vsync = config.paced = false;
    if (!backend->init(config)) {
        std::fprintf(stderr, "velkaro: no window could be opened (try --headless --seconds S)\n");
        return 1;
    }

    GameApplication app;
    app.setPlayVehicle(options.play);
    app.setPlayWorld(options.world);
    setUpgradesForRuns(options.upgrades);
    app.setWatching(played != nullptr);
    app.setAutopilot(options.autopilot && !played);
    // Unless asked, the first run's seed comes from the system's entropy.
    if (options.seeded)
        RunSeeds::seed(static_cast<std::uint32_t>(options.seed));
    app.setSkipIntro(options.skipIntro);
    app.setPromotionUrl(options.promotionUrl);
    app.setBoardUrl(options.boardUrl);
    DesktopKeys keys(options.level.empty() ? "" : HelloWorld::SVGFileName(),
                     [] { return HelloWorld::scene(); });
    keys.install();
    Application::RunOptions run;
    const RunLimits limits = runLimits(options);
    run.maxFrames = limits.frames;
    run.maxWallSeconds = limits.wallSeconds;
    run.stepEveryFrame = !options.benchmark.empty();
    SoakWatch soak;
    // A window that watches a replay stays on its result; everything else ends there.
    const bool endWithReplay = played && (headless || run.stepEveryFrame);
    run.afterFrame = [&](std::uint64_t frame) {
        keys.afterFrame();
        if (endWithReplay && playedToTheEnd(*played))
            Director::getInstance()->end();
        if (options.soak)
            soak.afterFrame();
        // Only the frame that is kept is rasterised.
        if (!options.screenshot.empty() && (run.maxFrames == 0 || frame + 1 >= run.maxFrames))
            backend->requestRaster();
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    int code = app.run(*backend, run);
    if (run.stepEveryFrame && code == 0) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double frames = static_cast<double>(Director::getInstance()->getTotalFrames());
        std::printf(
            "benchmark: %.0f frames, %.3f seconds, %.1f frames per second, %.3f CPU ms "
            "per frame\n",
            frames, wall, wall > 0 ? frames / wall : 0,
            frames > 0 ? (cpuSeconds() - cpuStart) * 1000 / frames : 0);
    }
    if (options.verify && code == 0)
        code = verdict(playPath, *played);
    if (!options.screenshot.empty() && !backend->saveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "velkaro: the screenshot could not be written to %s\n",
                     options.screenshot.c_str());
        code = code ? code : 1;
    }
    if (options.summary)
        std::printf("%s\n", runSummaryJson(app, options.soak ? soak.summaryFields() : "").c_str());
    if (!headless)
        window_settings::remember(backend->windowPlace());
    app.shutDown(*backend);
    return code;
}
