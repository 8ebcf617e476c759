#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "app/LaunchOptions.h"
#include "app/SettingsKeys.h"
#include "app/WindowSettings.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Settings.h"
#include "engine/resources/Value.h"

namespace {

using engine::kWindowCentred;
namespace ws = window_settings;

class WindowSettingsTest : public GameSceneTest {
  protected:
    static void store(const char* key, int value) {
        engine::Settings::getInstance().setIntegerForKey(key, value);
    }
    // A rejected argument list fails the test with the parser's own error but still returns the
    // options, since gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value.
    static LaunchOptions launch(const std::vector<std::string>& args) {
        LaunchOptions options;
        std::string error;
        EXPECT_TRUE(parseLaunchOptions(args, options, error)) << error;
        return options;
    }
};

TEST_F(WindowSettingsTest, TheNextWindowOpensAsTheLastWasUnlessTheCommandLineSaysOtherwise) {
    struct Case {
        const char* what;
        bool stored;
        int width, height;  // stored
        bool fullscreen;    // stored
        std::vector<std::string> args;
        int wantWidth, wantHeight, wantX;
        bool wantFullscreen;
    };
    const Case cases[] = {
        {"first launch", false, 0, 0, false, {}, 960, 640, kWindowCentred, false},
        {"as stored", true, 1200, 800, false, {}, 1200, 800, 50, false},
        {"stored fullscreen", true, 1200, 800, true, {}, 1200, 800, 50, true},
        {"--size wins",
         true,
         1200,
         800,
         false,
         {"--size", "800x600"},
         800,
         600,
         kWindowCentred,
         false},
        {"--fullscreen wins", true, 1200, 800, false, {"--fullscreen"}, 1200, 800, 50, true},
        {"too small a size reads as the smallest", true, 20, 10, false, {}, 240, 160, 50, false},
        {"too large a side reads as the largest (the display then shrinks it)",
         true,
         99999,
         800,
         false,
         {},
         16384,
         800,
         50,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::getInstance().reset();
        useScratchStorage();
        if (c.stored) {
            store(settings_keys::kWindowWidth, c.width);
            store(settings_keys::kWindowHeight, c.height);
            store(settings_keys::kWindowFullscreen, c.fullscreen ? 1 : 0);
            store(settings_keys::kWindowX, 50);
            store(settings_keys::kWindowY, 0);
            store(settings_keys::kWindowPlaced, 1);
        }
        const engine::BackendConfig config = ws::windowFor(launch(c.args));
        EXPECT_EQ(config.windowWidth, c.wantWidth);
        EXPECT_EQ(config.windowHeight, c.wantHeight);
        EXPECT_EQ(config.windowX, c.wantX);
        EXPECT_EQ(config.fullscreen, c.wantFullscreen);
        if (c.wantX != kWindowCentred) {
            EXPECT_EQ(config.windowY, 0) << "0 is a place like any other";
        }
    }
}

TEST_F(WindowSettingsTest, AWindowIsRememberedUnderItsOwnKeysAndReadBackAfterARestart) {
    store("Score", 1234);
    ws::remember({-30, 40, 1024, 700, true});
    // The window is an option, in the options file; the tokens stay progress.
    const engine::Value options = engine::readPlistFile(scratch.file("options.plist"));
    const engine::Value progress = engine::readPlistFile(scratch.file("settings.plist"));
    EXPECT_EQ(options[settings_keys::kWindowWidth], engine::Value(1024));
    EXPECT_TRUE(progress[settings_keys::kWindowWidth].isNull());
    EXPECT_EQ(progress["Score"], engine::Value(1234));
    EXPECT_TRUE(options["Score"].isNull());
    // As the next launch reads it: from the file.
    engine::Settings::getInstance().reset();
    useScratchStorage();
    const engine::BackendConfig config = ws::windowFor(launch({}));
    EXPECT_EQ(config.windowX, -30);
    EXPECT_EQ(config.windowY, 40);
    EXPECT_EQ(config.windowWidth, 1024);
    EXPECT_EQ(config.windowHeight, 700);
    EXPECT_TRUE(config.fullscreen);
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("Score", 0), 1234);

    // A centred window of no size leaves the stored place alone.
    ws::remember({kWindowCentred, kWindowCentred, 0, 0, false});
    const engine::BackendConfig again = ws::windowFor(launch({}));
    EXPECT_EQ(again.windowX, -30);
    EXPECT_EQ(again.windowWidth, 1024);
    EXPECT_FALSE(again.fullscreen);
}

}  // namespace
