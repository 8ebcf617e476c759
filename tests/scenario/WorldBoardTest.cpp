// Two players on one world board: a real velkaro-board on a free port of
// 127.0.0.1 with a scratch database, each player a scratch data folder of
// their own. Each drives a seeded run of the built-in driver that becomes
// their best and goes to the board; the Rankings screen's world view then
// shows both, best first, each player's own entry marked; the second player
// races the leader: its run downloaded, kept in "replays/", and its ghost
// driven on its ground. Every wait is bounded and the board stops with the
// test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/SettingsKeys.h"
#include "frontend/WorldBoardView.h"
#include "online/BoardClient.h"
#include "replay/BestRuns.h"
#include "replay/RaceYourBest.h"
#include "replay/StoredReplays.h"
#include "scenario/ReplayScenario.h"
#include "services/DesktopLeaderboardScene.h"
#include "support/TestNames.h"

extern char** environ;

using namespace engine;
using engine::test::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

// A board of its own: velkaro-board on port 0 of 127.0.0.1, its database and
// verifiers' folder in scratch; its address read from the line it logs.
class BoardProcess {
  public:
    explicit BoardProcess(const TempDir& scratch) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        const std::string db = scratch.file("board.sqlite");
        const std::string data = scratch.file("board-data");
        std::vector<std::string> words = {VELKARO_BOARD_PROGRAM,
                                          "--host",
                                          "127.0.0.1",
                                          "--port",
                                          "0",
                                          "--db",
                                          db,
                                          "--data-dir",
                                          data,
                                          "--assets",
                                          VELKARO_SOURCE_DIR "/assets",
                                          "--workers",
                                          "2"};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        readAddress(out[0]);
        close(out[0]);
    }
    ~BoardProcess() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        // Bounded: a board that does not stop is killed.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    /// "http://127.0.0.1:PORT", or "" when it did not come up.
    const std::string& address() const { return address_; }
    const std::string& log() const { return log_; }

  private:
    void readAddress(int fd) {
        constexpr std::string_view kServing = "serving on ";
        const auto until = Clock::now() + std::chrono::seconds(30);
        char buf[512];
        while (Clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                return;
            log_.append(buf, static_cast<std::size_t>(n));
            const std::size_t at = log_.find(kServing);
            const std::size_t end =
                at == std::string::npos ? at : log_.find(' ', at + kServing.size());
            if (end != std::string::npos) {
                address_ = log_.substr(at + kServing.size(), end - at - kServing.size());
                return;
            }
        }
    }

    pid_t pid_ = -1;
    std::string address_;
    std::string log_;
};

struct Player {
    const char* name;
    std::uint32_t seed;
    TempDir folder;
};

class WorldBoardScenario : public ReplayScenario {
  protected:
    void SetUp() override {
        ReplayScenario::SetUp();
        online::resetBoardClient();
    }
    void TearDown() override {
        online::resetBoardClient();
        ReplayScenario::TearDown();
    }

    // Frames until done() holds, at most limit of wall-clock time (the board
    // answers from another process); false when it never did.
    bool framesUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > until)
                return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The game as player p starts it: their folder, their name, the board on.
    void become(Player& p, const std::string& address) {
        Settings::getInstance().flush();
        online::resetBoardClient();
        engine::test::forgetStorage();
        engine::test::storeIn(p.folder);
        Settings& settings = Settings::getInstance();
        settings.setStringForKey(settings_keys::kBoardName, p.name);
        settings.setIntegerForKey(settings_keys::kBoardOnline, 1);
        online::overrideBoardUrl(address);
    }

    // Player p's seeded run to its end, and its submission answered.
    void playAndSubmit(Player& p) {
        SCOPED_TRACE(p.name);
        HelloWorld* game = driveRecorded(1, p.seed);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->hud->runState(), HUD::RunState::GameOver);
        ASSERT_TRUE(framesUntil(
            [] {
                const online::QueueState q = online::queueState();
                return q.waiting == 0 && !q.sending;
            },
            std::chrono::seconds(90)))
            << "the run was never taken: " << online::queueState().lastAnswer;
    }

    // The Rankings screen's world view with the board's answer in it.
    WorldBoardView* openWorldBoard() {
        director()->runWithScene(DesktopLeaderboardScene::scene({}));
        frames(1);
        auto* screen = director()->getRunningScene()->getChildOfType<DesktopLeaderboardScene>();
        if (!screen)
            return nullptr;
        screen->showWorld(true);
        auto* view = dynamic_cast<WorldBoardView*>(screen->worldView());
        if (!view)
            return nullptr;
        framesUntil([view] { return view->status() != WorldBoardView::kLoading; },
                    std::chrono::seconds(30));
        return view;
    }
};

TEST_F(WorldBoardScenario, TwoPlayersOnOneBoardAndTheSecondRacesTheFirstsGhost) {
    TempDir scratch;
    BoardProcess board(scratch);
    ASSERT_FALSE(board.address().empty()) << "the board did not come up:\n" << board.log();

    // The first drives the better run: seed 7's ground against seed 11's.
    Player first{"Ana", 7, {}};
    Player second{"Bo", 11, {}};
    for (Player* p : {&first, &second}) {
        become(*p, board.address());
        playAndSubmit(*p);
        ASSERT_FALSE(HasFatalFailure());
    }

    // Each sees both, best first, their own entry marked.
    for (Player* p : {&first, &second}) {
        SCOPED_TRACE(p->name);
        become(*p, board.address());
        WorldBoardView* view = openWorldBoard();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->status(), "");
        const auto& entries = view->entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, first.name);
        EXPECT_EQ(entries[1].name, second.name);
        EXPECT_GT(entries[0].total, entries[1].total);
        EXPECT_EQ(entries[0].rank, 1);
        EXPECT_EQ(entries[1].rank, 2);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const bool own = entries[i].name == p->name;
            EXPECT_EQ(entries[i].you, own) << i;
            EXPECT_EQ(view->rowText(i).find("(you)") != std::string::npos, own) << view->rowText(i);
        }
        ASSERT_TRUE(view->raceItem()->isVisible());
        if (p == &second) {
            ASSERT_TRUE(screenshot("world-board"));
        }
    }

    // The second races the leader, the first's run.
    WorldBoardView* view = dynamic_cast<WorldBoardView*>(
        director()->getRunningScene()->getChildOfType<DesktopLeaderboardScene>()->worldView());
    ASSERT_NE(view, nullptr);
    const int leaderTotal = view->entries()[0].total;
    view->raceItem()->activate();
    ASSERT_TRUE(framesUntil([] { return HelloWorld::ofRunningScene() != nullptr; },
                            std::chrono::seconds(30)))
        << view->status();
    HelloWorld* race = HelloWorld::ofRunningScene();
    EXPECT_EQ(director()->sceneStackSize(), 1u);
    EXPECT_EQ(race->runSeed, first.seed);
    EXPECT_NE(race->ghost, nullptr) << "the leader's ghost";
    RunRecording kept;
    std::string why;
    ASSERT_TRUE(readRecordingFile(leaderPath(1, 1), kept, why)) << why;
    EXPECT_EQ(leaderPath(1, 1), replaysFolder() + "leader-1-1.vrun");
    EXPECT_EQ(kept.seed, first.seed);
    EXPECT_EQ(kept.figures.total, leaderTotal);
    // The second's own best is still the one beside it.
    EXPECT_LT(race->bestTotal, leaderTotal);
}

// What the leader's run must be before it is raced.
struct LeaderCase {
    const char* what;
    std::function<std::vector<std::uint8_t>(const RunRecording&)> bytes;
    int vehicle, world;
};

std::vector<std::uint8_t> fileOf(const RunRecording& recording) {
    const std::string bytes = encodeRecording(recording);
    return {bytes.begin(), bytes.end()};
}

class RaceTheLeaderRefuses : public ReplayScenario,
                             public ::testing::WithParamInterface<LeaderCase> {};

TEST_P(RaceTheLeaderRefuses, WhatCannotBeRacedHereAndPreparesNothing) {
    const LeaderCase& c = GetParam();
    HelloWorld* game = driveRecorded(1, 7);
    ASSERT_NE(game, nullptr);
    const auto recorded = BestRuns::load(1, 1);
    ASSERT_NE(recorded, nullptr);
    std::string why;
    EXPECT_FALSE(prepareRaceTheLeader(c.bytes(*recorded), c.vehicle, c.world, why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(std::filesystem::exists(leaderPath(c.vehicle, c.world)));
    EXPECT_EQ(takeRival(), nullptr);
}

const LeaderCase kLeaderCases[] = {
    {"not a recording", [](const RunRecording&) { return std::vector<std::uint8_t>(64, 'x'); }, 1,
     1},
    {"cut short",
     [](const RunRecording& r) {
         auto bytes = fileOf(r);
         bytes.resize(bytes.size() / 2);
         return bytes;
     },
     1, 1},
    {"another vehicle's", fileOf, 2, 1},
    {"another world's", fileOf, 1, 2},
    {"of other physics",
     [](const RunRecording& r) {
         RunRecording other = r;
         other.simulation = RunRecording::kSimulation + 1;
         return fileOf(other);
     },
     1, 1},
    {"of another level",
     [](const RunRecording& r) {
         RunRecording other = r;
         other.levelDigest = std::string(r.levelDigest.size(), '0');
         return fileOf(other);
     },
     1, 1},
};

INSTANTIATE_TEST_SUITE_P(Leaders, RaceTheLeaderRefuses, ::testing::ValuesIn(kLeaderCases),
                         [](const auto& info) { return testName(info.param.what); });

// A leader's city run of an older simulation drives as it was recorded, as a
// best run's ghost of that simulation does, so it is raced.
TEST_F(ReplayScenario, AnOlderCityLeaderIsRacedAsAnOlderGhostIs) {
    HelloWorld* game = driveRecorded(1, 7);
    ASSERT_NE(game, nullptr);
    auto recorded = BestRuns::load(1, 1);
    ASSERT_NE(recorded, nullptr);
    RunRecording older = *recorded;
    older.simulation = RunRecording::kCitySince;
    ASSERT_TRUE(drivesAsRecorded(older));
    std::string why;
    EXPECT_TRUE(prepareRaceTheLeader(fileOf(older), 1, 1, why)) << why;
    EXPECT_TRUE(std::filesystem::exists(leaderPath(1, 1)));
    EXPECT_NE(takeRival(), nullptr);
}

}  // namespace
