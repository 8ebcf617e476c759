#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The journal is borrowed, so it must outlive the scene. Entries are written after the base call
// on the way in and before it on the way out.
class Journaled : public Scene {
  public:
    static Journaled* create(std::vector<std::string>* j, std::string name) {
        auto* s = createAutoreleased<Journaled>();
        s->journal_ = j;
        s->name_ = std::move(name);
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        journal_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal_->push_back(name_ + ".entered");
    }
    void onExit() override {
        journal_->push_back(name_ + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ".cleanup");
        Scene::cleanup();
    }

  private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

}  // namespace

using DirectorTest = EngineTest;

TEST_F(DirectorTest, PushPopAndReplaceCallTheLifecycleInOrder) {
    std::vector<std::string> j;
    director()->runWithScene(Journaled::create(&j, "menu"));
    frames(1);
    // A push takes the menu off the screen but keeps it on the stack, so it gets an exit without a
    // cleanup. Only the later replace cleans it up.
    director()->pushScene(Journaled::create(&j, "help"));
    frames(1);
    director()->popScene();
    frames(1);
    director()->replaceScene(Journaled::create(&j, "game"));
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"menu.enter", "menu.entered", "menu.exit", "help.enter",
                                           "help.entered", "help.exit", "help.cleanup",
                                           "menu.enter", "menu.entered", "menu.exit",
                                           "menu.cleanup", "game.enter", "game.entered"}));
    director()->reset();  // the scenes write to the journal until they go
}

TEST_F(DirectorTest, ReplacingTheStackCleansUpTheScenesBeneathAndLeavesOne) {
    std::vector<std::string> j;
    director()->runWithScene(Journaled::create(&j, "menu"));
    frames(1);
    director()->pushScene(Journaled::create(&j, "boards"));
    frames(1);
    j.clear();
    director()->replaceStack(Journaled::create(&j, "run"));
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"menu.cleanup", "boards.exit", "boards.cleanup",
                                           "run.enter", "run.entered"}));
    EXPECT_EQ(director()->sceneStackSize(), 1u);
    director()->popScene();
    EXPECT_TRUE(director()->hasEnded());
    director()->reset();
}

TEST_F(DirectorTest, ManyPushPopPairsLeaveExactlyOneSceneBelow) {
    auto* menu = Scene::create();
    director()->runWithScene(menu);
    frames(1);
    for (int i = 0; i < 50; ++i) {
        director()->pushScene(Scene::create());
        frames(1);
        // A pop that left its scene behind would show here as 3 in the second round.
        EXPECT_EQ(director()->sceneStackSize(), 2u);
        director()->popScene();
        frames(1);
    }
    EXPECT_EQ(director()->sceneStackSize(), 1u);
    EXPECT_EQ(director()->getRunningScene(), menu);
}

TEST_F(DirectorTest, ASceneChangeRequestedDuringAFrameTakesEffectAtItsEnd) {
    auto* first = Scene::create();
    director()->runWithScene(first);
    frames(1);
    auto* second = Scene::create();
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheProgram) {
    director()->runWithScene(Scene::create());
    frames(1);
    director()->popScene();
    // No frame runs after the pop: the end is known at once.
    EXPECT_TRUE(director()->hasEnded());
}

TEST_F(DirectorTest, StoppedAnimationTakesInputButRunsNoFrame) {
    director()->runWithScene(Scene::create());
    frames(1);
    const auto before = director()->getTotalFrames();
    director()->stopAnimation();
    frames(3);
    EXPECT_EQ(director()->getTotalFrames(), before);
    director()->startAnimation();
    // The count rises by exactly one, so the three stopped frames are not made up.
    frames(1);
    EXPECT_EQ(director()->getTotalFrames(), before + 1);
}

namespace {

// Counts the steps it is updated in, and asks for a scene change or a pause
// at a given step.
class StepCounter : public Node {
  public:
    static StepCounter* create() {
        auto* n = createAutoreleased<StepCounter>();
        n->scheduleUpdate();
        return n;
    }
    void update(float) override {
        ++steps;
        if (steps == pauseAt)
            Director::getInstance()->pause();
        if (steps == replaceAt)
            Director::getInstance()->replaceScene(Scene::create());
    }
    int steps = 0;
    int pauseAt = -1;
    int replaceAt = -1;
};

StepCounter* runCounter() {
    Scene* scene = Scene::create();
    StepCounter* counter = StepCounter::create();
    scene->addChild(counter);
    Director::getInstance()->runWithScene(scene);
    return counter;
}

}  // namespace

// A replay watched slower or faster: each frame's real time counts scale
// times, 0 holds the steps, and a fast speed is not cut by the frame's usual
// limit of steps.
TEST_F(DirectorTest, TheTimeScaleSetsTheStepsAFrameRuns) {
    struct Case {
        double scale;
        int frames;
        float dt;
        int steps;
    };
    const Case cases[] = {
        {1, 60, 1.0f / 60, 60},  {0.25, 60, 1.0f / 60, 15}, {0.5, 60, 1.0f / 60, 30},
        {2, 60, 1.0f / 60, 120}, {4, 60, 1.0f / 60, 240},   {4, 30, 1.0f / 30, 240},
        {0, 60, 1.0f / 60, 0},   {-1, 60, 1.0f / 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        StepCounter* counter = runCounter();
        frames(1);
        const int before = counter->steps;
        director()->setTimeScale(c.scale);
        frames(c.frames, c.dt);
        EXPECT_EQ(counter->steps - before, c.steps);
        director()->setTimeScale(1);
    }
}

// Steps asked for ahead run in the same frame, before it draws, even while
// the time is held; a pause stops them, and a scene change drops those
// owed, so none runs in the next scene.
TEST_F(DirectorTest, StepsAheadRunBeforeTheFrameDrawsAndStopAtAPauseOrANewScene) {
    StepCounter* counter = runCounter();
    frames(1);
    director()->setTimeScale(0);
    director()->stepAhead(500);
    EXPECT_EQ(director()->getStepsAhead(), 500u);
    frames(1);
    EXPECT_EQ(counter->steps, 500);
    EXPECT_EQ(director()->getStepsAhead(), 0u);
    EXPECT_EQ(director()->getStepsLastFrame(), 0) << "not the frame's own steps";

    counter->pauseAt = 700;
    director()->stepAhead(500);
    frames(1);
    EXPECT_EQ(counter->steps, 700);
    EXPECT_EQ(director()->getStepsAhead(), 0u);
    director()->resume();

    counter->replaceAt = 800;
    director()->stepAhead(500);
    frames(1);
    EXPECT_EQ(counter->steps, 800);
    frames(1);
    EXPECT_EQ(director()->getStepsAhead(), 0u);

    // Asked for the scene being left: dropped when the next one comes in.
    StepCounter* next = runCounter();
    director()->stepAhead(50);
    frames(1);
    EXPECT_EQ(next->steps, 0);
    director()->setTimeScale(1);
}

// The frames' real time goes on whatever the steps do.
TEST_F(DirectorTest, FrameTimeCountsTheFramesWhileTheStepsAreHeld) {
    runCounter();
    director()->setTimeScale(0);
    frames(120);
    EXPECT_NEAR(director()->getFrameTime(), 2.0, 1e-6);
    EXPECT_EQ(director()->getGameTime(), 0);
    director()->setTimeScale(1);
}

TEST_F(DirectorTest, TheStatsOverlayIsDrawnOverTheSceneOnlyWhileShown) {
    struct Counter : Node {
        int draws = 0;
        void draw(RenderQueue&, const AffineTransform&, float) override { ++draws; }
    };
    director()->runWithScene(Scene::create());
    auto* overlay = createAutoreleased<Counter>();
    director()->setStatsOverlay(overlay);
    frames(1);
    EXPECT_EQ(overlay->draws, 0);
    director()->setDisplayStats(true);
    frames(2);
    EXPECT_EQ(overlay->draws, 2);
    director()->setDisplayStats(false);
    frames(1);
    EXPECT_EQ(overlay->draws, 2);
}

TEST_F(DirectorTest, TheFrameRateIsCountedOverHalfASecondOfRealTime) {
    director()->runWithScene(Scene::create());
    EXPECT_EQ(director()->getFramesPerSecond(), 0);
    frames(29, 1.0f / 60);
    EXPECT_EQ(director()->getFramesPerSecond(), 0) << "not yet half a second";
    frames(1, 1.0f / 60);
    EXPECT_NEAR(director()->getFramesPerSecond(), 60, 0.5);
    // A slow machine: a frame every 1/20 s.
    frames(10, 1.0f / 20);
    EXPECT_NEAR(director()->getFramesPerSecond(), 20, 0.5);
}
