#include "AndroidHost.h"

#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/AudioEngine.h"
#include "services/SocialProfileService.h"

using namespace engine;

// The host is a static, so it is torn down at exit, in the reverse order in
// which statics were made. What its teardown reaches (the dispatchers the
// application leaves, the audio engine it detaches) is made before it, so all
// of it is still there when the host goes. The engine starts with it, before
// any call from the Java side can make a node.
AndroidHost::AndroidHost() {
    startEngine();
    ProfileEventDispatcher::shared();
    CoreEventDispatcher::shared();
    AudioEngine::getInstance();
    FileUtils::getInstance();
    Settings::getInstance();
}

AndroidHost::~AndroidHost() {
    if (application_)
        application_->shutDown(*backend_);
}

void AndroidHost::startGame(int width, int height) {
    backend_ = std::make_unique<GlesBackend>();
    BackendConfig config;
    config.windowWidth = width;
    config.windowHeight = height;
    backend_->init(config);
    application_ = std::make_unique<GameApplication>();
    application_->attach(*backend_);
    // Start-up has said in the log what is missing, as on the desktop; the
    // activity finishes at the first frame rather than show nothing forever.
    if (!application_->applicationDidFinishLaunching())
        Director::getInstance()->end();
}

void AndroidHost::surfaceCreated(int width, int height) {
    if (!application_) {
        startGame(width, height);
        return;
    }
    backend_->surfaceCreated(width, height);
    TextureCache::getInstance()->reloadAllTextures();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
}

void AndroidHost::surfaceChanged(int width, int height) {
    if (backend_)
        backend_->surfaceChanged(width, height);
}

bool AndroidHost::renderFrame(std::int64_t frameTimeNanos) {
    Director* director = Director::getInstance();
    if (!application_)
        return true;
    if (director->hasEnded())
        return false;
    const float interval = static_cast<float>(director->getAnimationInterval());
    backend_->setFrameTime(frameTimeNanos);
    director->mainLoop(backend_->beginFrame(interval));
    backend_->endFrame(interval);
    return !director->hasEnded();
}

void AndroidHost::touch(InputEvent::Type type, int id, float x, float y) {
    if (backend_)
        backend_->queueTouch(type, id, {x, y});
}

void AndroidHost::key(int androidKeyCode, bool down) {
    if (backend_ && androidKeyCode == kKeycodeBack)
        backend_->queueKey(Key::AndroidBack, down);
}

void AndroidHost::pause() {
    if (application_)
        application_->applicationDidEnterBackground();
}

void AndroidHost::resume() {
    if (application_)
        application_->applicationWillEnterForeground();
}
