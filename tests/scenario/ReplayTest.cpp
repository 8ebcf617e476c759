// Recorded runs played again: at any display rate, for every vehicle, read
// back from the best-run file, and the ground of a seeded run whatever the
// menus did before it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Settings.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "replay/BestRuns.h"
#include "replay/RunTape.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/Autopilot.h"

namespace {

constexpr float kStep = 1.0f / 60;
// Longer than any run of the built-in driver.
constexpr int kMaxFrames = 20 * 60 * 60;

class ReplayScenario : public HeadlessGameFixture {
  protected:
    // Frames of dt until the running game is over or has gone past its
    // recording's end; the game layer.
    HelloWorld* runToTheEnd(const std::vector<float>& frameTimes = {kStep}) {
        HelloWorld* game = nullptr;
        for (int f = 0; f < kMaxFrames; ++f) {
            director()->mainLoop(frameTimes[static_cast<std::size_t>(f) % frameTimes.size()]);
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

    // A run of vehicle driven by the built-in driver on seed's ground, to its end.
    HelloWorld* driveRecorded(int vehicle, std::uint32_t seed) {
        engine::Settings::getInstance().setIntegerForKey("number", vehicle);
        RunSeeds::seed(seed);
        engine::Scene* scene = HelloWorld::scene();
        scene->addChild(Autopilot::create(scene->getChildOfType<HelloWorld>()), 0);
        start(scene);
        return runToTheEnd();
    }

    // Watches recording with frames of the given lengths; its figures at the end.
    RunFigures watch(std::shared_ptr<const RunRecording> recording,
                     const std::vector<float>& frameTimes = {kStep}) {
        HelloWorld::setWatchedRecording(std::move(recording));
        start(HelloWorld::scene());
        HelloWorld* game = runToTheEnd(frameTimes);
        return game ? figuresOf(*game) : RunFigures{};
    }

    void start(engine::Scene* scene) {
        director()->resume();
        director()->runWithScene(scene);
    }
};

// The same recorded inputs give the same run whatever the display: 30, 60 and
// 144 Hz, and a machine that stalls now and then.
TEST_F(ReplayScenario, EveryDisplayRateDrivesTheSameRun) {
    HelloWorld* recorded = driveRecorded(1, 7);
    ASSERT_NE(recorded, nullptr);
    const RunFigures figures = figuresOf(*recorded);
    ASSERT_EQ(figures.state, "game_over");
    auto recording = std::make_shared<RunRecording>(recorded->tape->finish(figures));

    struct Display {
        const char* name;
        std::vector<float> frameTimes;
    };
    const Display displays[] = {
        {"30 Hz", {1.0f / 30}},
        {"60 Hz", {1.0f / 60}},
        {"144 Hz", {1.0f / 144}},
        {"stalls", {1.0f / 60, 0.004f, 0.25f, 1.0f / 50, 0.031f, 1.0f / 60, 0.5f, 0.0f, 0.012f}},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(watch(recording, d.frameTimes), figures);
    }
}

class EveryVehicle : public ReplayScenario, public ::testing::WithParamInterface<int> {};

// The run is written as the vehicle's best, read back from the file and
// verified; watching it banks nothing and leaves the best as it was.
TEST_P(EveryVehicle, ItsBestRunReadBackPlaysTheSameRun) {
    const int vehicle = GetParam();
    HelloWorld* recorded = driveRecorded(vehicle, 11);
    ASSERT_NE(recorded, nullptr);
    const RunFigures figures = figuresOf(*recorded);
    ASSERT_EQ(figures.state, "game_over");
    ASSERT_GT(figures.total, 0);

    const std::string path = BestRuns::pathFor(vehicle);
    EXPECT_EQ(path, scratch.file("replays/best-" + std::to_string(vehicle) + ".vrun"));
    const auto best = BestRuns::load(vehicle);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->figures, figures);
    EXPECT_EQ(best->seed, 11u);
    const auto stored = BestRuns::best(vehicle);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->distance, figures.distance);
    EXPECT_TRUE(stored->ghostable);

    const int tokens = engine::Settings::getInstance().getIntegerForKey("Score", 0);
    const std::string bytes = scratch.read("replays/best-" + std::to_string(vehicle) + ".vrun");
    EXPECT_EQ(watch(best), figures);
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("Score", 0), tokens);
    EXPECT_EQ(scratch.read("replays/best-" + std::to_string(vehicle) + ".vrun"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicle, ::testing::Range(1, 8));

TEST_F(ReplayScenario, OnlyABetterTotalReplacesTheBest) {
    RunRecording r;
    r.gameVersion = gameVersion();
    r.vehicle = 2;
    r.levelName = "Velkaro1.svg";
    r.levelDigest = levelDigest("Velkaro1.svg");
    r.addStep(1);
    r.figures = {2, 100, 1, 200, "game_over"};
    EXPECT_TRUE(BestRuns::offer(r));
    r.figures.total = 200;
    r.seed = 5;
    EXPECT_FALSE(BestRuns::offer(r)) << "a tie keeps the old best";
    r.figures.total = 150;
    EXPECT_FALSE(BestRuns::offer(r));
    EXPECT_EQ(BestRuns::best(2)->seed, 0u);
    r.figures.total = 201;
    EXPECT_TRUE(BestRuns::offer(r));
    EXPECT_EQ(BestRuns::best(2)->seed, 5u);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("replays")))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"best-2.vrun"}) << "no temporary file is left";

    // A damaged best is no best: the next run replaces it.
    std::filesystem::resize_file(BestRuns::pathFor(2), 10);
    EXPECT_FALSE(BestRuns::best(2));
    r.figures.total = 1;
    EXPECT_TRUE(BestRuns::offer(r));
}

// The tags and kinds of the extras on the first pieces of ground.
std::map<int, std::string> extrasOf(HelloWorld* game) {
    for (int piece = 2; piece <= 20; piece += 2)
        game->dynamicSnakePathUpperNodes(piece, 87, 480, true);
    std::map<int, std::string> extras;
    for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext()) {
        const BodyNode* node = BodyNode::fromBody(b);
        if (node && node != game->hero && node->getTag() >= 2000)
            extras[node->getTag()] = node->className();
    }
    return extras;
}

TEST_F(ReplayScenario, ASeededRunsGroundDoesNotDependOnTheTimeInTheMenus) {
    RunSeeds::seed(7);
    start(HelloWorld::scene());
    frames(1);
    const std::map<int, std::string> straight = extrasOf(HelloWorld::ofRunningScene());
    ASSERT_GE(straight.size(), 10u);

    RunSeeds::seed(7);
    start(MenuScene::scene());
    // The menu's colours change from the process-wide generator meanwhile.
    seconds(20);
    srand48(99);
    start(HelloWorld::scene());
    frames(1);
    EXPECT_EQ(extrasOf(HelloWorld::ofRunningScene()), straight);
}

TEST_F(ReplayScenario, APausedRunRecordsNothing) {
    engine::Settings::getInstance().setIntegerForKey("number", 1);
    start(HelloWorld::scene());
    frames(60);
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    const std::uint32_t before = game->tape->stepsDone();
    EXPECT_EQ(before, 59u) << "the first frame's step ran before the switch to the run";
    game->hud->pausescreen(nullptr);
    frames(120);
    EXPECT_EQ(game->tape->stepsDone(), before);
    EXPECT_EQ(director()->getStepsLastFrame(), 0);
    game->hud->remvoelayer(nullptr);
    frames(10);
    EXPECT_EQ(game->tape->stepsDone(), before + 10);
}

}  // namespace
