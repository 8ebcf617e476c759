// Start-up with assets that are missing or broken: the program stops before
// its first frame with a line naming the file, where it used to run on with a
// black screen (exit code 0) or end every run at once. And a settings file
// that could not be used is told to the player, not only to standard error.
// What saves stopped halfway left is removed.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "support/ScopedEnv.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StartupFilesTest : public FrontEndFixture {
  protected:
    /// scratch/assets/hd holds a link to every file of the game's assets.
    void linkGameAssets() const {
        const fs::path hd = scratch.file("assets/hd");
        fs::create_directories(hd);
        for (const auto& entry : fs::directory_iterator(VELKARO_SOURCE_DIR "/assets/hd"))
            fs::create_symlink(entry.path(), hd / entry.path().filename());
    }
    std::string asset(const std::string& name) const { return scratch.file("assets/hd/" + name); }
    void replaceAsset(const std::string& name, const std::string& bytes) const {
        fs::remove(asset(name));
        scratch.write("assets/hd/" + name, bytes);
    }

    /// Runs the program's start-up and one frame on the scratch assets; its
    /// exit code.
    int launch(GameApplication& app) {
        FileUtils::getInstance().setAssetRoots({scratch.file("assets")});
        BMFontCache::getInstance()->removeAll();
        app.setPromotionUrl("");
        Application::RunOptions once;
        once.maxFrames = 1;
        return app.run(backend, once);
    }
};

TEST_F(StartupFilesTest, AMissingOrBrokenFileStopsStartUpWithALineNamingIt) {
    const auto without = [this](const char* name) {
        return [this, name] { fs::remove(asset(name)); };
    };
    const auto junk = [this](const char* name) {
        return [this, name] { replaceAsset(name, "not what it should be"); };
    };
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::string line;  // "" when the game starts
    } cases[] = {
        {"all there", [] {}, ""},
        {"no assets folder", [this] { fs::remove_all(scratch.file("assets")); },
         "the assets folder '" + scratch.file("assets") + "' is missing"},
        {"an atlas plist missing", without("Scene.plist"), "'Scene.plist' is missing"},
        {"an atlas plist broken", junk("Buttons.plist"), "'Buttons.plist' cannot be read"},
        {"an atlas texture missing", without("platforms.png"),
         "'platforms.png', the picture of 'platforms.plist', is missing"},
        {"an atlas texture that is no picture", junk("Scene-1.png"),
         "'Scene-1.png', the picture of 'Scene-1.plist', is no picture"},
        {"the font missing", without("MainFont.fnt"), "'MainFont.fnt' is missing"},
        {"the font's page missing", without("MainFont.png"),
         "'MainFont.png', the picture of 'MainFont.fnt', is missing"},
        {"the ramp shapes missing", without("Ramp.plist"), "'Ramp.plist' is missing"},
        {"the ramp shapes broken", junk("Ramp.plist"), "'Ramp.plist' cannot be read"},
        // One frame gone is drawn as a placeholder, as before.
        {"an atlas without one of its frames",
         [this] {
             std::string plist = test::TempDir::readFile(asset("Buttons.plist"));
             const std::size_t key = plist.find("<key>Play1.png</key>");
             ASSERT_NE(key, std::string::npos);
             plist.replace(key, std::string("<key>Play1.png</key>").size(),
                           "<key>Renamed.png</key>");
             replaceAsset("Buttons.plist", plist);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.file("assets"));
        linkGameAssets();
        c.spoil();
        director()->reset();
        LogCapture logs;
        GameApplication app;
        const int code = launch(app);
        if (c.line.empty()) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(logs.count("Velkaro cannot start"), 0u);
            EXPECT_NE(director()->getRunningScene(), nullptr);
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(logs.count("Velkaro cannot start: " + c.line), 1u)
                << (logs.lines().empty() ? "" : logs.lines().back());
            // Stopped before the first scene, so before the first frame.
            EXPECT_EQ(director()->getRunningScene(), nullptr);
        }
    }
}

TEST_F(StartupFilesTest, ASettingsFileThatCouldNotBeUsedIsToldInAMessageBox) {
    const struct {
        const char* name;
        std::function<void()> plant;
        std::string told;  // "" for no message box
    } cases[] = {
        {"no file", [] {}, ""},
        {"unreadable, moved aside", [this] { scratch.write("settings.plist", "junk"); },
         "settings.plist.bad-1"},
        {"a link to nothing",
         [this] {
             fs::create_symlink(scratch.file("gone/settings.plist"),
                                scratch.file("settings.plist"));
         },
         "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.file("assets"));
        linkGameAssets();
        fs::remove(scratch.file("settings.plist"));
        fs::remove(scratch.file("settings.plist.bad-1"));
        c.plant();
        Settings::getInstance().reset();
        Settings::getInstance().setFilePath(scratch.file("settings.plist"));
        director()->reset();
        const std::size_t before = backend.messageBoxes().size();
        GameApplication app;
        EXPECT_EQ(launch(app), 0);
        if (c.told.empty()) {
            EXPECT_EQ(backend.messageBoxes().size(), before);
        } else {
            ASSERT_EQ(backend.messageBoxes().size(), before + 1);
            const ShownMessageBox& shown = backend.messageBoxes().back();
            EXPECT_EQ(shown.title, "Error");
            EXPECT_NE(shown.message.find(c.told), std::string::npos) << shown.message;
        }
    }
}

// A save the game was stopped in the middle of (SIGTERM, a crash) leaves its
// temporary file; nothing used to remove them.
TEST_F(StartupFilesTest, StartUpRemovesWhatSavesStoppedHalfwayLeftInTheGamesFolders) {
    const char* left[] = {"settings.plist.tmp-Ab3dE5gH9k", "GameServices.plist.tmp-0123456789",
                          "img.png.tmp-zzzzzzzzzz", "replays/best-1.vrun.tmp-Ab3dE5gH9k",
                          "replays/best-2-0f3a.vrun.tmp-Q1w2E3r4T5"};
    const char* kept[] = {"notes.txt.tmp-Ab3dE5gH9k", "replays/best-1.vrun",
                          "replays/best-1.vrun.bad-1"};
    linkGameAssets();
    for (const char* name : left)
        scratch.write(name, "half");
    for (const char* name : kept)
        scratch.write(name, "kept");
    director()->reset();
    GameApplication app;
    EXPECT_EQ(launch(app), 0);
    for (const char* name : left)
        EXPECT_FALSE(fs::exists(scratch.file(name))) << name;
    for (const char* name : kept)
        EXPECT_EQ(scratch.read(name), "kept") << name;
}

// Apart in the XDG folders, the options' and the downloads' folders and the
// screenshots are cleaned as well.
TEST_F(StartupFilesTest, StartUpRemovesWhatSavesStoppedHalfwayLeftInEachXdgFolder) {
    const test::ScopedEnv data("XDG_DATA_HOME", scratch.file("data").c_str());
    const test::ScopedEnv config("XDG_CONFIG_HOME", scratch.file("config").c_str());
    const test::ScopedEnv cache("XDG_CACHE_HOME", scratch.file("cache").c_str());
    FileUtils::getInstance().setWritablePath("");
    Settings::getInstance().reset();
    const char* left[] = {"data/velkaro/settings.plist.tmp-Ab3dE5gH9k",
                          "data/velkaro/screenshots/screenshot-20240309-070503.png.tmp-0123456789",
                          "config/velkaro/options.plist.tmp-zzzzzzzzzz",
                          "cache/velkaro/Downloadurl.plist.tmp-Q1w2E3r4T5"};
    linkGameAssets();
    for (const char* name : left)
        scratch.write(name, "half");
    director()->reset();
    GameApplication app;
    EXPECT_EQ(launch(app), 0);
    for (const char* name : left)
        EXPECT_FALSE(fs::exists(scratch.file(name))) << name;
}

}  // namespace
