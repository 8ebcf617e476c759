#include "app/DesktopKeys.h"

#include <filesystem>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/MessageBox.h"
#include "level/LevelDump.h"
#include "scene/HelloWorld.h"
#include "scene/PhysicsDebugNode.h"

using engine::Director;
using engine::Key;

namespace {
// Low in the middle, between the pad's buttons, over everything.
constexpr engine::Vec2 kNotePosition{240, 12};
constexpr float kNoteScale = 0.4f;
constexpr int kNoteZ = 1 << 20;
}  // namespace

DesktopKeys::DesktopKeys(std::string levelFile, std::function<engine::Scene*()> newRun)
    : levelFile_(std::move(levelFile)), newRun_(std::move(newRun)) {}

DesktopKeys::~DesktopKeys() {
    Director::getInstance()->getKeyDispatcher()->removeHandler(this);
}

void DesktopKeys::install() {
    engine::KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    // A second install on the same object adds no second registration.
    if (!keys->hasHandler(this))
        keys->addHandler(this, kPriority, nullptr);
}

bool DesktopKeys::keyPressed(Key key, bool repeat) {
    switch (key) {
        case Key::F3:
            // Holding a key sends repeats. They are still taken, here and for the other keys, but
            // must not act, or the view would flicker on and off.
            if (!repeat)
                toggleDebugView();
            return true;
        case Key::F5:
            if (levelFile_.empty())
                return false;
            if (!repeat)
                reloadLevel();
            return true;
        case Key::F11:
            if (!repeat)
                toggleFullscreen();
            return true;
        case Key::F12:
            if (!repeat)
                requestScreenshot();
            return true;
        default:
            return false;
    }
}

void DesktopKeys::afterFrame() {
    if (debugView_)
        syncDebugView();
    if (screenshotPending_)
        writeScreenshot();
    keepNote();
}

void DesktopKeys::writeScreenshot() {
    screenshotPending_ = false;
    engine::Backend* backend = Director::getInstance()->getBackend();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string folder =
        engine::FileUtils::getInstance().getWritablePath() + kScreenshotFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = screenshotPath(folder, local);
    if (backend && backend->saveScreenshot(path)) {
        lastScreenshot_ = path;
        engine::logInfo("screenshot written to %s", path.c_str());
        showNote("Screenshot saved: " + std::filesystem::path(path).filename().string());
    } else {
        engine::log("screenshot not written to %s", path.c_str());
        showNote("Screenshot not saved");
    }
}

void DesktopKeys::showNote(const std::string& text) {
    if (!note_) {
        note_ =
            engine::RefPtr<engine::LabelBMFont>(engine::LabelBMFont::create(text, "MainFont.fnt"));
        note_->setScale(kNoteScale);
        note_->setPosition(kNotePosition);
    }
    note_->setString(text);
    note_->setOpacity(255);
    note_->setVisible(true);
    noteFramesLeft_ = kNoteFrames;
}

void DesktopKeys::keepNote() {
    if (!note_)
        return;
    if (--noteFramesLeft_ <= 0) {
        note_->removeFromParent();
        note_.reset();
        return;
    }
    engine::Scene* screen = Director::getInstance()->getRunningScene();
    if (screen && note_->getParent() != screen) {
        note_->removeFromParent();
        screen->addChild(note_.get(), kNoteZ);
    }
    if (noteFramesLeft_ < kNoteFadeFrames)
        note_->setOpacity(static_cast<std::uint8_t>(255 * noteFramesLeft_ / kNoteFadeFrames));
}

std::string DesktopKeys::screenshotPath(const std::string& folder, const std::tm& time) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time);
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    base += "screenshot-";
    base += stamp;
    std::error_code ec;
    std::string path = base + ".png";
    // Two shots within one second share a stamp. With base.png and base-2.png on disk, n = 2 gives
    // a name that exists, n = 3 gives base-3.png, and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

void DesktopKeys::toggleDebugView() {
    debugView_ = !debugView_;
    syncDebugView();
}

void DesktopKeys::syncDebugView() {
    HelloWorld* game = HelloWorld::ofRunningScene();
    if (!game)
        return;
    // PhysicsDebugNode only offers a toggle, so it is called just when the wish and the scene
    // disagree. With debugView_ true and no node on a new run it attaches one; on the next frame
    // both sides are true and nothing happens.
    if (debugView_ != (PhysicsDebugNode::attachedTo(game) != nullptr))
        PhysicsDebugNode::toggle(game);
}

void DesktopKeys::reloadLevel() {
    // Read into a scratch world first, so that a broken file leaves the run
    // the designer is looking at.
    std::string error;
    if (!dumpLevelJson(levelFile_, error)) {
        engine::log("level %s not reloaded: %s", levelFile_.c_str(), error.c_str());
        engine::showMessageBox("The level was not reloaded.\n" + error, "Error");
        return;
    }
    engine::Scene* run = newRun_ ? newRun_() : nullptr;
    if (!run)
        return;
    Director* director = Director::getInstance();
    director->resume();
    engine::AudioEngine::getInstance()->stopAllEffects();
    director->replaceScene(run);
    engine::logInfo("level %s reloaded", levelFile_.c_str());
}

void DesktopKeys::toggleFullscreen() {
    if (engine::Backend* backend = Director::getInstance()->getBackend())
        backend->setFullscreen(!backend->isFullscreen());
}

void DesktopKeys::requestScreenshot() {
    if (engine::Backend* backend = Director::getInstance()->getBackend()) {
        backend->requestRaster();
        screenshotPending_ = true;
        // The note of the last one is not part of the picture.
        if (note_)
            note_->setVisible(false);
    }
}
