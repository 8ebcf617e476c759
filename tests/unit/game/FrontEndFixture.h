#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "services/PopupBridge.h"
#include "support/EngineFixture.h"
#include "unit/engine/TempDir.h"

/// The headless backend, the game's assets and atlases, and stored settings
/// and a writable folder of the test's own; no promotion configured.
class FrontEndFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend.init(engine::BackendConfig{});
        director()->setBackend(&backend);
        engine::AudioEngine::getInstance()->setDevice(&backend.recordedAudio());
        engine::AudioEngine::getInstance()->setEffectsVolume(1);
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(1);
        engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
        engine::FileUtils::getInstance().setWritablePath(scratch.path());
        engine::Settings::getInstance().setFilePath(scratch.file("settings.plist"));
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
        PopupBridge::record() = {};
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->shutdown();
        director()->reset();
        engine::AudioEngine::getInstance()->setDevice(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::AutoreleasePool::instance().drain();
        PopupBridge::record() = {};
        engine::Settings::getInstance().reset();
        engine::FileUtils::getInstance().setWritablePath("");
        engine::FileUtils::getInstance().setAssetRoots({engine::FileUtils::defaultAssetRoot()});
        engine::FileUtils::getInstance().setSearchPaths({});
        EngineTest::TearDown();
    }

    static int stored(const std::string& key) {
        return engine::Settings::getInstance().getIntegerForKey(key, 0);
    }
    static void store(const std::string& key, int value) {
        engine::Settings::getInstance().setIntegerForKey(key, value);
        engine::Settings::getInstance().flush();
    }

    /// Runs the scene and enters it.
    void start(engine::Scene* scene) {
        director()->runWithScene(scene);
        frames(1);
    }
    /// The running screen's layer as T, or null.
    template <class T>
    static T* screen() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    /// The first child of node that is a T, or null.
    template <class T>
    static T* childOf(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child))
                return t;
        }
        return nullptr;
    }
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
    /// Frames of 1/60 s for the given game time.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    /// Frames until done() holds, at most limit of wall-clock time (an HTTP
    /// answer comes from another thread); false when it never did.
    template <class F>
    static bool framesUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// Draws the next frame and writes it to /tmp/velkaro-<name>.png.
    bool screenshot(const std::string& name) {
        backend.requestRaster();
        frames(1);
        const std::string path = "/tmp/velkaro-" + name + ".png";
        std::printf("screenshot: %s\n", path.c_str());
        return backend.saveScreenshot(path);
    }

    engine::test::TempDir scratch;
    engine::HeadlessBackend backend;
};
