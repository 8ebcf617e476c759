// The library's entry points as the host calls them, with the test VM's
// environment: load, first surface, frames, pause and resume, lost and
// recreated surface. There is no GL context here: the game runs undrawn.

#include "JvmTestFixture.h"
#include "VelkaroJni.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JniHelper.h"
#include "support/ScratchStorage.h"

namespace {

TEST(LibraryEntry, LoadKeepsTheVmAndReportsVersion14) {
    // Clears the VM the test environment has set, so the last check can only pass if JNI_OnLoad
    // stored it. That also leaves the helper usable for later tests.
    engine::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(testJavaVM(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(engine::JniHelper::getJavaVM(), testJavaVM());
}

class LibrarySurface : public EngineTest {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock += 16'666'667;
            EXPECT_TRUE(Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(
                testJavaEnv(), nullptr, clock));
        }
    }
    jlong clock = 1'000'000'000;
    // The game started here keeps its files in a folder of the test's own.
    engine::test::ScratchStorage storage;
};

TEST_F(LibrarySurface, FirstSurfaceStartsTheGamePauseStopsItAndLaterSurfacesRestoreIt) {
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    int foregrounds = 0;
    // The counter's address serves as the observer's identity. The lambda holds a reference to the
    // counter, so the observer is removed before the test returns.
    engine::NotificationCenter::getInstance()->addObserver(&foregrounds, "event_come_to_foreground",
                                                           [&](engine::Ref*) { ++foregrounds; });

    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(testJavaEnv(), nullptr, 960, 640);
    ASSERT_NE(director()->getBackend(), nullptr);
    EXPECT_EQ(director()->getBackend()->windowSize().width, 960);
    EXPECT_EQ(director()->getBackend()->windowSize().height, 640);
    frames(3);
    EXPECT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 3u);

    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeResize(testJavaEnv(), nullptr, 1280,
                                                                   720);
    EXPECT_EQ(director()->getBackend()->windowSize().width, 1280);
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnPause(testJavaEnv(), nullptr);
    // While paused, nativeRender still returns true, as frames() checks, but the director's count
    // stays at 3. The one frame after the resume makes it 4.
    frames(3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnResume(testJavaEnv(), nullptr);
    frames(1);
    EXPECT_EQ(director()->getTotalFrames(), 4u);
    // The first start, the resize and the plain pause and resume must not send the event; the
    // second nativeInit below sends it once.
    EXPECT_EQ(foregrounds, 0);

    // The context was lost: the same game goes on with its textures back.
    engine::Scene* running = director()->getRunningScene();
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(testJavaEnv(), nullptr, 960, 640);
    frames(1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(director()->getRunningScene(), running);

    engine::NotificationCenter::getInstance()->removeAllObservers(&foregrounds);
    // The audio engine outlives this test, so it must not keep a device from this run.
    engine::AudioEngine::getInstance()->setDevice(nullptr);
}

}  // namespace
