// The options as stored and as applied: a hand-edited value out of range reads
// as the nearest valid one with one log line; each switch reaches the window;
// the options go to the options file, apart from the progress.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "GameSceneFixture.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "frontend/GameOptions.h"

namespace {

namespace go = game_options;
using engine::Settings;

class GameOptionsTest : public GameSceneTest {
  protected:
    static void store(const char* key, int value) {
        Settings::getInstance().setIntegerForKey(key, value);
    }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(GameOptionsTest, AValueOutOfRangeReadsAsTheNearestValidOneWithOneLogLine) {
    struct Case {
        const char* key;
        bool stored;
        int value;
        std::function<int()> read;
        int reads;
        bool logged;
    };
    const auto volume = [] { return go::musicVolume(); };
    const auto effects = [] { return go::effectsVolume(); };
    const auto vsync = [] { return go::vsync() ? 1 : 0; };
    const auto fps = [] { return go::showFps() ? 1 : 0; };
    const auto muted = [] { return go::muted() ? 1 : 0; };
    const auto camera = [] { return go::cameraFollows() ? 1 : 0; };
    const Case cases[] = {
        {settings_keys::kMusicVolume, false, 0, volume, 100, false},
        {settings_keys::kMusicVolume, true, 40, volume, 40, false},
        {settings_keys::kMusicVolume, true, 150, volume, 100, true},
        {settings_keys::kMusicVolume, true, -5, volume, 0, true},
        {settings_keys::kEffectsVolume, true, 1000, effects, 100, true},
        {settings_keys::kVsync, false, 0, vsync, 1, false},
        {settings_keys::kVsync, true, 0, vsync, 0, false},
        {settings_keys::kVsync, true, 7, vsync, 1, true},
        {settings_keys::kVsync, true, -1, vsync, 0, true},
        {settings_keys::kShowFps, true, 3, fps, 1, true},
        {settings_keys::kMute, true, 2, muted, 1, true},
        {settings_keys::kCameraFollow, false, 0, camera, 0, false},
        {settings_keys::kCameraFollow, true, 4, camera, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        Settings::getInstance().reset();
        useScratchStorage();
        if (c.stored)
            store(c.key, c.value);
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.reads);
        EXPECT_EQ(c.read(), c.reads);
        EXPECT_EQ(log.count(c.key), c.logged ? 1u : 0u) << "once, however often it is read";
    }
}

TEST_F(GameOptionsTest, EachSwitchReachesTheWindowAndIsStored) {
    useBackend();
    backend.setDisplays({{{0, 0, 1366, 768}, {0, 0, 1366, 740}}});
    go::setVsync(false);
    EXPECT_FALSE(backend.vsyncAsked());
    go::setShowFps(true);
    EXPECT_TRUE(engine::Director::getInstance()->isDisplayStats());
    const std::vector<engine::PixelSize> sizes = go::windowSizes();
    ASSERT_EQ(sizes.size(), 3u) << "1200 x 800 does not fit the laptop";
    go::setWindowSize(sizes[1]);
    EXPECT_EQ(backend.windowSize(), (engine::Size{720, 480}));
    EXPECT_EQ(Settings::getInstance().getIntegerForKey(settings_keys::kWindowWidth), 720);
    go::setFullscreen(true);
    EXPECT_TRUE(backend.isFullscreen());
    go::setWindowSize(sizes[2]);
    EXPECT_EQ(backend.windowSize(), (engine::Size{720, 480})) << "no size while fullscreen";
    go::setCameraFollows(true);
    EXPECT_TRUE(go::cameraFollows());
    go::setMusicVolume(30);
    go::setEffectsVolume(120);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
    go::save();

    const std::string options = fileText(Settings::getInstance().optionsFilePath());
    const std::string progress = fileText(Settings::getInstance().filePath());
    for (const char* key :
         {settings_keys::kMusicVolume, settings_keys::kEffectsVolume, settings_keys::kVsync,
          settings_keys::kShowFps, settings_keys::kCameraFollow}) {
        EXPECT_NE(options.find(key), std::string::npos) << key;
        EXPECT_EQ(progress.find(key), std::string::npos) << key;
    }
}

}  // namespace
