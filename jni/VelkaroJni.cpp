// The library's entry points for the Android host: the load hook keeps the
// Java VM, the renderer's surface callback starts the game or, when the
// graphics context was lost, brings its textures back, and the renderer's
// frame callback runs one frame. Outside Android the library draws with the
// headless backend, so a plain Java program can host it.

#include <jni.h>

#include <memory>

#include "app/GameApplication.h"
#include "engine/platform/BackendFactory.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/JniHelper.h"
#include "services/CloudSyncService.h"
#include "services/SocialProfileService.h"

using namespace engine;

namespace {

// The host is a static, so it is torn down at exit, in the reverse order in
// which statics were made. What its teardown reaches (the dispatchers the
// application leaves, the audio engine it detaches) is made before it, so all
// of it is still there when the host goes.
struct Host {
    Host() {
        ProfileEventDispatcher::shared();
        CoreEventDispatcher::shared();
        AudioEngine::getInstance();
        FileUtils::getInstance();
        Settings::getInstance();
    }
    ~Host() {
        if (application)
            application->shutDown(*backend);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The application goes before the backend it was attached to.
    std::unique_ptr<Backend> backend;
    std::unique_ptr<GameApplication> application;
};

Host& host() {
    static Host instance;
    return instance;
}

void startGame(int width, int height) {
    Host& h = host();
    h.backend = createHeadlessBackend();
    BackendConfig config;
    config.windowWidth = width;
    config.windowHeight = height;
    h.backend->init(config);
    AudioEngine::getInstance()->setDevice(&h.backend->audio());
    h.application = std::make_unique<GameApplication>();
    h.application->attach(*h.backend);
    h.application->applicationDidFinishLaunching();
}

void restoreGraphics() {
    TextureCache::getInstance()->reloadAllTextures();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

/// The rendering surface exists (again) at width x height pixels.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(JNIEnv*, jclass,
                                                                                    jint width,
                                                                                    jint height) {
    if (!host().application)
        startGame(width, height);
    else
        restoreGraphics();
}

/// One frame of the game.
JNIEXPORT void JNICALL Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(JNIEnv*,
                                                                                      jclass) {
    Host& h = host();
    if (!h.application)
        return;
    Director* director = Director::getInstance();
    const float interval = static_cast<float>(director->getAnimationInterval());
    director->mainLoop(h.backend->beginFrame(interval));
    h.backend->endFrame(interval);
}

}  // extern "C"
