#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/base/ApartTimer.h"

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/ProcessSignals.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The scene's node counts through a raw pointer into this object, so the app has to outlive every
// update of that scene.
class TickingApp : public Application {
  public:
    int updates = 0;
    bool applicationDidFinishLaunching() override {
        struct Counter : Node {
            int* n = nullptr;
            void update(float) override { ++*n; }
        };
        Scene* scene = Scene::create();
        auto* counter = createAutoreleased<Counter>();
        counter->n = &updates;
        scene->addChild(counter);
        counter->scheduleUpdate();
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

InputEvent lifecycle(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

class ApplicationTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend_.init(BackendConfig{});
    }
    // Every test attaches the backend: the sound engine must not keep its
    // device past the fixture (the next test in the process would play on it).
    void TearDown() override {
        stopEngine(backend_);
        EngineTest::TearDown();
    }
    HeadlessBackend backend_;
};

}  // namespace

TEST_F(ApplicationTest, BackgroundStopsTheFrameLoopAndForegroundStartsItAgain) {
    TickingApp app;
    app.attach(backend_);
    app.applicationDidFinishLaunching();
    frames(3);
    // Taken as a baseline instead of assuming 3, because a scene is entered at the end of a frame
    // and updates can lag behind frames.
    const int before = app.updates;
    backend_.queueEvent(lifecycle(InputEvent::Type::Minimized));
    frames(10);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(app.updates, before);
    backend_.queueEvent(lifecycle(InputEvent::Type::Restored));
    // One frame both picks up the event and runs an update, hence exactly before + 1.
    frames(1);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(app.updates, before + 1);
}

TEST_F(ApplicationTest, RunStopsAtTheFrameLimitAndRecordsEveryFrame) {
    TickingApp app;
    Application::RunOptions run;
    run.maxFrames = 30;
    EXPECT_EQ(app.run(backend_, run), 0);
    EXPECT_EQ(director()->getTotalFrames(), 30u);
    EXPECT_EQ(app.stats().workMs.size(), 30u);
    // 30 frames at 1/60 s make 0.5 s, so game time follows the fixed step and not the time the
    // test really took.
    EXPECT_NEAR(director()->getGameTime(), 0.5, 1e-4);
}

// A window's --seconds: game time stands still on a result screen or a pause,
// so the limit in real time must end the loop all the same.
TEST_F(ApplicationTest, AWallTimeLimitEndsTheLoopWhileGameTimeStandsStill) {
    TickingApp app;
    Application::RunOptions run;
    run.maxWallSeconds = 0.05;
    run.afterFrame = [&](std::uint64_t frame) {
        if (frame == 1)
            director()->pause();
        // The headless frames take no real time of their own.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    EXPECT_EQ(app.run(backend_, run), 0);
    EXPECT_NEAR(director()->getGameTime(), 1.0 / 60, 1e-6);
    EXPECT_GE(director()->getTotalFrames(), 2u);
}

TEST_F(ApplicationTest, QuitEndsTheRun) {
    TickingApp app;
    Application::RunOptions run;
    // Far above the five frames expected, so the limit cannot be what ends this run.
    run.maxFrames = 1000;
    run.afterFrame = [&](std::uint64_t frame) {
        if (frame == 4)
            backend_.queueEvent(lifecycle(InputEvent::Type::Quit));
    };
    app.run(backend_, run);
    EXPECT_EQ(director()->getTotalFrames(), 5u);
}

// Each run is a child of its own, since the handlers are the process's.
TEST_F(ApplicationTest, AStopSignalEndsTheRunAfterItsFrameAndASecondOneAtOnce) {
    struct Case {
        const char* what;
        int signal;
        int times;           // raised at frame 4
        bool ignoredBefore;  // as nohup starts a program
        int frames;          // run, or 0: killed by the signal
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, 1, false, 4},         {"SIGTERM", SIGTERM, 1, false, 4},
        {"SIGHUP", SIGHUP, 1, false, 4},         {"SIGHUP under nohup", SIGHUP, 1, true, 10},
        {"SIGTERM twice", SIGTERM, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignoredBefore)
                std::signal(c.signal, SIG_IGN);
            takeProcessSignals();
            TickingApp app;
            Application::RunOptions run;
            run.maxFrames = 10;
            run.afterFrame = [&](std::uint64_t frame) {
                for (int i = 0; frame == 4 && i < c.times; ++i)
                    std::raise(c.signal);
            };
            const int code = app.run(backend_, run);
            _exit(code == 0 ? static_cast<int>(director()->getTotalFrames()) : 100);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.frames == 0) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), c.frames);
        }
    }
}

TEST(FrameStatsTest, TimesAreTakenOverThePlayingFramesWhenThereAreAny) {
    // 100 playing frames of 1..100 ms, then 300 result-screen frames that cost nothing.
    FrameStats stats;
    for (int i = 1; i <= 400; ++i) {
        const bool playing = i <= 100;
        stats.workMs.push_back(playing ? static_cast<float>(i) : 0.001f);
        stats.presentMs.push_back(playing ? 5.0f : 9.0f);
        stats.apartMs.push_back(playing ? 2.0f : 0.0f);
        stats.cpuMs.push_back(playing ? 10.0f : 1.0f);
        stats.playing.push_back(playing ? 1 : 0);
    }
    const FrameStats::Times t = stats.times();
    // For the values 1 to 100 the median is the lower of the two middle ones, 50 and not 50.5, and
    // p99 is the 99th value. Had the 300 idle frames counted, the median would be 0.001.
    EXPECT_EQ(t.workMedianMs, 50);
    EXPECT_EQ(t.workP99Ms, 99);
    EXPECT_EQ(t.workMaxMs, 100);
    EXPECT_EQ(t.presentMedianMs, 5);
    EXPECT_EQ(t.apartMeanMs, 2);
    EXPECT_EQ(t.cpuMeanMs, 10);

    // Without a run, every frame counts.
    std::fill(stats.playing.begin(), stats.playing.end(), 0);
    // Of 400 sorted values the first 300 are 0.001, so the middle falls among them, while the
    // maximum is still the 100 ms frame.
    EXPECT_FLOAT_EQ(static_cast<float>(stats.times().workMedianMs), 0.001f);
    EXPECT_EQ(stats.times().workMaxMs, 100);
}

TEST_F(ApplicationTest, WorkTimedApartIsKeptOutOfTheFrameAndRecordedBesideIt) {
    struct ApartApp : Application {
        bool applicationDidFinishLaunching() override {
            struct Busy : Node {
                void update(float) override {
                    // Times its own scope, so it must be declared before the sleep.
                    const ApartTimer timer;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            };
            Scene* scene = Scene::create();
            auto* busy = createAutoreleased<Busy>();
            scene->addChild(busy);
            busy->scheduleUpdate();
            director()->runWithScene(scene);
            return true;
        }
        bool isPlayingFrame() const override { return true; }
    } app;
    Application::RunOptions run;
    run.maxFrames = 3;
    app.run(backend_, run);
    // The scene is entered at the end of the first frame; its updates run in the other two.
    const FrameStats& stats = app.stats();
    ASSERT_EQ(stats.apartMs.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        // The sleep lasts at least 20 ms, and 19.5 leaves room for rounding. If it were also
        // counted as work, workMs would reach 20 and break the bound of 10 below.
        EXPECT_GE(stats.apartMs[i], 19.5f);
        EXPECT_LT(stats.workMs[i], 10.0f) << "the frame's own work leaves the apart work out";
    }
}
