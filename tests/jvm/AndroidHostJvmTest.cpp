// The Android host's start-up and the game's calls to the activity when a run
// starts. The host's tests make a host of their own, so they run in a process
// of their own (see CMakeLists.txt), apart from the library's static one.

#include <algorithm>

#include "AndroidHost.h"
#include "JvmTestFixture.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "scene/HelloWorld.h"
#include "unit/engine/TempDir.h"

namespace {

class AndroidHostJvm : public JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        engine::FileUtils::getInstance().setWritablePath(scratch.path());
        engine::Settings::getInstance().setFilePath(scratch.file("settings.plist"));
    }
    void TearDown() override {
        engine::Settings::getInstance().reset();
        engine::FileUtils::getInstance().setWritablePath("");
        JvmTest::TearDown();
    }

    engine::test::TempDir scratch;
};

// It used to go on answering true with no scene: a black screen for ever.
TEST_F(AndroidHostJvm, AStartUpThatFailsEndsTheGameWithTheDesktopsLine) {
    engine::FileUtils::getInstance().setAssetRoots({scratch.file("no-such-assets")});
    engine::LogCapture logs;
    {
        AndroidHost host;
        host.surfaceCreated(960, 640);
        EXPECT_FALSE(host.renderFrame(1'000'000'000));
        EXPECT_FALSE(host.renderFrame(1'016'666'667));
    }
    EXPECT_EQ(logs.count("Velkaro cannot start: the assets folder '" +
                         scratch.file("no-such-assets") + "' is missing"),
              1u);
}

TEST_F(AndroidHostJvm, MakingARunAsksTheBannerToHide) {
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    engine::FileUtils::getInstance().setSearchPaths({"hd"});
    takeJavaCalls();
    HelloWorld::scene();
    const Calls calls = takeJavaCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hideAd"), 1);
}

}  // namespace
