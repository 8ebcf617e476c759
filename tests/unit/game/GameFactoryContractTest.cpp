// The game's factories keep the engine's promise: whatever is missing, they
// hand back an object that runs. Here the atlases are not loaded, so every
// picture a screen asks for is missing; each screen still comes up, logs what
// it lacks and runs its frames.

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "frontend/AboutScene.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/FrameButton.h"
#include "frontend/GameLogoScene.h"
#include "frontend/InstructionScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "scene/HelloWorld.h"
#include "scene/PhysicsDebugNode.h"
#include "services/GameSharingScene.h"
#include "services/PopupBridge.h"
#include "services/SocialSharingDetailScene.h"
#include "services/SocialSharingScene.h"
#include "support/HeadlessGameFixture.h"

using namespace engine;

namespace {

// SetUp leaves out loadAtlases(), which the scene tests' fixture does call, so sprite frame
// lookups fail in each test here while the plain asset files are still within reach.
class GameFactoryContractTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useBackend();
        useGameAssets();
        useScratchStorage();
        // The record sits behind a static accessor and outlives a single test, so it is emptied at
        // both ends: nothing from an earlier test shows up here, and nothing from here reaches the
        // next one.
        PopupBridge::record() = {};
    }
    void TearDown() override {
        PopupBridge::record() = {};
        HeadlessGameFixture::TearDown();
    }
};

TEST_F(GameFactoryContractTest, EveryScreenComesUpWithoutItsPictures) {
    const struct {
        const char* what;
        Scene* (*make)();
    } cases[] = {
        {"logo", LogoScene::scene},
        {"title", GameLogoScene::scene},
        {"menu", MenuScene::scene},
        {"vehicle selection", CharacterselectionScene::scene},
        {"help", InstructionScene::scene},
        {"credits", AboutScene::scene},
        {"sharing", GameSharingScene::scene},
        {"social sharing", SocialSharingScene::scene},
        {"social sharing detail", SocialSharingDetailScene::scene},
        {"run", HelloWorld::scene},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture opens before the factory runs, so a complaint logged while the scene is
        // built counts as much as one logged during its frames.
        LogCapture log;
        Scene* scene = c.make();
        // A null scene has to end the test here, because the next line dereferences it; the
        // remaining cases are then not run.
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->getChildren().empty());
        director()->runWithScene(scene);
        frames(30);
        EXPECT_TRUE(log.contains("not found"));
        EXPECT_NE(director()->getRunningScene(), nullptr);
    }
}

TEST_F(GameFactoryContractTest, WidgetsAndViewsOfBadInputAreUsable) {
    const struct {
        const char* what;
        // std::function lets lambdas that return Menu*, a label or a PhysicsDebugNode* share one
        // table, since each result converts to Node*.
        std::function<Node*()> make;
    } cases[] = {
        {"button of missing pictures",
         [] {
             return Menu::create(frameButton("NoSuchButton", {10, 10}, nullptr));
         }},
        {"text button without text",
         [] {
             return Menu::create(textButton("", {10, 10}, 1, {255, 255, 255}, nullptr));
         }},
        {"label without text",
         [] {
             return mainFontLabel("", {10, 10});
         }},
        {"physics view of no world", [] { return PhysicsDebugNode::create(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The RefPtr keeps the node alive while it is run and drawn, whatever the autorelease pool
        // lets go of meanwhile.
        RefPtr<Node> made(c.make());
        ASSERT_NE(made, nullptr);
        runAndDraw(made);
    }
}

}  // namespace
