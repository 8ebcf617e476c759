// The Rankings screen's world view as the board answers it: waiting, off,
// unreachable, refusing, empty, and entries with the player's own marked and
// the upgrade levels shown only where there are some. The board is a canned
// HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "frontend/WorldBoardView.h"
#include "online/BoardClient.h"
#include "services/DesktopLeaderboardScene.h"
#include "support/TestHttpServer.h"
#include "support/TestNames.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;
using engine::test::TestHttpServer;

namespace {

constexpr const char* kTwoEntries =
    R"({"entries": [)"
    R"({"rank": 1, "name": "Ana", "distance": 900, "spins": 4, "total": 1300, "date": "2027-01-02",)"
    R"( "id": "12", "upgrades": [1, 0, 2, 0]},)"
    R"({"rank": 2, "name": "bo", "distance": 400, "spins": 0, "total": 400, "date": "2027-01-03",)"
    R"( "id": "7", "upgrades": [0, 0, 0, 0]}]})";

struct AnswerCase {
    const char* what;
    bool boardOn;
    // The board's answer; nothing: no board listens.
    std::optional<TestHttpServer::Reply> reply;
    const char* status;  // what the view says in the end; "*" at the end: its start only
    std::vector<std::string> rows;
    bool raceShown;
};

const AnswerCase kAnswerCases[] = {
    {"off", false, TestHttpServer::respond(200, kTwoEntries), WorldBoardView::kOff, {}, false},
    {"not reached", true, std::nullopt, "The world board cannot be reached: *", {}, false},
    {"busy",
     true,
     TestHttpServer::respond(503, R"({"error": "too busy, try in 5 s"})"),
     "The world board cannot be reached: *",
     {},
     false},
    {"not a board",
     true,
     TestHttpServer::respond(200, "<html>"),
     "The world board cannot be reached: *",
     {},
     false},
    {"empty",
     true,
     TestHttpServer::respond(200, R"({"entries": []})"),
     WorldBoardView::kEmpty,
     {},
     false},
    {"two entries",
     true,
     TestHttpServer::respond(200, kTwoEntries),
     "",
     {"1. | Ana | 1300 | 900 m | 4 | 1 0 2 0", "2. | bo (you) | 400 | 400 m | 0 | "},
     true},
};

class WorldBoardViewTest : public FrontEndFixture,
                           public ::testing::WithParamInterface<AnswerCase> {
  protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        online::resetBoardClient();
        // The player's own entry is told by name, in any case of its letters.
        Settings::getInstance().setStringForKey(settings_keys::kBoardName, "Bo");
    }
    void TearDown() override {
        online::resetBoardClient();
        FrontEndFixture::TearDown();
    }
    WorldBoardView* openWorld() {
        start(DesktopLeaderboardScene::scene({}));
        auto* screen = this->screen<DesktopLeaderboardScene>();
        screen->showWorld(true);
        frames(1);
        return dynamic_cast<WorldBoardView*>(screen->worldView());
    }
};

TEST_P(WorldBoardViewTest, SaysWhatTheBoardAnswered) {
    const AnswerCase& c = GetParam();
    std::optional<TestHttpServer> server;
    if (c.reply)
        server.emplace(*c.reply);
    online::overrideBoardUrl(server ? server->url("") : TestHttpServer::refusedUrl());
    store(settings_keys::kBoardOnline, c.boardOn ? 1 : 0);
    WorldBoardView* view = openWorld();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(framesUntil([view] { return view->status() != WorldBoardView::kLoading; }));
    const std::string want = c.status;
    if (want.ends_with('*'))
        EXPECT_TRUE(view->status().starts_with(want.substr(0, want.size() - 1))) << view->status();
    else
        EXPECT_EQ(view->status(), want);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < view->entries().size(); ++i)
        rows.push_back(view->rowText(i));
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(view->raceItem()->isVisible(), c.raceShown);
    ASSERT_TRUE(screenshot(std::string("world-board-") + GetParam().what));
    if (!c.boardOn) {
        EXPECT_EQ(server->connections(), 0) << "a board that is off is not asked";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, WorldBoardViewTest, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return testName(info.param.what); });

using WorldBoardWaitTest = WorldBoardViewTest;

TEST_F(WorldBoardWaitTest, WaitsWithoutBlockingAndLeavingCancelsTheQuestion) {
    TestHttpServer silent(TestHttpServer::neverAnswer());
    online::overrideBoardUrl(silent.url(""));
    store(settings_keys::kBoardOnline, 1);
    WorldBoardView* view = openWorld();
    ASSERT_NE(view, nullptr);
    frames(5);
    EXPECT_EQ(view->status(), WorldBoardView::kLoading);
    ASSERT_TRUE(screenshot("world-board-loading"));
    // The local board is one press away while the world's is asked.
    auto* screen = this->screen<DesktopLeaderboardScene>();
    screen->showWorld(false);
    EXPECT_FALSE(screen->showsWorld());
    EXPECT_FALSE(view->isVisible());
    // Leaving drops the question: nothing comes back for a view that is gone.
    start(DesktopLeaderboardScene::scene({}));
    frames(3);
}

}  // namespace
