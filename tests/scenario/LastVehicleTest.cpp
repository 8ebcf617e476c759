// The last vehicle of the table goes everywhere a vehicle goes: started from
// the command line, its best run recorded and played again, bought with its
// achievement, and locked again by Reset. A row added to the table is taken
// through all of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "replay/BestRuns.h"
#include "replay/RunRecording.h"
#include "replay/RunTape.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "services/DesktopNativeCalls.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

constexpr Vec2 kMenuReset{330, 40};
constexpr Vec2 kConfirmYes{170, 130};
constexpr Vec2 kSelectionLeft{70, 160};
constexpr Vec2 kSelectionBuy{240, 40};
// Longer than any run of the built-in driver.
constexpr int kMaxFrames = 20 * 60 * 60;

class LastVehicleTest : public FrontEndFixture {
  protected:
    void TearDown() override {
        HelloWorld::setNewRunHook(nullptr);
        FrontEndFixture::TearDown();
    }
    // Frames until the running game is over or has played its recording; the game layer.
    static HelloWorld* runToTheEnd() {
        HelloWorld* game = nullptr;
        for (int f = 0; f < kMaxFrames; ++f) {
            frames(1);
            game = HelloWorld::ofRunningScene();
            if (!game || !game->hud || !game->tape)
                continue;
            if (game->hud->runState() == HUD::RunState::GameOver)
                break;
            if (game->watched && game->tape->stepsDone() > game->watched->steps)
                break;
        }
        return game;
    }
};

TEST_F(LastVehicleTest, PlaysFromTheCommandLineRecordsIsBoughtAndResetLocksIt) {
    const int last = vehicleCount();
    const std::string number = std::to_string(last);
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parseLaunchOptions({"--play", number}, options, error)) << error;
    EXPECT_EQ(options.play, last);
    EXPECT_FALSE(parseLaunchOptions({"--play", std::to_string(last + 1)}, options, error));
    EXPECT_NE(std::string(launchUsage()).find("vehicle N (1 to " + number + ")"),
              std::string::npos);

    // --play with the built-in driver, as the program starts it.
    RunSeeds::seed(11);
    GameApplication app;
    app.setPlayVehicle(last);
    app.setAutopilot(true);
    app.setPromotionUrl("");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    testing::internal::GetCapturedStdout();
    frames(1);
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->vehicleNumber, last);
    ASSERT_NE(game->hero, nullptr);
    EXPECT_STREQ(game->hero->className(), vehicleSpec(last).className);
    EXPECT_EQ(stored("number"), last);

    // Its best run is written, read back and plays the same run.
    game = runToTheEnd();
    ASSERT_NE(game, nullptr);
    const RunFigures figures = figuresOf(*game);
    ASSERT_EQ(figures.state, "game_over");
    RunRecording best;
    ASSERT_TRUE(readRecordingFile(BestRuns::pathFor(last), best, error)) << error;
    EXPECT_EQ(best.vehicle, last);
    EXPECT_EQ(best.figures, figures);
    app.setAutopilot(false);
    HelloWorld::setWatchedRecording(std::make_shared<RunRecording>(best));
    director()->resume();
    director()->runWithScene(HelloWorld::scene());
    game = runToTheEnd();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(figuresOf(*game), figures);
    HelloWorld::setWatchedRecording(nullptr);

    // Bought from the selection (Left from vehicle 1 wraps round to it), with
    // its achievement.
    store("Score", CharacterselectionScene::kPrice + 1);
    start(CharacterselectionScene::scene());
    tap(kSelectionLeft);
    ASSERT_EQ(screen<CharacterselectionScene>()->selectedVehicle, last);
    tap(kSelectionBuy);
    EXPECT_EQ(stored("character" + number), 1);
    EXPECT_EQ(stored("Score"), 1);
    EXPECT_TRUE(DesktopNativeCalls::shared().services().isUnlocked(last - 2));

    // Reset locks it again.
    start(MenuScene::scene());
    tap(kMenuReset);
    tap(kConfirmYes);
    EXPECT_EQ(stored("character" + number), 0);
}

}  // namespace
