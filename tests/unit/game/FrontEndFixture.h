#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/resources/Settings.h"
#include "engine/scene/Scene.h"
#include "services/PopupBridge.h"
#include "support/HeadlessGameFixture.h"

/// The headless game fixture with no promotion configured.
class FrontEndFixture : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        PopupBridge::record() = {};
    }
    void TearDown() override {
        PopupBridge::record() = {};
        HeadlessGameFixture::TearDown();
    }

    static int stored(const std::string& key) {
        return engine::Settings::getInstance().getIntegerForKey(key, 0);
    }
    static void store(const std::string& key, int value) {
        engine::Settings::getInstance().setIntegerForKey(key, value);
        engine::Settings::getInstance().flush();
    }

    /// How many times act replaced the settings file (a write of it).
    int settingsWritesDuring(const std::function<void()>& act) {
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, scratch.path().c_str(), IN_MOVED_TO) < 0) {
            ADD_FAILURE() << "cannot watch the scratch folder";
            return -1;
        }
        act();
        int replaced = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                replaced += std::string(event->name) == "settings.plist";
                p += sizeof(inotify_event) + event->len;
            }
        }
        close(watch);
        return replaced;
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
};
