#pragma once

// The layer over the game layer: the slow-vehicle countdown, the three meter
// gauges, spin announcements, the control pad and the pause and replay
// buttons, and the pause, help and game-over screens that open from them.

#include <array>
#include <cstdint>

#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "hud/HUDRun.h"
#include "vehicles/ControlBindings.h"

class BodyNode;
class JoystickCar;
class SpinDial;
class VehicleMarker;

class HUD : public engine::Layer {
  public:
    /// Where the run stands, as the player sees it.
    enum class RunState { Playing, Paused, Help, Ending, GameOver };

    /// Per-frame step priority: after the backgrounds, before the game layer.
    static constexpr int kUpdatePriority = 1;
    /// Touch priority: after menus and the pad, so only stray touches land here.
    static constexpr int kTouchPriority = 100;
    /// Countdown steps from a stopped countdown to the end of the run.
    static constexpr int kCountdownSteps = 10;
    /// Seconds per countdown step.
    static constexpr float kCountdownInterval = 0.5f;
    /// Seconds between the end-of-run sound and the game-over screen.
    static constexpr float kGameOverDelay = 1.5f;
    /// A run of this many distance units or more is won.
    static constexpr int kWinningDistance = 50;

    /// Autoreleased; null when the layer cannot be initialised.
    static HUD* HUDWithGameNode(HUDRun* game);
    /// Builds the pad, the top bar, the timer and the gauges; false only when
    /// the layer cannot be initialised.
    bool initWithGameNode(HUDRun* game);
    const char* className() const override { return "HUD"; }
    /// The HUD of the game scene the director is running, or null.
    static HUD* ofRunningScene();

    /// The vehicle became slow: a countdown step every 0.5 s. Virtual so
    /// tests can watch the game layer's latch.
    virtual void ScheduleMethod();
    /// The vehicle became fast again: the countdown stops and shows "10".
    virtual void UnScheduleMethod();
    /// One countdown step; at 0 the run ends.
    void countDown(float dt);
    /// The vehicle's best number of whole spins so far (replaces, not adds),
    /// announced in the middle of the screen.
    virtual void displayspin(int spins);
    /// Refreshes the gauges from the game layer's meters, in steps that are
    /// seen; after unseen steps, before it is drawn.
    void update(float dt) override;
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               float parentOpacity) override;

    /// Pause button: stops the run under the pause screen.
    void pausescreen(engine::Ref* sender);
    /// Resume: back to the run from the pause screen or the help pages.
    void remvoelayer(engine::Ref* sender);
    /// Help: the pause screen shows the help pages.
    void instructionlayer(engine::Ref* sender);
    /// Next and previous help page, wrapping round.
    void increment(engine::Ref* sender);
    void decrement(engine::Ref* sender);
    /// Sound switch: its index 1 silences music and effects, stored as "mute".
    void mutemusic(engine::Ref* sender);
    /// Options: pushes the options over the paused run.
    void optionsScreen(engine::Ref* sender);
    /// Shows help page 1 to 4 on the pause panel; other pages do nothing.
    void InstructionScreen(int page);
    /// A fresh run in a new game scene.
    void replay(engine::Ref* sender);
    /// "Race your best": a fresh run on the best run's ground, with its ghost.
    void raceYourBest(engine::Ref* sender);
    /// Key G and the pause panel's switch: the ghost of the best run shown or
    /// hidden, in this run and the next ones.
    void toggleGhost();
    /// Leaves the run for the vehicle selection through a 1 s fade.
    void mainscreen(engine::Ref* sender);
    /// End-of-run sound: won or lost by the distance.
    void playsound();
    /// Scores the run, banks it, submits it and shows the result.
    void gameover();

    /// Escape or Start: pauses a playing run, resumes a paused one, leaves the
    /// result as Home does; nothing while the run is ending.
    void backPressed();
    /// A key or button of the Pause binding: pauses a playing run, resumes a
    /// paused one; false (the input goes on) for any other input.
    bool pauseInput(controls::Input input);
    /// The window lost the focus: a playing run pauses.
    void pauseForFocusLoss();
    RunState runState() const { return state; }
    /// "playing", "paused" (help pages included), "ending" or "game_over".
    static const char* runStateName(RunState state);

    /// Uncovered by the options: the pause panel's switches, the ghost and
    /// the pause keys follow what was set there.
    void onEnter() override;
    bool touchBegan(const engine::Touch& touch) override;
    bool keyPressed(engine::Key key, bool repeat) override;
    bool padPressed(engine::PadButton button) override;

    /// The game layer of the same scene, as the HUD sees the run; not owned.
    HUDRun* game = nullptr;
    /// The run's vehicle, or null once it is gone. Read through the game
    /// layer, which clears its pointer when the vehicle's body goes, so the
    /// HUD never holds on to a vehicle that no longer exists.
    BodyNode* hero() const;
    engine::LabelBMFont* timerLabel = nullptr;
    engine::Sprite* timerIcon = nullptr;
    /// Distance units measured by playsound.
    int32_t soundDistance = 0;
    /// The run's best whole-spin count.
    int32_t spinCount = 0;
    /// A child of the HUD.
    JoystickCar* pad = nullptr;
    /// The pause picture while the pause screen or help pages are shown.
    engine::Sprite* pausePanel = nullptr;
    /// The game-over picture.
    engine::Sprite* resultPanel = nullptr;
    /// Help page shown, 1 to 4.
    int32_t helpPage = 1;
    /// The page on the pause panel, by page number - 1; at most one is set.
    std::array<engine::Sprite*, 4> helpPages{};
    /// Countdown steps left; 10 while stopped.
    int32_t countdownValue = kCountdownSteps;
    engine::MenuItemSprite* replayItem = nullptr;
    engine::MenuItemSprite* pauseItem = nullptr;
    engine::ProgressTimer* fuelGauge = nullptr;
    engine::ProgressTimer* waterGauge = nullptr;
    engine::ProgressTimer* tyreGauge = nullptr;
    /// Distance units measured by gameover.
    int32_t resultDistance = 0;
    /// The spin count gameover scored (spinCount is cleared after).
    int32_t resultSpins = 0;
    /// The pause screen's sound switch while it is shown.
    engine::MenuItemToggle* soundToggle = nullptr;
    /// The pause screen's ghost switch while it is shown.
    engine::MenuItemToggle* ghostToggle = nullptr;
    /// The game-over rows: distance, spin bonus, score, balance.
    std::array<engine::LabelBMFont*, 4> resultLabels{};
    /// "New best!" on the result when the run went further or scored more
    /// than the vehicle's stored best; null otherwise.
    engine::LabelBMFont* newBestLabel = nullptr;
    /// The name of the world the run was driven in, on the result panel.
    engine::LabelBMFont* resultWorld = nullptr;
    /// Keys over the pause or game-over screen's buttons while one is shown.
    engine::MenuFocus* focus = nullptr;
    /// The run's distance so far, in the result screen's units, and the
    /// vehicle's best beside it once one is stored.
    engine::LabelBMFont* distanceLabel = nullptr;
    /// On the top edge while the vehicle is above the screen.
    VehicleMarker* vehicleMarker = nullptr;
    /// Over the vehicle while it flies: its turn towards the next spin.
    SpinDial* spinDial = nullptr;
    /// Beside a new spin's announcement for a moment: the points it is worth
    /// ("+100"). Made once and shown again for every spin.
    engine::LabelBMFont* spinBonus = nullptr;

    /// The keys and buttons in force, read as the run starts and again when
    /// the options close over it.
    controls::Bindings bindings;

  private:
    /// The distance label, the above-screen marker, the spin dial and the
    /// spin bonus.
    void addRunInfo();
    /// The gauges and the run info as the meters and the vehicle stand.
    void showRun();
    void updateRunInfo();
    /// The spin bonus pops up beside the announcement with its sound.
    void showSpinBonus(const engine::LabelBMFont& announcement, int points);
    /// The best distance stored for this vehicle, or -1 while none is.
    int32_t bestDistance() const;
    /// The top bar and the pad take input only while the run is playing.
    void setControlsEnabled(bool enabled);
    /// Stops the vehicle's engine note (the run paused, ended or left).
    void quietVehicle();
    void addFocus(engine::Menu* menu);
    void removeFocus();
    void showResult();
    /// Whether the run beat the stored best's distance or total (false
    /// without a stored best, or for a watched run).
    bool beatsStoredBest(int total) const;
    /// The vehicle's x in units of 100 pixels, truncated.
    int32_t distanceUnits() const;
    /// True the first time: home and play again leave the scene once.
    bool startLeaving();
    /// Replaces the run with a fresh one.
    void startAgain();

    RunState state = RunState::Playing;
    bool leaving = false;
    int32_t shownDistance = -1;
    /// Unseen steps have run since the gauges and the run info were shown.
    bool runShownStale = false;
};
