// The game's client of the world board against a real board on 127.0.0.1
// (real verifier processes, a scratch SQLite file), driven by the director's
// frames: the queue on disk, what each answer does to it, the retries, the
// player's key, and the boards and recordings fetched for the screens.

#include "online/BoardClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BoardTestSupport.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/DataFolderLock.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Settings.h"
#include "engine/services/HttpClient.h"
#include "online/BoardWire.h"
#include "support/EngineFixture.h"
#include "support/ScratchStorage.h"

namespace online {
namespace {

using namespace std::chrono_literals;
using board::test::freePort;
using board::test::LiveBoard;
using board::test::runBytes;
namespace keys = settings_keys;

std::vector<std::uint8_t> run(const std::string& name) {
    const std::string bytes = runBytes(name);
    return {bytes.begin(), bytes.end()};
}

engine::Settings& settings() {
    return engine::Settings::getInstance();
}

class BoardClientTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings().setOptionKeys([](const std::string& key) { return keys::isOption(key); });
        storage_ = std::make_unique<engine::test::ScratchStorage>();
        resetBoardClient();
    }
    void TearDown() override {
        resetBoardClient();
        engine::HttpClient::getInstance()->shutdown();
        storage_.reset();
        settings().setOptionKeys({});
        EngineTest::TearDown();
    }

    static void useBoard(int port, bool online = true, const std::string& name = "Ana") {
        settings().setStringForKey(keys::kBoardUrl, "http://127.0.0.1:" + std::to_string(port));
        settings().setIntegerForKey(keys::kBoardOnline, online ? 1 : 0);
        settings().setStringForKey(keys::kBoardName, name);
    }
    std::string queueFolder() const { return storage_->dir().file("board-queue"); }
    std::size_t queued() const {
        std::size_t n = 0;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(queueFolder(), ec), end; !ec && it != end;
             it.increment(ec))
            ++n;
        return n;
    }

    /// Frames of dt, a short sleep between them, until done() holds or a
    /// bound of real time passes (the board drives each run before it answers).
    static bool framesUntil(const std::function<bool()>& done, float dt = 1.0f / 60) {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            director()->mainLoop(dt);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    /// Frames for seconds of the director's time, as fast as they go (each
    /// of the most steps a frame runs).
    static void framesFor(float seconds) {
        constexpr float kFrame = 4.0f / 60;
        for (float t = 0; t < seconds; t += kFrame)
            director()->mainLoop(kFrame);
    }
    static bool settled() {
        const QueueState s = queueState();
        return !s.sending && (s.waiting == 0 || s.retryPending || s.nameTaken);
    }

    std::unique_ptr<engine::test::ScratchStorage> storage_;
};

TEST_F(BoardClientTest, ARunWaitsOnDiskUntilTheBoardIsOnAndNamedThenGoesAndIsRemoved) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port(), false, "");
    submitRun(run("run-1.vrun"));
    framesFor(2);
    EXPECT_EQ(queued(), 1u);
    EXPECT_FALSE(queueState().sending);
    // On, but nobody named yet: still kept.
    setBoardOnline(true);
    framesFor(2);
    EXPECT_EQ(queued(), 1u);
    EXPECT_FALSE(queueState().sending);
    EXPECT_TRUE(settings().getStringForKey(keys::kBoardKey).empty());
    // A name the board would refuse is not taken.
    std::string why;
    EXPECT_FALSE(setBoardName("A\xe2\x80\x8bna", &why));
    EXPECT_EQ(why, "the name holds a control or invisible character");
    EXPECT_FALSE(queueState().sending);

    ASSERT_TRUE(setBoardName("  Ana "));
    EXPECT_EQ(settings().getStringForKey(keys::kBoardName), "Ana");
    EXPECT_TRUE(queueState().sending);
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 0u);
    EXPECT_NE(queueState().lastAnswer.find("rank 1"), std::string::npos) << queueState().lastAnswer;
    const auto entries = live.store().board(1, 1, 10, board::BoardRuns::All);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Ana");
}

TEST_F(BoardClientTest, ThePlayersKeyIsMadeOnceAndKeptInAnOptionsFileOfTheOwnersOnly) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port());
    engine::LogCapture logs;
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    const std::string key = settings().getStringForKey(keys::kBoardKey);
    EXPECT_TRUE(isBoardKey(key)) << key;
    const std::string options = storage_->dir().file("options.plist");
    struct stat st {};
    ASSERT_EQ(stat(options.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(engine::readPlistFile(options).asDict().at(keys::kBoardKey).asString(), key);
    EXPECT_EQ(engine::readPlistFile(storage_->dir().file("settings.plist"))
                  .asDict()
                  .count(keys::kBoardKey),
              0u);
    // The same key for the next run: the board knows the player by it.
    submitRun(run("run-2.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(settings().getStringForKey(keys::kBoardKey), key);
    EXPECT_EQ(live.store().board(2, 1, 10, board::BoardRuns::All).size(), 1u);
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(BoardClientTest, ARunTheBoardRefusesIsDroppedWithOneLogLine) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port());
    std::vector<std::uint8_t> damaged = run("run-1.vrun");
    damaged.resize(damaged.size() / 2);
    engine::LogCapture logs;
    submitRun(damaged);
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(queueState().retryPending);
    EXPECT_NE(queueState().lastAnswer.find("HTTP 422"), std::string::npos)
        << queueState().lastAnswer;
    EXPECT_TRUE(logs.contains("run refused and dropped"));
    EXPECT_TRUE(live.store().board(1, 1, 10, board::BoardRuns::All).empty());
}

TEST_F(BoardClientTest, ARunUnderAnotherPlayersNameWaitsForANameOfItsOwn) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port());
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    // Another player on this machine's folder, with a key of their own, under the same name.
    settings().setStringForKey(keys::kBoardKey, std::string(32, 'b'));
    submitRun(run("run-2.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_TRUE(queueState().nameTaken);
    EXPECT_EQ(queued(), 1u);
    EXPECT_FALSE(queueState().retryPending);
    EXPECT_NE(queueState().lastAnswer.find("belongs to another player"), std::string::npos)
        << queueState().lastAnswer;
    // Nothing more goes out under that name, not even a new best.
    submitRun(run("run-3.vrun"));
    framesFor(1);
    EXPECT_FALSE(queueState().sending);
    EXPECT_EQ(queued(), 2u);
    std::string why;
    ASSERT_TRUE(setBoardName("Bea", &why)) << why;
    ASSERT_TRUE(framesUntil([] { return settled() && queueState().waiting == 0; }));
    EXPECT_FALSE(queueState().nameTaken);
    const auto entries = live.store().board(2, 1, 10, board::BoardRuns::All);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Bea");
}

TEST_F(BoardClientTest, ABusyBoardKeepsTheRunAndItIsSentAgainLaterAndLater) {
    LiveBoard::Setup setup;
    setup.queue = 0;  // every submission finds the queue full: 503
    LiveBoard live(setup);
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port());
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 1u);
    EXPECT_TRUE(queueState().retryPending);
    EXPECT_EQ(queueState().retryDelay, 5);
    EXPECT_NE(queueState().lastAnswer.find("HTTP 503"), std::string::npos);
    // A new best meanwhile waits for the retry, and is not sent at once.
    submitRun(run("run-2.vrun"));
    EXPECT_FALSE(queueState().sending);
    framesFor(4);
    EXPECT_TRUE(queueState().retryPending);
    framesFor(1.5f);
    ASSERT_TRUE(framesUntil([] { return settled() && queueState().retryDelay == 10; }));
    EXPECT_EQ(queued(), 2u);
}

TEST_F(BoardClientTest, ARateLimitedRunWaitsAsLongAsTheBoardSays) {
    LiveBoard::Setup setup;
    setup.limits.submissionsPerKey = 1;  // the second run of a minute: 429
    LiveBoard live(setup);
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port());
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 0u);
    submitRun(run("run-2.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 1u);
    EXPECT_NE(queueState().lastAnswer.find("HTTP 429"), std::string::npos);
    EXPECT_GE(queueState().retryDelay, 30);
    EXPECT_LE(queueState().retryDelay, 60);
}

TEST_F(BoardClientTest, ABoardThatIsDownIsTriedAgainUntilItIsUp) {
    const int port = freePort();
    ASSERT_GT(port, 0);
    useBoard(port);
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    EXPECT_EQ(queued(), 1u);
    EXPECT_TRUE(queueState().retryPending);
    EXPECT_NE(queueState().lastAnswer.find("does not answer"), std::string::npos)
        << queueState().lastAnswer;

    LiveBoard::Setup setup;
    setup.port = port;
    LiveBoard live(setup);
    ASSERT_TRUE(live.up()) << live.problem();
    framesFor(5.5f);
    ASSERT_TRUE(framesUntil([] { return settled() && queueState().waiting == 0; }));
    EXPECT_EQ(live.store().board(1, 1, 10, board::BoardRuns::All).size(), 1u);
}

TEST_F(BoardClientTest, WhatWasQueuedBeforeARestartIsSentAfterIt) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port(), false);
    submitRun(run("run-1.vrun"));
    submitRun(run("run-2.vrun"));
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(queued(), 2u);

    // The game starts again on the same folder, with the board turned on.
    resetBoardClient();
    settings().setFilePath(storage_->dir().file("settings.plist"));
    settings().setIntegerForKey(keys::kBoardOnline, 1);
    flushQueue();
    ASSERT_TRUE(framesUntil([] { return settled() && queueState().waiting == 0; }));
    EXPECT_EQ(live.store().board(1, 1, 10, board::BoardRuns::All).size(), 1u);
    EXPECT_EQ(live.store().board(2, 1, 10, board::BoardRuns::All).size(), 1u);
}

// Two games on one data folder: the one that holds it sends its queue; the
// other neither adds to it nor sends it.
TEST_F(BoardClientTest, AGameThatDoesNotHoldTheDataFolderSendsNothing) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port(), false);
    submitRun(run("run-1.vrun"));
    ASSERT_EQ(queued(), 1u);
    const int otherGame = open(storage_->dir().file(engine::DataFolderLock::kFileName).c_str(),
                               O_RDWR | O_CREAT, 0644);
    ASSERT_GE(otherGame, 0);
    ASSERT_EQ(flock(otherGame, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(engine::DataFolderLock::getInstance().lock(storage_->dir().path()),
              engine::DataFolderLock::State::InUse);
    settings().setIntegerForKey(keys::kBoardOnline, 1);
    submitRun(run("run-2.vrun"));
    flushQueue();
    EXPECT_FALSE(queueState().sending);
    framesFor(1);
    EXPECT_EQ(queued(), 1u);
    close(otherGame);
    engine::DataFolderLock::getInstance().unlock();
    EXPECT_EQ(engine::DataFolderLock::getInstance().lock(storage_->dir().path()),
              engine::DataFolderLock::State::Held);
    flushQueue();
    ASSERT_TRUE(framesUntil([] { return settled() && queueState().waiting == 0; }));
    EXPECT_EQ(live.store().board(1, 1, 10, board::BoardRuns::All).size(), 1u);
    EXPECT_TRUE(live.store().board(2, 1, 10, board::BoardRuns::All).empty());
}

TEST_F(BoardClientTest, TheQueueKeepsTheNewestRunsOnly) {
    useBoard(freePort(), false);
    const std::vector<std::uint8_t> bytes = run("run-1.vrun");
    engine::LogCapture logs;
    for (int i = 0; i < 53; ++i)
        submitRun(bytes);
    EXPECT_EQ(queued(), 50u);
    EXPECT_EQ(logs.count("the oldest"), 3u);
}

TEST_F(BoardClientTest, TheBoardAndItsGhostsAreFetchedForTheScreens) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    useBoard(live.port(), true, "Bo");
    submitRun(run("run-1.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    // Another player (of a key of her own) on the same board.
    settings().setStringForKey(keys::kBoardKey, "");
    settings().setStringForKey(keys::kBoardName, "Ana");
    submitRun(run("run-1-11.vrun"));
    ASSERT_TRUE(framesUntil(settled));
    ASSERT_EQ(queued(), 0u);

    bool got = false;
    BoardAnswer board;
    fetchBoard(1, 1, 10, [&](const BoardAnswer& a) {
        got = true;
        board = a;
    });
    EXPECT_FALSE(got) << "answered inside the call";
    ASSERT_TRUE(framesUntil([&] { return got; }));
    ASSERT_TRUE(board.ok) << board.error;
    ASSERT_EQ(board.entries.size(), 2u);
    EXPECT_LE(board.entries[0].rank, board.entries[1].rank);
    EXPECT_GE(board.entries[0].total, board.entries[1].total);
    for (const BoardEntry& e : board.entries)
        EXPECT_EQ(e.you, e.name == "Ana") << e.name;

    const std::string anasRun = runBytes("run-1-11.vrun");
    const BoardEntry& ana = board.entries[0].you ? board.entries[0] : board.entries[1];
    got = false;
    RecordingAnswer ghost;
    fetchRecording(ana.id, [&](const RecordingAnswer& a) {
        got = true;
        ghost = a;
    });
    ASSERT_TRUE(framesUntil([&] { return got; }));
    ASSERT_TRUE(ghost.ok) << ghost.error;
    EXPECT_EQ(std::string(ghost.bytes.begin(), ghost.bytes.end()), anasRun);

    got = false;
    fetchRecording("999999", [&](const RecordingAnswer& a) {
        got = true;
        ghost = a;
    });
    ASSERT_TRUE(framesUntil([&] { return got; }));
    EXPECT_FALSE(ghost.ok);
    EXPECT_NE(ghost.error.find("HTTP 404: no such run"), std::string::npos) << ghost.error;
}

// Whatever is asked, the answer comes in a later frame, and never after cancel.
TEST_F(BoardClientTest, AnswersComeLaterAndNeverAfterACancel) {
    LiveBoard live;
    ASSERT_TRUE(live.up()) << live.problem();
    struct Case {
        const char* name;
        bool online;
        std::function<Ticket(std::function<void(const std::string&)>)> ask;
        const char* said;  // "" for a good answer
    };
    const auto board = [](int vehicle) {
        return [vehicle](std::function<void(const std::string&)> seen) {
            return fetchBoard(vehicle, 1, 5, [seen](const BoardAnswer& a) { seen(a.error); });
        };
    };
    const auto recording = [](const char* id) {
        return [id](std::function<void(const std::string&)> seen) {
            return fetchRecording(id, [seen](const RecordingAnswer& a) { seen(a.error); });
        };
    };
    const Case cases[] = {
        {"a board", true, board(1), ""},
        {"the board off", false, board(1), "the world board is off"},
        {"no such vehicle", true, board(99), "HTTP 404: no board for that vehicle"},
        {"an id that is none", true, recording("../health"), "no run of the board has that id"},
        {"a recording, board off", false, recording("1"), "the world board is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useBoard(live.port(), c.online);
        for (const bool cancelled : {false, true}) {
            int calls = 0;
            std::string error = "not called";
            const Ticket ticket = c.ask([&](const std::string& e) {
                ++calls;
                error = e;
            });
            EXPECT_EQ(calls, 0);
            if (cancelled)
                cancel(ticket);
            framesUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; });
            framesFor(0.5f);
            EXPECT_EQ(calls, cancelled ? 0 : 1);
            if (!cancelled) {
                EXPECT_NE(error.find(c.said), std::string::npos) << error;
            }
            if (!cancelled && *c.said == '\0') {
                EXPECT_EQ(error, "");
            }
        }
    }
}

TEST_F(BoardClientTest, TheLaunchsAddressStandsInForTheSetting) {
    settings().setIntegerForKey(keys::kBoardOnline, 1);
    EXPECT_FALSE(boardEnabled());
    settings().setStringForKey(keys::kBoardUrl, "ftp://board.example");
    EXPECT_FALSE(boardEnabled());
    settings().setStringForKey(keys::kBoardUrl, "https://board.example");
    EXPECT_TRUE(boardEnabled());
    overrideBoardUrl("http://127.0.0.1:9");
    EXPECT_EQ(boardUrl(), "http://127.0.0.1:9");
    settings().setIntegerForKey(keys::kBoardOnline, 0);
    EXPECT_FALSE(boardEnabled());
}

}  // namespace
}  // namespace online
