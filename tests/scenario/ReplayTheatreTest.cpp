// A watched run in the theatre: pause, speeds, steps and seeks, and what
// they never change.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/RunSummary.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "hud/ReplayTheatre.h"
#include "replay/RunTape.h"
#include "scenario/ReplayScenario.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"

namespace {

// --- the theatre: watching with pause, speeds and seeks ---------------------

ReplayTheatre* theatreOfRunningScene() {
    HUD* hud = HUD::ofRunningScene();
    return hud ? hud->getChildOfType<ReplayTheatre>() : nullptr;
}

// Where on screen the bar shows share of the run.
engine::Vec2 onTheBar(float share) {
    return {84 + share * 312, 184};
}

// Seeking never changes the figures a replay ends with: after every sequence
// of seeks, pauses, steps and speeds the watched run ends as it was recorded,
// and banks and stores nothing.
TEST_F(ReplayScenario, NoSequenceOfSeeksChangesTheFiguresAReplayEndsWith) {
    using engine::Key;
    HelloWorld* recorded = driveRecorded(1, 7);
    ASSERT_NE(recorded, nullptr);
    const RunFigures figures = figuresOf(*recorded);
    ASSERT_EQ(figures.state, "game_over");
    auto recording = std::make_shared<RunRecording>(recorded->tape->finish(figures));
    const int tokens = engine::Settings::getInstance().getIntegerForKey("Score", 0);
    const std::string best = scratch.read("replays/best-1.vrun");

    // Frames to play, then a key, or a tap on the bar at a share of the run,
    // or seeks to shares of the run all in one frame.
    struct Act {
        int frames;
        Key key = Key::Unknown;
        float barShare = -1;
        std::vector<float> seeksInAFrame = {};
    };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        // Some seek must land on a run kept for seeks (others may).
        bool takesKeptRuns = false;
    };
    const Case cases[] = {
        {"back at the very start", {{0, Key::Left}}},
        {"forward three times, back once",
         {{30, Key::Right}, {5, Key::Right}, {5, Key::Right}, {10, Key::Comma}}},
        {"paused, stepped, resumed",
         {{60, Key::Space},
          {10, Key::Period},
          {0, Key::Period},
          {0, Key::Left},
          {0, Key::Period},
          {20, Key::Space}}},
        {"every speed",
         {{10, Key::Down},
          {30, Key::Down},
          {30, Key::Minus},
          {40, Key::Up},
          {20, Key::Equals},
          {20, Key::Up},
          {60, Key::Up}}},
        {"restarted halfway", {{900, Key::R}}},
        {"to the end of the bar, then back",
         {{10, Key::Unknown, 1.0f}, {30, Key::Left}, {0, Key::Unknown, 0.3f}}},
        {"a tap near the start after the middle",
         {{0, Key::Unknown, 0.6f}, {0, Key::Unknown, 0.05f}, {0, Key::Right}}},
        {"back five seconds from the end",
         {{0, Key::Unknown, 1.0f}, {120, Key::Left}, {0, Key::R}}},
        // Watched long enough for the runs kept for seeks to stand ready.
        {"kept runs: back and forth across several",
         {{200, Key::Unknown, 0.9f},
          {0, Key::Unknown, 0.15f},
          {0, Key::Unknown, 0.7f},
          {10, Key::Left},
          {0, Key::Unknown, 0.35f},
          {30, Key::Right},
          {0, Key::Unknown, 0.1f}},
         true},
        {"kept runs: held, stepped, at every speed",
         {{200, Key::Space},
          {0, Key::Unknown, 0.5f},
          {0, Key::Period},
          {0, Key::Left},
          {5, Key::Space},
          {20, Key::Up},
          {20, Key::Up},
          {0, Key::Unknown, 0.8f},
          {0, Key::Down},
          {40, Key::Down},
          {0, Key::Unknown, 0.25f},
          {30, Key::Down}},
         true},
        {"kept runs: two seeks in a frame",
         {{200, Key::Space},
          {0, Key::Unknown, -1, {0.8f, 0.3f}},
          {1, Key::Unknown, -1, {0.6f, 0.9f, 0.5f}},
          {10, Key::Space}},
         true},
        {"kept runs: to the end, then restarted",
         {{200, Key::Unknown, 1.0f}, {60, Key::Unknown, 0.6f}, {0, Key::R}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelloWorld::setWatchedRecording(recording);
        start(HelloWorld::scene());
        frames(1);
        bool tookKeptRun = false;
        for (const Act& act : c.acts) {
            frames(act.frames);
            if (!act.seeksInAFrame.empty()) {
                ReplayTheatre* theatre = theatreOfRunningScene();
                ASSERT_NE(theatre, nullptr);
                for (const float share : act.seeksInAFrame)
                    theatre->seekTo(static_cast<std::uint32_t>(share * theatre->length()));
                frames(1);
            } else if (act.barShare >= 0) {
                // The first tap shows a hidden panel, the second seeks.
                tap(onTheBar(act.barShare));
                tap(onTheBar(act.barShare));
            } else {
                press(act.key);
            }
            // A kept run shown stands on a context of its own.
            const HelloWorld* shown = HelloWorld::ofRunningScene();
            tookKeptRun =
                tookKeptRun || (shown && &shown->getContext() != &director()->getContext());
        }
        EXPECT_TRUE(tookKeptRun || !c.takesKeptRuns) << "no seek took a kept run";
        // To the end, quickly, from where the acts left it.
        ReplayTheatre* theatre = theatreOfRunningScene();
        ASSERT_NE(theatre, nullptr);
        if (theatre->isHeld())
            theatre->togglePause();
        while (theatre->speed() < 4)
            theatre->changeSpeed(1);
        HelloWorld* game = runToTheEnd();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(figuresOf(*game), figures);
        EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("Score", 0), tokens);
        EXPECT_EQ(scratch.read("replays/best-1.vrun"), best);
    }
}

// A run starts once: shown again (a screen pushed over it was popped, a run
// kept for a seek took over) it goes on as it stands. Started again it would
// forget the furthest it had come, and drain its fuel unlike its replay.
TEST_F(ReplayScenario, ARunShownAgainGoesOnAsItStands) {
    engine::Settings::getInstance().setIntegerForKey("number", 1);
    RunSeeds::seed(7);
    start(HelloWorld::scene());
    frames(60);
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    // As if the vehicle had rolled back 5 m from the furthest it came.
    game->run.furthestX += 500;
    const float furthest = game->run.furthestX;
    director()->pushScene(engine::Scene::create());
    frames(1);
    director()->popScene();
    frames(1);
    ASSERT_EQ(HelloWorld::ofRunningScene(), game);
    EXPECT_EQ(game->run.furthestX, furthest);
}

// Held, every control lands exactly where it says: 5 s are 300 steps either
// way, a step is one, the bar seeks to its share, restart to the start; the
// speeds go from a quarter to four times and no further, and the summary
// says where the run was left and at what speed.
TEST_F(ReplayScenario, HeldTheControlsLandWhereTheySay) {
    using engine::Key;
    const auto recording = watchRecorded(1, 7);
    ASSERT_NE(recording, nullptr);
    frames(61);
    ReplayTheatre* theatre = theatreOfRunningScene();
    ASSERT_NE(theatre, nullptr);
    EXPECT_EQ(theatre->length(), recording->steps);
    press(Key::Space);
    ASSERT_TRUE(theatre->isHeld());
    const std::uint32_t at = theatre->position();
    EXPECT_EQ(at, 60u) << "the first frame switched to the run";
    frames(30);
    EXPECT_EQ(theatre->position(), at) << "held";

    struct Step {
        Key key;
        std::int64_t moves;
    };
    const Step steps[] = {{Key::Right, 300}, {Key::Right, 300},  {Key::Period, 1},
                          {Key::Left, -300}, {Key::Comma, -300}, {Key::Period, 1}};
    std::int64_t expected = at;
    for (const Step& s : steps) {
        press(s.key);
        expected += s.moves;
        theatre = theatreOfRunningScene();
        ASSERT_NE(theatre, nullptr);
        EXPECT_EQ(theatre->position(), expected);
        EXPECT_TRUE(theatre->isHeld()) << "a seek keeps the run held";
        EXPECT_EQ(HelloWorld::ofRunningScene()->tape->stepsDone(), expected);
    }
    press(Key::Left);
    press(Key::Left);
    EXPECT_EQ(theatreOfRunningScene()->position(), 0u) << "no further back than the start";

    tap(onTheBar(0.5f));
    theatre = theatreOfRunningScene();
    EXPECT_NEAR(theatre->position(), recording->steps / 2.0, 2);
    EXPECT_TRUE(screenshot("replay-paused"));
    const std::uint8_t* sky = pixel({460, 150});
    EXPECT_GT(sky[0] + sky[1] + sky[2], 100) << "the backgrounds stand where the seek left them";
    // Under the run's own pause panel the bar is covered and seeks nothing.
    const std::uint32_t half = theatre->position();
    press(Key::Escape);
    ASSERT_EQ(HUD::ofRunningScene()->runState(), HUD::RunState::Paused);
    EXPECT_FALSE(theatre->isPanelShown());
    tap(onTheBar(0.1f));
    tap(onTheBar(0.1f));
    EXPECT_EQ(theatreOfRunningScene(), theatre);
    EXPECT_EQ(theatre->position(), half);
    press(Key::Escape);
    ASSERT_EQ(HUD::ofRunningScene()->runState(), HUD::RunState::Playing);
    press(Key::R);
    EXPECT_EQ(theatreOfRunningScene()->position(), 0u);

    theatre = theatreOfRunningScene();
    const double speeds[] = {0.5, 0.25, 0.25};
    for (double s : speeds) {
        press(Key::Down);
        EXPECT_EQ(theatre->speed(), s);
    }
    const double faster[] = {0.5, 1, 2, 4, 4};
    for (double s : faster) {
        press(Key::Up);
        EXPECT_EQ(theatre->speed(), s);
    }
    EXPECT_EQ(director()->getTimeScale(), 0) << "still held";
    EXPECT_TRUE(theatre->isPanelShown());
    seconds(2.1);
    EXPECT_FALSE(theatre->isPanelShown()) << "hidden 2 s after the last input";
    press(Key::Space);
    EXPECT_EQ(director()->getTimeScale(), 4);
    frames(10);
    EXPECT_EQ(theatre->position(), 40u + 3 * 4) << "four steps a frame";

    struct NoApplication : engine::Application {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    const std::string summary = runSummaryJson(app);
    EXPECT_NE(summary.find("\"position_s\": 0.867"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"speed\": 4"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"paused\": false"), std::string::npos) << summary;

    // Leaving the run puts the time back at its own pace.
    start(MenuScene::scene());
    frames(2);
    EXPECT_EQ(director()->getTimeScale(), 1);
}

// A seek key is input like a tap: the panel shows after it, also on the run a
// seek back hands over to.
TEST_F(ReplayScenario, ASeekKeyShowsThePanelOnTheRunItLandsOn) {
    using engine::Key;
    ASSERT_NE(watchRecorded(1, 7), nullptr);
    frames(61);
    seconds(2.1);
    ReplayTheatre* theatre = theatreOfRunningScene();
    ASSERT_NE(theatre, nullptr);
    ASSERT_FALSE(theatre->isPanelShown());
    for (const Key key : {Key::Right, Key::Left}) {
        SCOPED_TRACE(key == Key::Right ? "on" : "back");
        seconds(2.1);
        press(key);
        theatre = theatreOfRunningScene();
        ASSERT_NE(theatre, nullptr);
        EXPECT_TRUE(theatre->isPanelShown());
    }
}

// The steps of a seek are not shown, but where it lands is: held after each
// seek, the HUD's distance and fuel gauge are the run's, also where steps
// asked for stop short at the result.
TEST_F(ReplayScenario, HeldAfterASeekTheHudShowsWhereItLanded) {
    using engine::Key;
    const auto recording = watchRecorded(1, 7);
    ASSERT_NE(recording, nullptr);
    frames(61);
    press(Key::Space);
    struct Case {
        const char* name;
        Key key = Key::Unknown;
        float barShare = -1;
        std::uint32_t stepsAhead = 0;
    };
    const Case cases[] = {
        {"five seconds on", Key::Right},
        {"more steps than the run has", Key::Unknown, -1, 2 * recording->steps},
        {"back from the end", Key::Comma},
        {"to a third", Key::Unknown, 0.33f},
        {"to the end", Key::Unknown, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stepsAhead > 0) {
            director()->stepAhead(c.stepsAhead);
        } else if (c.barShare >= 0) {
            tap(onTheBar(c.barShare));
            tap(onTheBar(c.barShare));
        } else {
            press(c.key);
        }
        frames(1);
        const HUD* hud = HUD::ofRunningScene();
        const HelloWorld* game = HelloWorld::ofRunningScene();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->hero, nullptr);
        const std::string distance =
            "Distance " + std::to_string(static_cast<int>(game->hero->getPosition().x * 0.01f));
        const std::string& shown = hud->distanceLabel->getString();
        EXPECT_EQ(shown.substr(0, shown.find(' ', distance.size())), distance);
        // The HUD shows the meters before the step's own drain.
        EXPECT_NEAR(hud->fuelGauge->getPercentage(), 100 - game->run.fuelUsed, 0.5);
    }
}

// The gamepad drives the theatre as the keys do; under the run's pause panel
// its buttons are the panel's.
TEST_F(ReplayScenario, TheGamepadPausesStepsSeeksAndChangesTheSpeed) {
    using engine::PadButton;
    ASSERT_NE(watchRecorded(1, 7), nullptr);
    frames(61);
    const auto pad = [this](PadButton b) {
        backend.queuePad(b, true);
        frames(1);
        backend.queuePad(b, false);
        frames(2);
    };
    pad(PadButton::A);
    ReplayTheatre* theatre = theatreOfRunningScene();
    ASSERT_NE(theatre, nullptr);
    ASSERT_TRUE(theatre->isHeld());
    struct Step {
        PadButton button;
        std::int64_t moves;  // steps; kToStart: back to step 0
        double speed;
    };
    constexpr std::int64_t kToStart = -1000000;
    const Step steps[] = {
        {PadButton::RightShoulder, 300, 1},
        {PadButton::DpadRight, 300, 1},
        {PadButton::X, 1, 1},
        {PadButton::LeftShoulder, -300, 1},
        {PadButton::DpadLeft, -300, 1},
        {PadButton::DpadUp, 0, 2},
        {PadButton::DpadUp, 0, 4},
        {PadButton::DpadDown, 0, 2},
        {PadButton::Y, kToStart, 2},
    };
    std::int64_t expected = theatre->position();
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.button));
        pad(s.button);
        expected = s.moves == kToStart ? 0 : expected + s.moves;
        theatre = theatreOfRunningScene();
        ASSERT_NE(theatre, nullptr);
        EXPECT_EQ(theatre->position(), expected);
        EXPECT_EQ(theatre->speed(), s.speed);
        EXPECT_TRUE(theatre->isHeld());
    }
    pad(PadButton::Start);
    ASSERT_EQ(HUD::ofRunningScene()->runState(), HUD::RunState::Paused);
    pad(PadButton::DpadUp);
    pad(PadButton::A);
    EXPECT_EQ(theatre->speed(), 2) << "the panel's d-pad";
    EXPECT_TRUE(theatre->isHeld()) << "the panel's A";
    if (HUD::ofRunningScene()->runState() == HUD::RunState::Paused)
        pad(PadButton::Start);
    ASSERT_EQ(HUD::ofRunningScene()->runState(), HUD::RunState::Playing);
    pad(PadButton::A);
    EXPECT_FALSE(theatreOfRunningScene()->isHeld());
}

}  // namespace
