#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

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
    void TearDown() override {
        EngineTest::TearDown();
        backend_.shutdown();
    }
    HeadlessBackend backend_;
};

}  // namespace

TEST_F(ApplicationTest, BackgroundStopsTheFrameLoopAndForegroundStartsItAgain) {
    TickingApp app;
    app.attach(backend_);
    app.applicationDidFinishLaunching();
    frames(3);
    const int before = app.updates;
    backend_.queueEvent(lifecycle(InputEvent::Type::Minimized));
    frames(10);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(app.updates, before);
    backend_.queueEvent(lifecycle(InputEvent::Type::Restored));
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
    EXPECT_NEAR(director()->getGameTime(), 0.5, 1e-4);
}

TEST_F(ApplicationTest, QuitEndsTheRun) {
    TickingApp app;
    Application::RunOptions run;
    run.maxFrames = 1000;
    run.afterFrame = [&](std::uint64_t frame) {
        if (frame == 4)
            backend_.queueEvent(lifecycle(InputEvent::Type::Quit));
    };
    app.run(backend_, run);
    EXPECT_EQ(director()->getTotalFrames(), 5u);
}
