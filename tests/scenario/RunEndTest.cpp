// A run as the player sees and hears it, headless: the countdown, the end of
// the run, the pause and help screens, the result and the way back in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/AtomicFile.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "replay/BestRuns.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

using engine::Vec2;
using State = HUD::RunState;

constexpr Vec2 kPauseButton{40, 280};
// Pause screen, in screen points (the panel fills the screen).
constexpr Vec2 kSoundSwitch{120, 40};
constexpr Vec2 kHomeOnPause{180, 40};
constexpr Vec2 kResume{240, 40};
constexpr Vec2 kHelp{300, 40};
constexpr Vec2 kPlayAgainOnPause{360, 40};
// Help pages.
constexpr Vec2 kPrevious{50, 160};
constexpr Vec2 kNext{430, 160};
constexpr Vec2 kBackToGame{240, 40};
// Game-over screen.
constexpr Vec2 kHomeOnResult{70, 60};
constexpr Vec2 kPlayAgainOnResult{170, 60};

constexpr int kFramesPerStep = 30;  // 0.5 s

class RunEndScenario : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        engine::Settings::getInstance().setIntegerForKey("number", 1);
    }

    // Runs a fresh game scene until its first frame has been entered.
    void startRun() {
        director()->runWithScene(HelloWorld::scene());
        frames(1);
        adoptRunningScene();
    }
    void adoptRunningScene() {
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        ASSERT_NE(game, nullptr);
        hud = game->hud;
        ASSERT_NE(hud, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        lastShown = hud->timerLabel->getString();
        shown.clear();
        shownAt.clear();
    }
    // Frames of 1/60 s; each time the timer changes its text, the text is noted.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (speed)
                setSpeed(*speed);
            director()->mainLoop(1.0f / 60);
            // Looked up again: play again replaces the HUD.
            const HUD* current = HUD::ofRunningScene();
            if (current && current->timerLabel->getString() != lastShown) {
                lastShown = current->timerLabel->getString();
                shown.push_back(lastShown);
                shownAt.push_back(director()->getTotalFrames());
            }
            const auto& played = backend.playedSounds();
            for (std::size_t s = heard.size(); s < played.size(); ++s)
                heard.push_back({played[s].name, director()->getTotalFrames()});
        }
    }
    void setSpeed(float metresPerSecond) {
        for (b2Body* b : {vehicle->chassisBody, vehicle->wheelBody1, vehicle->wheelBody2})
            b->SetLinearVelocity({metresPerSecond, 0});
    }
    void tap(Vec2 at) {
        backend.queueTouch(engine::InputEvent::Type::TouchBegan, 0, at);
        backend.queueTouch(engine::InputEvent::Type::TouchEnded, 0, at);
        frames(1);
    }
    void key(engine::Key k) {
        backend.queueKey(k, true);
        backend.queueKey(k, false);
        frames(1);
    }
    // Holds the vehicle still with its chassis x at the given pixel.
    void pinVehicleAt(float x, float angle = 0) {
        const float dx = x / 40.0f - vehicle->chassisBody->GetPosition().x;
        for (b2Body* b : {vehicle->chassisBody, vehicle->wheelBody1, vehicle->wheelBody2}) {
            b->SetType(b2_staticBody);
            b->SetTransform(b->GetPosition() + b2Vec2(dx, 0),
                            b == vehicle->chassisBody ? angle : 0);
        }
    }
    std::vector<std::uint64_t> framesOf(const std::string& sound) const {
        std::vector<std::uint64_t> out;
        for (const engine::PlayedSound& s : heard)
            if (s.name == sound)
                out.push_back(s.frame);
        return out;
    }
    // Not the fixture's screenshot(): these frames note what the timer shows.
    void shoot(const std::string& name) {
        backend.requestRaster();
        frames(1);
        ASSERT_TRUE(backend.saveScreenshot(screenshotPath(name)));
    }
    // The frame the timer first showed text, or 0.
    std::uint64_t frameShown(const std::string& text) const {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == text)
                return shownAt[i];
        return 0;
    }
    std::string rows() const {
        std::string out;
        for (const engine::LabelBMFont* label : hud->resultLabels)
            out += "[" + (label ? label->getString() : std::string("-")) + "]";
        return out;
    }
    // The frame name the result panel shows, of the two it can show.
    std::string panelFrame() const {
        for (const char* name : {"level cmplt-won.png", "level cmplt-failed.png"})
            if (hud->resultPanel &&
                hud->resultPanel->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)))
                return name;
        return "";
    }
    int storedScore() const { return engine::Settings::getInstance().getIntegerForKey("Score", 0); }

    HelloWorld* game = nullptr;
    HUD* hud = nullptr;
    VehicleRig* vehicle = nullptr;
    const float* speed = nullptr;
    std::string lastShown;
    std::vector<std::string> shown;
    std::vector<std::uint64_t> shownAt;
    // Sounds with the director's frame they were played in.
    std::vector<engine::PlayedSound> heard;
};

TEST_F(RunEndScenario, AnIdleVehicleCountsDownLosesAndSeesTheResult) {
    startRun();
    const std::uint64_t start = director()->getTotalFrames();
    frames(2 * kFramesPerStep + 20);
    shoot("hud-run");  // "08" on the timer
    frames(8 * kFramesPerStep - 21);
    EXPECT_EQ(shown, (std::vector<std::string>{"09", "08", "07", "06", "05", "04", "03", "02", "01",
                                               "00"}));
    ASSERT_EQ(shownAt.size(), 10u);
    EXPECT_EQ(shownAt[0], start + kFramesPerStep);
    for (std::size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_EQ(shownAt[i] - shownAt[i - 1], kFramesPerStep) << shown[i];
    EXPECT_EQ(hud->runState(), State::Ending);
    EXPECT_FALSE(hud->pauseItem->isEnabled());
    EXPECT_FALSE(hud->replayItem->isEnabled());
    EXPECT_FALSE(hud->pad->isButtonEnabled(JoystickCar::kForward));

    const std::vector<std::uint64_t> losing = framesOf("Losing.wav");
    ASSERT_EQ(losing.size(), 1u);
    EXPECT_EQ(losing[0], start + 10 * kFramesPerStep) << "5 s after the start";
    EXPECT_TRUE(framesOf("Wining.wav").empty());

    frames(static_cast<int>(losing[0] + 89 - director()->getTotalFrames()));
    EXPECT_EQ(hud->runState(), State::Ending);
    EXPECT_FALSE(director()->isPaused());
    frames(1);
    EXPECT_EQ(hud->runState(), State::GameOver) << "1.5 s after the sound";
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(panelFrame(), "level cmplt-failed.png");
    shoot("hud-gameover");
}

TEST_F(RunEndScenario, ASlowSpellThenSpeedingUpResetsTheCountdown) {
    startRun();
    frames(1 + 4 * kFramesPerStep + 10);
    EXPECT_EQ(shown, (std::vector<std::string>{"09", "08", "07", "06"}));
    const float fast = 8;
    speed = &fast;
    frames(5);
    EXPECT_EQ(shown.back(), "10");
    frames(3 * kFramesPerStep);
    EXPECT_EQ(shown.back(), "10") << "no countdown while fast";
    const float still = 0;
    speed = &still;
    frames(kFramesPerStep + 5);
    EXPECT_EQ(shown, (std::vector<std::string>{"09", "08", "07", "06", "10", "09"}));
    EXPECT_EQ(hud->runState(), State::Playing);
}

TEST_F(RunEndScenario, PauseFreezesTheRunAndResumeGoesOnFromThere) {
    startRun();
    frames(1 + 2 * kFramesPerStep + 3);  // "08" shown 3 frames ago, its pulse running
    ASSERT_EQ(shown.back(), "08");
    tap(kPauseButton);
    ASSERT_EQ(hud->runState(), State::Paused);
    ASSERT_TRUE(director()->isPaused());
    EXPECT_FALSE(hud->pad->isButtonEnabled(JoystickCar::kForward));
    const double time = director()->getGameTime();
    const b2Vec2 at = vehicle->chassisBody->GetPosition();
    const float pulse = hud->timerLabel->getScale();
    shoot("hud-pause");
    frames(4 * kFramesPerStep);
    EXPECT_EQ(shown.back(), "08");
    EXPECT_EQ(director()->getGameTime(), time);
    EXPECT_EQ(vehicle->chassisBody->GetPosition(), at);
    EXPECT_EQ(hud->timerLabel->getScale(), pulse) << "actions stand still";

    tap(kResume);
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(hud->pausePanel, nullptr);
    EXPECT_TRUE(hud->pad->isButtonEnabled(JoystickCar::kForward));
    EXPECT_TRUE(hud->pauseItem->isEnabled());
    // 4 of the step's 30 frames had run before the pause (the tap's frame included).
    const std::uint64_t resumed = director()->getTotalFrames();
    frames(kFramesPerStep);
    EXPECT_EQ(frameShown("07"), resumed + kFramesPerStep - 5);
}

TEST_F(RunEndScenario, HelpPagesCycleBothWaysAndBackResumes) {
    startRun();
    tap(kPauseButton);
    tap(kHelp);
    ASSERT_EQ(hud->runState(), State::Help);
    auto page = [&] {
        int shownPage = 0, count = 0;
        for (int i = 0; i < 4; ++i)
            if (hud->helpPages[i]) {
                shownPage = i + 1;
                ++count;
                EXPECT_EQ(hud->helpPages[i]->getParent(), hud->pausePanel);
            }
        EXPECT_EQ(count, 1);
        return shownPage;
    };
    EXPECT_EQ(page(), 1);
    std::vector<int> forwards, backwards;
    for (int i = 0; i < 4; ++i) {
        tap(kNext);
        forwards.push_back(page());
    }
    for (int i = 0; i < 4; ++i) {
        tap(kPrevious);
        backwards.push_back(page());
    }
    EXPECT_EQ(forwards, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(backwards, (std::vector<int>{4, 3, 2, 1}));

    tap(kBackToGame);
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(hud->pauseItem->isEnabled());
    // The pages went with the panel: a second visit starts clean.
    tap(kPauseButton);
    tap(kHelp);
    tap(kNext);
    EXPECT_EQ(page(), 2);
}

TEST_F(RunEndScenario, StoredMuteOpensThePauseScreenSilent) {
    engine::Settings::getInstance().setIntegerForKey("mute", 1);
    startRun();
    tap(kPauseButton);
    ASSERT_NE(hud->soundToggle, nullptr);
    EXPECT_EQ(hud->soundToggle->getSelectedIndex(), 1u) << "the sound-off face";
    EXPECT_EQ(backend.recordedAudio().effectsVolume(), 0.0f);
    EXPECT_EQ(backend.recordedAudio().musicVolume(), 0.0f);

    tap(kSoundSwitch);
    EXPECT_EQ(hud->soundToggle->getSelectedIndex(), 0u);
    EXPECT_EQ(backend.recordedAudio().effectsVolume(), 1.0f);
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("mute", -1), 0);
}

struct FinishCase {
    const char* name;
    float x;
    int distance;
    const char* sound;
    const char* panel;
};

class RunResultScenario : public RunEndScenario,
                          public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RunResultScenario, DistanceDecidesWonOrFailed) {
    const FinishCase& c = GetParam();
    startRun();
    pinVehicleAt(c.x);
    frames(1 + 10 * kFramesPerStep + 90 + 2);
    ASSERT_EQ(hud->runState(), State::GameOver);
    EXPECT_EQ(hud->soundDistance, c.distance);
    EXPECT_EQ(hud->resultDistance, c.distance);
    EXPECT_EQ(framesOf(c.sound).size(), 1u);
    EXPECT_EQ(framesOf(c.sound == std::string("Wining.wav") ? "Losing.wav" : "Wining.wav").size(),
              0u);
    EXPECT_EQ(panelFrame(), c.panel);
    EXPECT_EQ(game->run.runScore, c.distance);
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, RunResultScenario,
    ::testing::Values(FinishCase{"JustShort", 4999, 49, "Losing.wav", "level cmplt-failed.png"},
                      FinishCase{"JustThere", 5000, 50, "Wining.wav", "level cmplt-won.png"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RunEndScenario, TheResultRowsAndTheBalanceCountTheRunOnce) {
    engine::Settings::getInstance().setIntegerForKey("Score", 1000);
    startRun();
    // Three whole turns: the vehicle announces them as it would in the air.
    pinVehicleAt(6250, 3 * 2 * b2_pi + 0.1f);
    frames(1 + 10 * kFramesPerStep + 90 + 2);
    ASSERT_EQ(hud->runState(), State::GameOver);
    EXPECT_EQ(rows(), "[  62][ 300][ 362][1362]");
    EXPECT_EQ(storedScore(), 1362);
    EXPECT_EQ(hud->spinCount, 0) << "cleared once scored";
    frames(5 * 60);
    EXPECT_EQ(storedScore(), 1362) << "exactly once";

    tap(kPlayAgainOnResult);
    frames(1);
    adoptRunningScene();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_EQ(hud->countdownValue, 10);
    EXPECT_EQ(game->run.runScore, 0);
    EXPECT_EQ(game->run.fuelUsed, 0);
    EXPECT_EQ(game->run.tokenBalance, 1362) << "the last total is in the new run's balance";
}

// The result celebrates a run that went further or scored more than the
// vehicle's stored best: 62 units and three spins, a total of 362, against
// the stored figures.
TEST_F(RunEndScenario, ABestBeatenInDistanceOrTotalIsCelebrated) {
    const auto endRun = [this] {
        // The result before paused the director.
        director()->resume();
        startRun();
        pinVehicleAt(6250, 3 * 2 * b2_pi + 0.1f);
        frames(1 + 10 * kFramesPerStep + 90 + 2);
        ASSERT_EQ(hud->runState(), State::GameOver);
        ASSERT_EQ(rows().substr(0, 18), "[  62][ 300][ 362]");
    };
    endRun();
    const auto recorded = BestRuns::load(1, 1);
    ASSERT_NE(recorded, nullptr);
    struct Case {
        const char* name;
        bool stored;
        int distance, total;
        bool celebrated;
    };
    const Case cases[] = {
        {"no best yet", false, 0, 0, false},       {"short of both", true, 70, 400, false},
        {"level with both", true, 62, 362, false}, {"further", true, 61, 400, true},
        {"more points", true, 70, 361, true},      {"both", true, 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(BestRuns::pathFor(1, 1));
        if (c.stored) {
            RunRecording best = *recorded;
            best.figures.distance = c.distance;
            best.figures.total = c.total;
            ASSERT_TRUE(
                engine::writeFileAtomically(BestRuns::pathFor(1, 1), encodeRecording(best)));
        }
        endRun();
        EXPECT_EQ(hud->newBestLabel != nullptr, c.celebrated);
        if (c.celebrated) {
            EXPECT_EQ(hud->newBestLabel->getString(), "New best!");
            EXPECT_TRUE(hud->newBestLabel->isVisible());
        }
        if (std::string(c.name) == "further") {
            shoot("result-new-best");
        }
    }
}

TEST_F(RunEndScenario, HomeFadesToTheVehicleSelectionAndTheRunCannotEndMeanwhile) {
    startRun();
    frames(1 + 9 * kFramesPerStep + 5);  // "01": half a second from the end
    tap(kPauseButton);
    tap(kHomeOnPause);
    frames(75);
    EXPECT_STREQ(director()->getRunningScene()->screenName(), "CharacterselectionScene");
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(framesOf("Losing.wav").empty()) << "the run was left, not lost";
}

TEST_F(RunEndScenario, HomeFromTheResultLeavesThroughTheFade) {
    startRun();
    frames(1 + 10 * kFramesPerStep + 90 + 2);
    ASSERT_EQ(hud->runState(), State::GameOver);
    tap(kHomeOnResult);
    frames(30);
    EXPECT_STREQ(director()->getRunningScene()->className(), "TransitionFade");
    frames(45);
    EXPECT_STREQ(director()->getRunningScene()->screenName(), "CharacterselectionScene");
}

TEST_F(RunEndScenario, PlayAgainOnThePauseScreenStartsAFreshRun) {
    startRun();
    HUD* first = hud;
    tap(kPauseButton);
    tap(kPlayAgainOnPause);
    frames(1);
    adoptRunningScene();
    EXPECT_NE(hud, first);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(hud->runState(), State::Playing);
}

TEST_F(RunEndScenario, EscapeAndStartPauseAndResumeNeverWhileEndingAndLeaveTheResult) {
    startRun();
    key(engine::Key::Escape);
    EXPECT_EQ(hud->runState(), State::Paused);
    key(engine::Key::Escape);
    EXPECT_EQ(hud->runState(), State::Playing);
    backend.queuePad(engine::PadButton::Start, true);
    backend.queuePad(engine::PadButton::Start, false);
    frames(1);
    EXPECT_EQ(hud->runState(), State::Paused);
    tap(kHelp);
    key(engine::Key::Escape);
    EXPECT_EQ(hud->runState(), State::Playing) << "from the help pages too";
    EXPECT_EQ(hud->pausePanel, nullptr);

    frames(10 * kFramesPerStep);
    ASSERT_EQ(hud->runState(), State::Ending);
    key(engine::Key::Escape);
    EXPECT_EQ(hud->runState(), State::Ending);
    EXPECT_FALSE(director()->isPaused());
    frames(90);
    ASSERT_EQ(hud->runState(), State::GameOver);
    EXPECT_EQ(hud->pausePanel, nullptr);
    // On the result Back is Home: through the fade to the vehicle selection.
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "Start" : "Escape");
        director()->resume();
        startRun();
        frames(10 * kFramesPerStep + 90 + 2);
        ASSERT_EQ(hud->runState(), State::GameOver);
        if (pad) {
            backend.queuePad(engine::PadButton::Start, true);
            backend.queuePad(engine::PadButton::Start, false);
            frames(1);
        } else {
            key(engine::Key::Escape);
        }
        EXPECT_EQ(hud->pausePanel, nullptr);
        frames(30);
        EXPECT_STREQ(director()->getRunningScene()->className(), "TransitionFade");
        frames(45);
        EXPECT_STREQ(director()->getRunningScene()->screenName(), "CharacterselectionScene");
    }
}

TEST_F(RunEndScenario, LosingTheWindowFocusPausesAPlayingRun) {
    GameApplication app;
    app.attach(backend);
    startRun();
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    backend.queueEvent(lost);
    frames(1);
    EXPECT_EQ(hud->runState(), State::Paused);
    engine::Sprite* panel = hud->pausePanel;
    backend.queueEvent(lost);
    frames(1);
    EXPECT_EQ(hud->pausePanel, panel) << "one pause screen";
    tap(kResume);
    EXPECT_EQ(hud->runState(), State::Playing);
}

TEST_F(RunEndScenario, MenuKeysWorkThePauseAndResultButtons) {
    startRun();
    key(engine::Key::Escape);
    // Arrows and Space belong to the pad while playing; here they move the focus.
    key(engine::Key::Right);  // shows the focus on the sound switch
    key(engine::Key::Right);  // home
    key(engine::Key::Right);  // resume
    ASSERT_NE(hud->focus, nullptr);
    EXPECT_EQ(hud->focus->getFocusedItem()->getPosition(), kResume);
    key(engine::Key::Space);
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_EQ(hud->focus, nullptr);
    EXPECT_FALSE(hud->pad->isButtonPressed(JoystickCar::kJump));

    frames(10 * kFramesPerStep + 90);
    ASSERT_EQ(hud->runState(), State::GameOver);
    key(engine::Key::Tab);  // home
    key(engine::Key::Tab);  // play again
    key(engine::Key::Enter);
    frames(1);
    adoptRunningScene();
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_FALSE(director()->isPaused());
}

}  // namespace

// The pad's keys stand for fingers at its button centres, which the pause and
// result panels' buttons lie over: while a panel is up the pad's keys must
// press nothing, and only the panel's own menu focus may move.
TEST_F(RunEndScenario, PadKeysPressNothingUnderThePauseAndResultPanels) {
    using engine::Key;
    using engine::PadButton;
    struct Input {
        const char* name;
        bool pad;
        Key key;
        PadButton button;
    };
    const Input inputs[] = {
        {"Right", false, Key::Right, PadButton::A},
        {"D", false, Key::D, PadButton::A},
        {"Left", false, Key::Left, PadButton::A},
        {"S", false, Key::S, PadButton::A},
        {"Up", false, Key::Up, PadButton::A},
        {"W", false, Key::W, PadButton::A},
        {"Space", false, Key::Space, PadButton::A},
        {"Shift", false, Key::LeftShift, PadButton::A},
        {"Q", false, Key::Q, PadButton::A},
        {"E", false, Key::E, PadButton::A},
        {"right trigger", true, Key::Unknown, PadButton::RightTrigger},
        {"d-pad right", true, Key::Unknown, PadButton::DpadRight},
        {"left trigger", true, Key::Unknown, PadButton::LeftTrigger},
        {"d-pad left", true, Key::Unknown, PadButton::DpadLeft},
        {"A", true, Key::Unknown, PadButton::A},
        {"B", true, Key::Unknown, PadButton::B},
        {"X", true, Key::Unknown, PadButton::X},
    };
    enum class Screen { Pause, Result };
    for (const Screen screen : {Screen::Pause, Screen::Result}) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(screen == Screen::Pause ? "pause, " : "result, ") + in.name);
            startRun();
            if (screen == Screen::Pause)
                tap(kPauseButton);
            else
                frames(10 * kFramesPerStep + 100);
            const State before = hud->runState();
            ASSERT_EQ(before, screen == Screen::Pause ? State::Paused : State::GameOver);
            engine::RefPtr<engine::Scene> scene(director()->getRunningScene());
            const std::size_t soundsBefore = heard.size();

            if (in.pad) {
                backend.queuePad(in.button, true);
                frames(1);
                backend.queuePad(in.button, false);
            } else {
                backend.queueKey(in.key, true);
                frames(1);
                backend.queueKey(in.key, false);
            }
            frames(80);  // past the fade home would start

            EXPECT_EQ(director()->getRunningScene(), scene.get());
            EXPECT_EQ(hud->runState(), before);
            EXPECT_TRUE(director()->isPaused());
            EXPECT_EQ(hud->helpPages[0], nullptr);
            EXPECT_EQ(heard.size(), soundsBefore);
            for (unsigned b = 0; b < JoystickCar::kButtonCount; ++b)
                EXPECT_FALSE(hud->pad->isButtonPressed(b)) << b;
            director()->resume();
        }
    }
}

// A key held from the run into the result (Forward, the jump) sends only
// auto-repeats there: they neither show nor move the focus nor press a button.
// Released and pressed again, the key is the panel's.
TEST_F(RunEndScenario, KeysHeldFromTheRunCountOnTheResultOnlyOncePressedAgain) {
    using engine::Key;
    const Key held[] = {Key::Right, Key::Left,  Key::Up,   Key::Down,
                        Key::Tab,   Key::Space, Key::Enter};
    const auto repeat = [this](Key k) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = k;
        e.repeat = true;
        backend.queueEvent(e);
    };
    for (const Key k : held) {
        SCOPED_TRACE(static_cast<int>(k));
        startRun();
        pinVehicleAt(200);
        backend.queueKey(k, true);
        for (int i = 0; i < 1 + 10 * kFramesPerStep + 90 + 60; ++i) {
            repeat(k);
            frames(1);
        }
        ASSERT_EQ(hud->runState(), State::GameOver);
        engine::RefPtr<engine::Scene> scene(director()->getRunningScene());
        ASSERT_NE(hud->focus, nullptr);
        EXPECT_EQ(hud->focus->getFocusedItem(), nullptr) << "the focus is not even shown";

        backend.queueKey(k, false);
        frames(1);
        key(k);
        EXPECT_NE(hud->focus->getFocusedItem(), nullptr) << "pressed again, it shows the focus";
        EXPECT_EQ(director()->getRunningScene(), scene.get());
        EXPECT_EQ(hud->runState(), State::GameOver);
        director()->resume();
    }
}

// As the player met it: Forward held while the result comes up, then Space to
// jump. Space only shows the focus; a new run starts only when asked again.
TEST_F(RunEndScenario, ForwardHeldIntoTheResultThenJumpStartsNoRun) {
    startRun();
    pinVehicleAt(200);
    backend.queueKey(engine::Key::Right, true);
    engine::InputEvent repeat;
    repeat.type = engine::InputEvent::Type::KeyDown;
    repeat.key = engine::Key::Right;
    repeat.repeat = true;
    for (int i = 0; i < 1 + 10 * kFramesPerStep + 90 + 60; ++i) {
        backend.queueEvent(repeat);
        frames(1);
    }
    ASSERT_EQ(hud->runState(), State::GameOver);
    HUD* result = hud;
    key(engine::Key::Space);
    frames(80);
    EXPECT_EQ(HUD::ofRunningScene(), result) << "still the result";
    EXPECT_EQ(result->runState(), State::GameOver);
    EXPECT_EQ(result->focus->getFocusedItem()->getPosition(), kHomeOnResult);
    director()->resume();
}

TEST_F(RunEndScenario, PadKeysDriveAgainAfterResume) {
    startRun();
    key(engine::Key::Escape);
    ASSERT_EQ(hud->runState(), State::Paused);
    key(engine::Key::Escape);
    ASSERT_EQ(hud->runState(), State::Playing);
    backend.queueKey(engine::Key::D, true);
    frames(1);
    EXPECT_TRUE(hud->pad->isButtonPressed(JoystickCar::kForward));
    backend.queueKey(engine::Key::D, false);
    frames(1);
    EXPECT_FALSE(hud->pad->isButtonPressed(JoystickCar::kForward));
}
