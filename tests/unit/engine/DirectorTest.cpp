#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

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

TEST_F(DirectorTest, ManyPushPopPairsLeaveExactlyOneSceneBelow) {
    auto* menu = Scene::create();
    director()->runWithScene(menu);
    frames(1);
    for (int i = 0; i < 50; ++i) {
        director()->pushScene(Scene::create());
        frames(1);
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
    frames(1);
    EXPECT_EQ(director()->getTotalFrames(), before + 1);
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
