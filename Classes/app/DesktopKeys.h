#pragma once

// The desktop's own keys, ahead of every screen: F3 physics debug view, F5
// reload of the designer's level, F11 fullscreen, F12 screenshot (with a short
// note on the screen naming its file).

#include <ctime>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/Ref.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"

class DesktopKeys : public engine::KeyHandler {
  public:
    /// Before every screen's keys; only a scene transition's hold comes first.
    static constexpr int kPriority = std::numeric_limits<int>::min() + 1;

    /// levelFile: the --level file F5 reads again ("" : F5 is not taken).
    /// newRun: a new game scene, as the program starts its runs.
    DesktopKeys(std::string levelFile, std::function<engine::Scene*()> newRun);
    ~DesktopKeys() override;
    DesktopKeys(const DesktopKeys&) = delete;
    DesktopKeys& operator=(const DesktopKeys&) = delete;

    /// Registers on the director's key dispatcher.
    void install();

    bool keyPressed(engine::Key key, bool repeat) override;

    /// Call after every frame: writes the screenshot F12 asked for in it,
    /// keeps the debug view on a run that has just started and the note of
    /// the last screenshot on the running screen until its time is up.
    void afterFrame();

    /// The folder of F12's screenshots, in the data folder.
    static constexpr const char* kScreenshotFolder = "screenshots/";
    /// Where a screenshot taken at time goes: folder/screenshot-YYYYMMDD-HHMMSS.png,
    /// or with -2, -3 … before ".png" when that file exists already.
    static std::string screenshotPath(const std::string& folder, const std::tm& time);

    bool debugViewShown() const { return debugView_; }
    /// The last screenshot written, or "".
    const std::string& lastScreenshot() const { return lastScreenshot_; }
    /// Frames the note of a screenshot stays (paused screens included), the
    /// last kNoteFadeFrames of them fading.
    static constexpr int kNoteFrames = 150;
    static constexpr int kNoteFadeFrames = 30;
    /// The note on the screen, or null when none is shown.
    const engine::LabelBMFont* note() const { return note_.get(); }

  private:
    void toggleDebugView();
    void syncDebugView();
    void reloadLevel();
    void toggleFullscreen();
    void requestScreenshot();
    void writeScreenshot();
    void showNote(const std::string& text);
    /// Counts the note's frames down, keeping it over whatever screen runs.
    void keepNote();

    std::string levelFile_;
    std::function<engine::Scene*()> newRun_;
    bool debugView_ = false;
    bool screenshotPending_ = false;
    std::string lastScreenshot_;
    engine::RefPtr<engine::LabelBMFont> note_;
    int noteFramesLeft_ = 0;
};
