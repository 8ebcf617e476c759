// The desktop program: reads the command line, picks the window or the
// headless backend and runs the game.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopKeys.h"
#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/RunSummary.h"
#include "app/SoakWatch.h"
#include "engine/platform/BackendFactory.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "level/LevelDump.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {

std::unique_ptr<Backend> makeBackend(const LaunchOptions& o) {
    return o.headless ? createHeadlessBackend() : createWindowBackend();
}

// Headless frames are a fixed 1/60 s, so a time limit is a frame count.
std::uint64_t frameLimit(const LaunchOptions& o) {
    if (o.frames)
        return o.frames;
    if (o.headless && o.seconds > 0)
        return static_cast<std::uint64_t>(std::llround(o.seconds * 60));
    return 0;
}

// A level file named relative to the working folder is taken from there, not
// from the assets.
std::string levelPath(const std::string& given) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(given, ec))
        return std::filesystem::absolute(given, ec).string();
    return given;
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "velkaro: %s\n%s", error.c_str(), launchUsage());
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
    if (!options.assets.empty())
        FileUtils::getInstance().setAssetRoots({options.assets});
    if (!options.dataDir.empty())
        FileUtils::getInstance().setWritablePath(options.dataDir);
    if (!options.dumpLevel.empty()) {
        std::string dumpError;
        const auto json = dumpLevelJson(options.dumpLevel, dumpError);
        if (!json) {
            std::fprintf(stderr, "velkaro: %s\n", dumpError.c_str());
            return 1;
        }
        std::printf("%s\n", json->c_str());
        return 0;
    }

    if (!options.level.empty())
        HelloWorld::setSVGFileName(levelPath(options.level));
    if (options.headless && !options.recordDraws.empty())
        std::fprintf(stderr,
                     "velkaro: --record-draws records a window's drawing; headless "
                     "nothing is recorded\n");

    // The atlases decode on worker threads while the window and renderer are made.
    GameApplication::prefetchSharedAssets();
    std::unique_ptr<Backend> backend = makeBackend(options);
    BackendConfig config;
    config.windowWidth = options.width;
    config.windowHeight = options.height;
    config.fullscreen = options.fullscreen;
    config.mute = options.mute;
    config.vsync = options.vsync;
    config.paced = options.paced;
    config.drawRecordPath = options.recordDraws;
    if (!backend->init(config)) {
        std::fprintf(stderr, "velkaro: no window could be opened (try --headless)\n");
        return 1;
    }
    AudioEngine::getInstance()->setDevice(&backend->audio());

    GameApplication app;
    app.setPlayVehicle(options.play);
    app.setAutopilot(options.autopilot);
    // Unseeded unless asked: runs differ as the game always had them.
    if (options.seeded)
        srand48(options.seed);
    app.setSkipIntro(options.skipIntro);
    app.setPromotionUrl(options.promotionUrl);
    DesktopKeys keys(options.level.empty() ? "" : HelloWorld::SVGFileName(),
                     [] { return HelloWorld::scene(); });
    keys.install();
    Application::RunOptions run;
    run.maxFrames = frameLimit(options);
    run.maxSeconds = options.seconds;
    SoakWatch soak;
    run.afterFrame = [&](std::uint64_t frame) {
        keys.afterFrame();
        if (options.soak)
            soak.afterFrame();
        // Only the frame that is kept is rasterised.
        if (!options.screenshot.empty() && (run.maxFrames == 0 || frame + 1 >= run.maxFrames))
            backend->requestRaster();
    };
    int code = app.run(*backend, run);
    if (!options.screenshot.empty() && !backend->saveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "velkaro: the screenshot could not be written to %s\n",
                     options.screenshot.c_str());
        code = code ? code : 1;
    }
    if (options.summary)
        std::printf("%s\n", runSummaryJson(app, options.soak ? soak.summaryFields() : "").c_str());
    // Before the scenes go: an undelivered request may hold one of them.
    HttpClient::getInstance()->shutdown();
    Director::getInstance()->reset();
    AudioEngine::getInstance()->setDevice(nullptr);
    backend->shutdown();
    return code;
}
