/*
 * Makes the director, joins a backend to it and the audio engine, and takes everything apart in a
 * fixed order.
 */
#include "engine/runtime/EngineLifecycle.h"

#include "engine/platform/Backend.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"

namespace engine {

void startEngine() {
    Director::getInstance();
}

void attachBackend(Backend& backend) {
    Director::getInstance()->setBackend(&backend);
    AudioEngine::getInstance()->setDevice(&backend.audio());
}

void stopEngine(Backend& backend) {
    // Goes first, since undelivered requests may hold scenes that reset() is about to drop.
    HttpClient::getInstance()->shutdown();
    Director::getInstance()->reset();
    TextureCache::getInstance()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeAll();
    BMFontCache::getInstance()->removeAll();
    AudioEngine::getInstance()->setDevice(nullptr);
    // Goes last, when the director and the audio engine no longer point to the backend.
    backend.shutdown();
}

}  // namespace engine
