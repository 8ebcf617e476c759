// Recorded runs played again: at any display rate, for every vehicle, read
// back from the best-run file, and the ground of a seeded run whatever the
// menus did before it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/LaunchOptions.h"
#include "app/RunSummary.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Application.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "hud/ReplayTheatre.h"
#include "replay/BestRuns.h"
#include "replay/RunTape.h"
#include "scenario/ReplayScenario.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "scene/WorldSpecs.h"
#include "services/DesktopNativeCalls.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleSpecs.h"

namespace {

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

    const std::string path = BestRuns::pathFor(vehicle, 1);
    EXPECT_EQ(path, scratch.file("replays/best-" + std::to_string(vehicle) + ".vrun"));
    const auto best = BestRuns::load(vehicle, 1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->figures, figures);
    EXPECT_EQ(best->seed, 11u);
    const auto stored = BestRuns::best(vehicle, 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->distance, figures.distance);
    EXPECT_TRUE(stored->ghostable);

    const int tokens = engine::Settings::getInstance().getIntegerForKey("Score", 0);
    const std::string bytes = scratch.read("replays/best-" + std::to_string(vehicle) + ".vrun");
    // The new best waits for the world board (off here) in its queue.
    const auto queued = [this] {
        std::vector<std::string> contents;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(scratch.file("board-queue"), ec), end;
             !ec && it != end; it.increment(ec))
            contents.push_back(scratch.read("board-queue/" + it->path().filename().string()));
        return contents;
    };
    EXPECT_EQ(queued(), std::vector<std::string>{bytes});
    EXPECT_EQ(watch(best), figures);
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("Score", 0), tokens);
    EXPECT_EQ(scratch.read("replays/best-" + std::to_string(vehicle) + ".vrun"), bytes);
    EXPECT_EQ(queued(), std::vector<std::string>{bytes}) << "a watched run is never sent";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicle, ::testing::Range(1, vehicleCount() + 1));

// The last vehicle of the table goes everywhere a vehicle goes: started from
// the command line, its best run recorded and played again, bought with its
// achievement, and locked again by Reset. A row added to the table is taken
// through all of it.
TEST_F(ReplayScenario, TheLastVehiclePlaysFromTheCommandLineIsRecordedBoughtAndReset) {
    engine::Settings& settings = engine::Settings::getInstance();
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
    const bool launched = app.applicationDidFinishLaunching();
    testing::internal::GetCapturedStdout();
    HelloWorld* game = launched ? runToTheEnd() : nullptr;
    app.setAutopilot(false);
    ASSERT_TRUE(launched);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->vehicleNumber, last);
    EXPECT_STREQ(game->hero->className(), vehicleSpec(last).className);
    EXPECT_EQ(settings.getIntegerForKey("number", 0), last);

    // Its best run is written, read back and plays the same run.
    const RunFigures figures = figuresOf(*game);
    ASSERT_EQ(figures.state, "game_over");
    auto best = std::make_shared<RunRecording>();
    ASSERT_TRUE(readRecordingFile(BestRuns::pathFor(last, 1), *best, error)) << error;
    EXPECT_EQ(best->vehicle, last);
    EXPECT_EQ(best->figures, figures);
    EXPECT_EQ(watch(best), figures);
    HelloWorld::setWatchedRecording(nullptr);

    // Bought from the selection (Left from vehicle 1 wraps round to it), with
    // its achievement.
    settings.setIntegerForKey("Score", CharacterselectionScene::kPrice + 1);
    start(CharacterselectionScene::scene());
    frames(1);
    tap({70, 160});
    auto* selection = director()->getRunningScene()->getChildOfType<CharacterselectionScene>();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->selectedVehicle, last);
    tap({240, 40});
    EXPECT_EQ(settings.getIntegerForKey("character" + number, 0), 1);
    EXPECT_EQ(settings.getIntegerForKey("Score", 0), 1);
    EXPECT_TRUE(DesktopNativeCalls::shared().services().isUnlocked(last - 2));

    // Reset, answered Yes, locks it again.
    start(MenuScene::scene());
    frames(1);
    tap({275, 40});   // Reset
    tap({170, 130});  // Yes
    EXPECT_EQ(settings.getIntegerForKey("character" + number, 0), 0);
}

class EveryWorld : public ReplayScenario, public ::testing::WithParamInterface<int> {};

// A run in each world is recorded with its world, filed as that world's best
// ("best-1.vrun" in the city, as before there were worlds) and plays the same
// run again from the file, in its own world whatever world is stored.
TEST_P(EveryWorld, ItsRecordingPlaysTheSameRunInItsWorld) {
    const int world = GetParam();
    HelloWorld* recorded = driveRecorded(1, 11, world);
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->worldNumber, world);
    const RunFigures figures = figuresOf(*recorded);
    ASSERT_EQ(figures.state, "game_over");
    EXPECT_EQ(figures.world, world);

    const std::string file =
        world == 1 ? "replays/best-1.vrun" : "replays/best-1-" + std::to_string(world) + ".vrun";
    EXPECT_EQ(BestRuns::pathFor(1, world), scratch.file(file));
    const auto best = BestRuns::load(1, world);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->world, world);
    EXPECT_EQ(best->figures, figures);
    for (int other = 1; other <= worldCount(); ++other) {
        if (other != world) {
            EXPECT_FALSE(BestRuns::best(1, other)) << "not the best of world " << other;
        }
    }
    engine::Settings::getInstance().setIntegerForKey("lastWorld", world == 1 ? 2 : 1);
    EXPECT_EQ(watch(best), figures);
}

INSTANTIATE_TEST_SUITE_P(Worlds, EveryWorld, ::testing::Range(1, worldCount() + 1));

// A best run of the game before there were worlds, as it wrote it: the city's
// best, without upgrades, whose ghost can still be raced, and which watched
// plays to its figures.
TEST_F(ReplayScenario, ABestRunOfTheFormatBeforeIsTheCitysAndPlaysTheSame) {
    const std::string bytes = engine::test::TempDir::readFile(
        VELKARO_FIXTURES_DIR "/replays/format1-vehicle3-seed5.vrun");
    ASSERT_EQ(bytes[4], 1) << "format 1";
    scratch.write("replays/best-3.vrun", bytes);
    const auto best = BestRuns::load(3, 1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->world, 1);
    EXPECT_EQ(best->upgrades, UpgradeLevels{});
    EXPECT_EQ(best->seed, 5u);
    ASSERT_TRUE(BestRuns::best(3, 1));
    EXPECT_TRUE(BestRuns::best(3, 1)->ghostable);
    EXPECT_EQ(watch(best), best->figures);
    EXPECT_EQ(scratch.read("replays/best-3.vrun"), bytes) << "watching stores nothing";
}

// A run of one step of vehicle 2 on the game's own level that ended with figures.
RunRecording runOfVehicle2(RunFigures figures) {
    RunRecording r;
    r.gameVersion = gameVersion();
    r.vehicle = 2;
    r.levelName = "Velkaro1.svg";
    r.levelDigest = levelDigest("Velkaro1.svg");
    r.addStep(1);
    r.figures = std::move(figures);
    return r;
}

TEST_F(ReplayScenario, OnlyABetterTotalReplacesTheBest) {
    RunRecording r = runOfVehicle2({2, 100, 1, 200, "game_over"});
    EXPECT_TRUE(BestRuns::offer(r));
    r.figures.total = 200;
    r.seed = 5;
    EXPECT_FALSE(BestRuns::offer(r)) << "a tie keeps the old best";
    r.figures.total = 150;
    EXPECT_FALSE(BestRuns::offer(r));
    EXPECT_EQ(BestRuns::best(2, 1)->seed, 0u);
    r.figures.total = 201;
    EXPECT_TRUE(BestRuns::offer(r));
    EXPECT_EQ(BestRuns::best(2, 1)->seed, 5u);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("replays")))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"best-2.vrun"}) << "no temporary file is left";

    // A damaged best is no best: it is kept aside and the next run replaces it.
    std::filesystem::resize_file(BestRuns::pathFor(2, 1), 10);
    EXPECT_FALSE(BestRuns::best(2, 1));
    r.figures.total = 1;
    EXPECT_TRUE(BestRuns::offer(r));
}

// A stored best this game cannot read is never lost to a worse run: a damaged
// one is kept aside as ".bad-1" and replaced, one of a newer format (or that
// is not a file) is left as it is and never replaced. Each says so once, at
// the run's start or its end, whichever comes first.
TEST_F(ReplayScenario, ABestRunThisGameCannotReadIsKept) {
    const RunRecording stored = runOfVehicle2({2, 900, 0, 900, "game_over"});
    const std::string good = encodeRecording(stored);
    std::string flipped = good;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x10);
    std::string newer = good;
    newer[4] = static_cast<char>(RunRecording::kFormatVersion + 1);
    resealRecording(newer);
    RunRecording otherVehicle = stored;
    otherVehicle.vehicle = otherVehicle.figures.vehicle = 3;

    struct Case {
        const char* name;
        std::string bytes;  // "" for a folder in the file's place
        bool replaced;
    };
    const Case cases[] = {
        {"one flipped bit", flipped, true},
        {"truncated", good.substr(0, 10), true},
        {"another vehicle's", encodeRecording(otherVehicle), true},
        {"a newer format", newer, false},
        {"a folder", "", false},
    };
    const RunRecording worse = runOfVehicle2({2, 100, 0, 100, "game_over"});
    const std::string path = BestRuns::pathFor(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(scratch.file("replays"));
        if (c.bytes.empty())
            std::filesystem::create_directories(path);
        else
            scratch.write("replays/best-2.vrun", c.bytes);
        engine::LogCapture log;
        EXPECT_EQ(BestRuns::load(2, 1), nullptr);
        EXPECT_EQ(BestRuns::offer(worse), c.replaced);
        EXPECT_FALSE(BestRuns::offer(worse));
        EXPECT_EQ(log.count("best run"), 1u) << "said once";
        if (c.replaced) {
            EXPECT_EQ(scratch.read("replays/best-2.vrun.bad-1"), c.bytes);
            ASSERT_TRUE(BestRuns::best(2, 1));
            EXPECT_EQ(BestRuns::best(2, 1)->total, 100);
        } else if (c.bytes.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        } else {
            EXPECT_EQ(scratch.read("replays/best-2.vrun"), c.bytes);
        }
        if (!c.replaced) {
            EXPECT_FALSE(std::filesystem::exists(path + ".bad-1"));
        }
    }
}

// A level file saved again while a run is driven on it: the run's best is
// filed under the digest of the bytes its ground was read from, which its
// recording holds, not under the new file's.
TEST_F(ReplayScenario, ALevelSavedDuringARunFilesItsBestUnderTheLevelItWasDrivenOn) {
    const std::string level = scratch.file("L.svg");
    scratch.write("L.svg",
                  engine::test::TempDir::readFile(VELKARO_SOURCE_DIR "/assets/hd/Velkaro1.svg"));
    HelloWorld::setSVGFileName(level);
    struct OwnLevelAfterwards {
        ~OwnLevelAfterwards() { HelloWorld::setSVGFileName(kOwnLevelFile); }
    } ownLevelAfterwards;
    const std::string before = levelDigest(level);
    engine::Settings::getInstance().setIntegerForKey("number", 1);
    start(HelloWorld::scene());
    frames(30);
    scratch.write("L.svg", scratch.read("L.svg") + "<!-- saved again -->\n");
    const std::string after = levelDigest(level);
    ASSERT_NE(after, before);
    frames(30);
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    game->offerBestRun();

    EXPECT_FALSE(std::filesystem::exists(scratch.file("replays/best-1-" + after + ".vrun")));
    RunRecording best;
    std::string error;
    ASSERT_TRUE(readRecordingFile(scratch.file("replays/best-1-" + before + ".vrun"), best, error))
        << error;
    EXPECT_EQ(best.levelDigest, before);
}

// The kinds and places of the extras on the first pieces of ground, by piece.
std::map<int, std::vector<std::string>> extrasOf(HelloWorld* game) {
    for (int piece = 2; piece <= 20; piece += 2)
        game->dynamicSnakePathUpperNodes(piece, 87, 480, true);
    std::map<int, std::vector<std::string>> extras;
    for (const GroundPiece& piece : game->groundPieces)
        for (const engine::RefPtr<BodyNode>& extra : piece.extras)
            extras[piece.index].push_back(std::string(extra->className()) + " at " +
                                          std::to_string(extra->getPosition().x));
    return extras;
}

TEST_F(ReplayScenario, ASeededRunsGroundDoesNotDependOnTheTimeInTheMenus) {
    RunSeeds::seed(7);
    start(HelloWorld::scene());
    frames(1);
    const std::map<int, std::vector<std::string>> straight = extrasOf(HelloWorld::ofRunningScene());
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
