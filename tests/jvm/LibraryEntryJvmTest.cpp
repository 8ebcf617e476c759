// The library's entry points as the host calls them: load, first surface,
// lost and recreated surface, frames.

#include <jni.h>

#include "JvmTestFixture.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JniHelper.h"

extern "C" {
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(JNIEnv*, jclass);
}

namespace {

TEST(LibraryEntry, LoadKeepsTheVmAndReportsVersion14) {
    engine::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(testJavaVM(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(engine::JniHelper::getJavaVM(), testJavaVM());
}

class LibrarySurface : public EngineTest {};

TEST_F(LibrarySurface, FirstSurfaceStartsTheGameAndLaterOnesRestoreIt) {
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    int foregrounds = 0;
    engine::NotificationCenter::getInstance()->addObserver(&foregrounds, "event_come_to_foreground",
                                                           [&](engine::Ref*) { ++foregrounds; });

    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(testJavaEnv(), nullptr, 960, 640);
    ASSERT_NE(director()->getBackend(), nullptr);
    EXPECT_EQ(director()->getBackend()->windowSize().width, 960);
    EXPECT_EQ(director()->getBackend()->windowSize().height, 640);
    for (int i = 0; i < 3; ++i)
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(testJavaEnv(), nullptr);
    EXPECT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    EXPECT_EQ(foregrounds, 0);

    // The context was lost: the same game goes on with its textures back.
    engine::Scene* running = director()->getRunningScene();
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(testJavaEnv(), nullptr, 960, 640);
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(testJavaEnv(), nullptr);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(director()->getRunningScene(), running);

    engine::NotificationCenter::getInstance()->removeAllObservers(&foregrounds);
    engine::AudioEngine::getInstance()->setDevice(nullptr);
}

}  // namespace
