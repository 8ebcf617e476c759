#pragma once

// The controls of a watched run: pause, a step at a time, five speeds, seeks
// of 5 s and to any point of a progress bar, and a restart, with a small
// panel of the time and the speed that hides after 2 s without input. A seek
// never reads back a state: it runs the steps in between at once, from where
// the run stands, or from the nearest run kept standing before the point
// (KeptRuns, built while the player watches), or from a run built afresh,
// with nothing drawn or heard in between, so a seek never changes what the
// run ends with.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "hud/KeptRuns.h"

class HUD;
class HUDRun;
class RunTape;

class ReplayTheatre : public engine::Layer {
  public:
    /// The speeds, slowest first.
    static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1, 2, 4};
    static constexpr std::size_t kNormalSpeed = 2;
    /// Seconds a seek key moves.
    static constexpr double kSeekSeconds = 5;
    /// Seconds without input after which the panel hides.
    static constexpr double kPanelSeconds = 2;
    /// Keys come before the HUD's back (-20) and the pad's bindings (0).
    static constexpr int kKeyPriority = -30;
    /// Touches on the bar come after the menus, before the pad (10).
    static constexpr int kTouchPriority = 5;

    /// The controls of the run game plays from tape into hud. Autoreleased;
    /// null without a tape that plays a recording.
    static ReplayTheatre* create(HUD* hud, HUDRun* game, RunTape* tape);
    bool initWith(HUD* hud, HUDRun* game, RunTape* tape);
    const char* className() const override { return "ReplayTheatre"; }

    /// Where the run stands (seeks asked for included), in steps.
    std::uint32_t position() const;
    /// The recording's length in steps.
    std::uint32_t length() const;
    double positionSeconds() const;
    double speed() const { return kSpeeds[speedIndex_]; }
    bool isHeld() const { return held_; }
    /// While the run plays (not under the pause panel or the result), up to
    /// kPanelSeconds after the last input.
    bool isPanelShown() const;

    void togglePause();
    /// One step further, held.
    void stepOnce();
    /// Faster (+1) or slower (−1), within kSpeeds.
    void changeSpeed(int by);
    /// The speed button: the next speed, round from the fastest to the slowest.
    void cycleSpeed();
    /// Seeks by seconds (negative: back), within the recording.
    void seekBy(double seconds);
    /// Seeks to step target, within the recording.
    void seekTo(std::uint32_t target);
    void restart() { seekTo(0); }

    /// Whether watched runs keep runs for seeks (they do); a replay played
    /// only to learn how it ends, where nobody seeks, keeps none.
    static void setKeepsRunsForSeeks(bool keeps) { keepsRunsForSeeks_ = keeps; }
    static bool keepsRunsForSeeks() { return keepsRunsForSeeks_; }
    /// Runs kept for seeks; null until the first frame that shows this run.
    const KeptRuns* keptRuns() const { return kept_.get(); }

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               float parentOpacity) override;

    /// Keys: Space pause, . step, , or Left and Right seek, Up or = and Down
    /// or - speed, R restart. Gamepad: A pause, X step, LB and RB or the
    /// d-pad's left and right seek, its up and down speed, Y restart.
    bool keyPressed(engine::Key key, bool repeat) override;
    bool padPressed(engine::PadButton button) override;
    bool touchBegan(const engine::Touch& touch) override;
    void touchMoved(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    /// A drag that is cancelled seeks nowhere.
    void touchCancelled(const engine::Touch& touch) override;

  private:
    /// A fresh run of the same recording, started at target with these controls.
    void startAfresh(std::uint32_t target);
    /// The kept run standing furthest on after from and before target, taken
    /// over at target; false when there is none.
    bool takeKept(std::uint32_t from, std::uint32_t target);
    /// Shows scene, whose run stands at at, from target with these controls.
    void handOver(engine::Scene* scene, std::uint32_t at, std::uint32_t target);
    /// Whether this is the run the director shows (a kept run is not).
    bool isShown() const;
    void applySpeed() const;
    /// Input came: the panel shows for kPanelSeconds more.
    void noteInput();
    void refreshPanel();
    bool onBar(engine::Vec2 at) const;
    std::uint32_t stepAt(engine::Vec2 at) const;
    /// What a key, a pad button or a panel button asks for.
    enum class Command { TogglePause, Step, SeekBack, SeekOn, Faster, Slower, CycleSpeed, Restart };
    static std::optional<Command> commandOf(engine::Key key);
    static std::optional<Command> commandOf(engine::PadButton button);
    void run(Command command, bool repeat);
    /// Input the run's own panels (pause, result) need is left to them: all
    /// of it under the pause panel, what walks the focus on the result.
    bool takesInput(bool walksResult) const;

    static inline bool keepsRunsForSeeks_ = true;

    HUD* hud_ = nullptr;
    HUDRun* game_ = nullptr;
    RunTape* tape_ = nullptr;
    std::size_t speedIndex_ = kNormalSpeed;
    bool held_ = false;
    /// Steps a run handed over runs at once when it is shown.
    std::uint32_t startAt_ = 0;
    /// A run asked for and not yet shown: where it will stand.
    bool replacing_ = false;
    std::uint32_t replacingAt_ = 0;
    /// A kept run asked for and not yet shown: dropped if another seek
    /// replaces it first.
    KeptRuns::Kept pending_;
    /// Shared by the runs this one hands over to.
    std::shared_ptr<KeptRuns> kept_;
    double lastInput_ = 0;
    /// While a finger drags on the bar: where it would seek.
    bool dragging_ = false;
    std::uint32_t dragTarget_ = 0;

    engine::Node* panel_ = nullptr;
    engine::Menu* buttons_ = nullptr;
    engine::MenuItemToggle* pauseToggle_ = nullptr;
    engine::LabelBMFont* timeLabel_ = nullptr;
    engine::LabelBMFont* speedLabel_ = nullptr;
    engine::Node* barFill_ = nullptr;
    engine::Node* knob_ = nullptr;
};
