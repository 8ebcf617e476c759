#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApplication.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/services/AudioEngine.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/EngineFixture.h"
#include "support/ScratchStorage.h"
#include "unit/engine/TempDir.h"
#include "vehicles/UpgradeSpecs.h"

/// The headless backend, the game's assets and its four atlases, and stored
/// settings and a writable folder of the test's own. A test wanting only some
/// of them overrides SetUp with EngineTest::SetUp() and the helpers it needs;
/// TearDown puts back all of them either way.
class HeadlessGameFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        repeatableSeeds();
        useBackend();
        useGameAssets();
        loadAtlases();
        useScratchStorage();
    }
    void TearDown() override {
        HelloWorld::setWatchedRecording(nullptr);
        RunSeeds::reset();
        setUpgradesForRuns(std::nullopt);
        engine::stopEngine(backend);
        engine::test::forgetStorage();
        engine::FileUtils::getInstance().setAssetRoots({engine::FileUtils::defaultAssetRoot()});
        engine::FileUtils::getInstance().setSearchPaths({});
        EngineTest::TearDown();
    }

    /// Runs a test gives no seed lay the same ground every time the test runs,
    /// so a failure can be repeated: the seed the game's first run had before
    /// seeds came from the system's entropy, and those that follow from it.
    static void repeatableSeeds() { RunSeeds::seed(851401618); }
    /// The director draws and reads input through the headless backend, and
    /// sounds are recorded at full volume whatever a test before left.
    void useBackend() {
        backend.init(engine::BackendConfig{});
        engine::attachBackend(backend);
        engine::AudioEngine::getInstance()->setEffectsVolume(1);
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(1);
    }
    /// The game's own assets, at the high-resolution search path, and its
    /// options kept apart from the progress, as the game starts.
    static void useGameAssets() {
        engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        GameApplication::useGameFolders();
        GameApplication::wireScreens();
    }
    static void loadAtlases() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    /// Settings stored in, and files written to, the test's own scratch folder.
    void useScratchStorage() { engine::test::storeIn(scratch); }

    /// A finger down and up at a design point, then a frame for the switch.
    void tap(engine::Vec2 at) {
        backend.queueTouch(engine::InputEvent::Type::TouchBegan, 1, at);
        frames(1);
        backend.queueTouch(engine::InputEvent::Type::TouchEnded, 1, at);
        frames(2);
    }
    void press(engine::Key key) {
        backend.queueKey(key, true);
        frames(1);
        backend.queueKey(key, false);
        frames(2);
    }
    /// How many times the sound called name has played.
    std::size_t played(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& s : backend.playedSounds())
            n += s.name == name;
        return n;
    }
    /// Frames of 1/60 s for the given game time.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    /// Where a screenshot called name goes: the test runner's output folder
    /// when it offers one, else /tmp.
    static std::string screenshotPath(const std::string& name) {
        const char* dir = std::getenv("TEST_UNDECLARED_OUTPUTS_DIR");
        return std::string(dir ? dir : "/tmp") + "/velkaro-" + name + ".png";
    }
    /// Draws the next frame and writes it to screenshotPath(name).
    bool screenshot(const std::string& name) {
        backend.requestRaster();
        frames(1);
        const std::string path = screenshotPath(name);
        std::printf("screenshot: %s\n", path.c_str());
        return backend.saveScreenshot(path);
    }
    /// The red, green, blue and alpha bytes of the last drawn frame at a
    /// design point.
    const std::uint8_t* pixel(engine::Vec2 design) const {
        const engine::PixelBuffer& px = backend.lastFrame();
        const int x = static_cast<int>(design.x * 2), y = static_cast<int>((320 - design.y) * 2);
        return &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
    }

    engine::test::TempDir scratch;
    engine::HeadlessBackend backend;
};
