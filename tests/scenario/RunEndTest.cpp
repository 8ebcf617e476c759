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
#include "scenario/RunEndScenario.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

// With no input the run goes through Playing, Ending and GameOver, and each change is pinned to
// its exact frame.
TEST_F(RunEndScenario, AnIdleVehicleCountsDownLosesAndSeesTheResult) {
    startRun();
    // Taken after startRun(), so the frame that entered the scene is not part of the sums below.
    const std::uint64_t start = director()->getTotalFrames();
    frames(2 * kFramesPerStep + 20);
    shoot("hud-run");  // "08" on the timer
    // 80 frames, one for the shot and 219 here make 300, the very frame in which "00" appears.
    frames(8 * kFramesPerStep - 21);
    EXPECT_EQ(shown, (std::vector<std::string>{"09", "08", "07", "06", "05", "04", "03", "02", "01",
                                               "00"}));
    ASSERT_EQ(shownAt.size(), 10u);
    EXPECT_EQ(shownAt[0], start + kFramesPerStep);
    for (std::size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_EQ(shownAt[i] - shownAt[i - 1], kFramesPerStep) << shown[i];
    // While the run is ending, neither the pause and replay buttons nor the pad may take input.
    EXPECT_EQ(hud->runState(), State::Ending);
    EXPECT_FALSE(hud->pauseItem->isEnabled());
    EXPECT_FALSE(hud->replayItem->isEnabled());
    EXPECT_FALSE(hud->pad->isButtonEnabled(JoystickCar::kForward));

    const std::vector<std::uint64_t> losing = framesOf("Losing.wav");
    ASSERT_EQ(losing.size(), 1u);
    EXPECT_EQ(losing[0], start + 10 * kFramesPerStep) << "5 s after the start";
    EXPECT_TRUE(framesOf("Wining.wav").empty());

    // The sound came in the current frame, so this runs 89 frames: one short of the 90 after which
    // the result must appear.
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
    // 131 frames lie past the fourth step, at 120, and before the fifth, at 150.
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
    // 35 frames hold one whole step of 30, so the count restarts from 10 and gets as far as "09".
    frames(kFramesPerStep + 5);
    EXPECT_EQ(shown, (std::vector<std::string>{"09", "08", "07", "06", "10", "09"}));
    EXPECT_EQ(hud->runState(), State::Playing);
}

TEST_F(RunEndScenario, PauseFreezesTheRunAndResumeGoesOnFromThere) {
    startRun();
    // Frame 64 of the run: "08" came at frame 60 and "07" is due at frame 90.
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
    // Four steps' worth of frames, which would have brought the timer to "04" had the run gone on.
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
    // 25 frames after the resuming tap, since five of the step's thirty are already used up. A
    // countdown that began its step anew on resuming would be late here.
    EXPECT_EQ(frameShown("07"), resumed + kFramesPerStep - 5);
}

TEST_F(RunEndScenario, HelpPagesCycleBothWaysAndBackResumes) {
    startRun();
    tap(kPauseButton);
    tap(kHelp);
    ASSERT_EQ(hud->runState(), State::Help);
    // Returns the number of the open page, counting from 1, and checks that exactly one page
    // exists and hangs on the pause panel. Being its child is what makes the page go when the
    // panel goes.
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
    // Four taps from page 1 go once round and wrap from 4 to 1; the four taps back wrap from 1 to
    // 4 at once.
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

    // This button leads straight back into the run, not to the pause screen.
    tap(kBackToGame);
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(hud->pauseItem->isEnabled());
    // The pages went with the panel: a second visit starts clean.
    tap(kPauseButton);
    tap(kHelp);
    tap(kNext);
    // Page 2 after one tap shows that the second visit began at page 1, and the count inside
    // page() shows that no page of the first visit is left.
    EXPECT_EQ(page(), 2);
}

TEST_F(RunEndScenario, StoredMuteOpensThePauseScreenSilent) {
    // Stored before the run starts, as a setting left over from an earlier session would be.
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
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("mute", -1), 0);
}

// One place to end a run and what must follow from it. x is in pixels and distance is in whole
// hundreds of them, rounded down: 4999 gives 49 and 5000 gives 50.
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
    // 300 frames of countdown, 90 until the result and three to spare.
    frames(1 + 10 * kFramesPerStep + 90 + 2);
    ASSERT_EQ(hud->runState(), State::GameOver);
    // The sound and the panel come 90 frames apart, so the distance kept for each is checked.
    EXPECT_EQ(hud->soundDistance, c.distance);
    EXPECT_EQ(hud->resultDistance, c.distance);
    EXPECT_EQ(framesOf(c.sound).size(), 1u);
    // Made a std::string so that the texts are compared; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(framesOf(c.sound == std::string("Wining.wav") ? "Losing.wav" : "Wining.wav").size(),
              0u);
    EXPECT_EQ(panelFrame(), c.panel);
    // The vehicle was pinned at angle 0, so no turns add to the score.
    EXPECT_EQ(game->run.runScore, c.distance);
}

// The cases lie one pixel apart, on either side of the distance of 50 that wins. Their names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Finishes, RunResultScenario,
    ::testing::Values(FinishCase{"JustShort", 4999, 49, "Losing.wav", "level cmplt-failed.png"},
                      FinishCase{"JustThere", 5000, 50, "Wining.wav", "level cmplt-won.png"}),
    [](const auto& info) { return info.param.name; });

// 6250 pixels give 62, three turns at 100 each give 300, and the run's 362 on top of the stored
// 1000 makes 1362. The extra 0.1 radian keeps rounding from leaving the angle just short of the
// third turn.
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
    // Five more seconds on the result screen must not add the run to the balance again.
    frames(5 * 60);
    EXPECT_EQ(storedScore(), 1362) << "exactly once";

    tap(kPlayAgainOnResult);
    frames(1);
    // Play again has replaced the scene, so the old game and HUD pointers must not be used from
    // here on.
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
    // 276 frames in, the countdown has 24 left. The 75 frames run after the home tap are more than
    // that, so a countdown still running behind the fade would be heard as "Losing.wav".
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
    // Halfway, the running scene is the transition itself; 45 frames later it has handed over to
    // the selection.
    frames(30);
    EXPECT_STREQ(director()->getRunningScene()->className(), "TransitionFade");
    frames(45);
    EXPECT_STREQ(director()->getRunningScene()->screenName(), "CharacterselectionScene");
}

// Leaves from the pause, so the new run must also find the director no longer paused.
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
    // Attached to the backend before the focus events are queued.
    GameApplication app;
    app.attach(backend);
    startRun();
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::FocusLost;
    backend.queueEvent(lost);
    frames(1);
    EXPECT_EQ(hud->runState(), State::Paused);
    engine::Sprite* panel = hud->pausePanel;
    // A second loss of focus while paused must leave the first panel in place, not stack another
    // one on it.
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
    // The first arrow only brought up the focus, so three presses end on the third button, not the
    // fourth.
    EXPECT_EQ(hud->focus->getFocusedItem()->getPosition(), kResume);
    key(engine::Key::Space);
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_EQ(hud->focus, nullptr);
    // Space is also the jump key; the press that chose resume must not reach the pad of the run it
    // resumes.
    EXPECT_FALSE(hud->pad->isButtonPressed(JoystickCar::kJump));

    frames(10 * kFramesPerStep + 90);
    ASSERT_EQ(hud->runState(), State::GameOver);
    // The first Tab shows the focus on home and the second moves it on, as with the arrows above.
    key(engine::Key::Tab);  // home
    key(engine::Key::Tab);  // play again
    key(engine::Key::Enter);
    frames(1);
    adoptRunningScene();
    EXPECT_EQ(hud->runState(), State::Playing);
    EXPECT_FALSE(director()->isPaused());
}

}  // namespace
