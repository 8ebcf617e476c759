// The store, from one table of cases, against SQLite and against a real
// PostgreSQL server started by the test: names bound to their first key, one
// entry per player and board, the order of a board, the recordings; and the
// PostgreSQL store reconnecting after its server went away and came back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "KeyHash.h"
#include "Store.h"

namespace board {
namespace {

using Outcome = Stored::Outcome;

struct Submit {
    int player;
    std::string name;
    int vehicle;
    int world;
    int total;
    std::int64_t date;
    Outcome outcome;
    int rank;
};
struct Shown {
    std::string name;
    int total;
};
struct Case {
    const char* what;
    std::vector<Submit> submits;
    // The board read at the end.
    int vehicle;
    int world;
    int limit;
    std::vector<Shown> board;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"a first run is stored at rank 1",
         {{1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1}},
         1,
         1,
         10,
         {{"Ana", 300}}},
        {"a better run replaces the player's entry, a worse one leaves it",
         {{1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1},
          {2, "Bo", 1, 1, 400, 1001, Outcome::Stored, 1},
          {1, "Ana", 1, 1, 500, 1002, Outcome::Stored, 1},
          {1, "Ana", 1, 1, 100, 1003, Outcome::NotBetter, 1},
          {1, "Ana", 1, 1, 500, 1004, Outcome::NotBetter, 1},
          {2, "Bo", 1, 1, 200, 1005, Outcome::NotBetter, 2}},
         1,
         1,
         10,
         {{"Ana", 500}, {"Bo", 400}}},
        {"a name belongs to the first key that used it, in any case",
         {{1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1},
          {2, "ana", 1, 1, 900, 1001, Outcome::NameTaken, 0},
          {2, "ANA", 2, 1, 900, 1002, Outcome::NameTaken, 0}},
         1,
         1,
         10,
         {{"Ana", 300}}},
        {"a key that takes another name gives the old one up",
         {{1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1},
          {1, "Anabel", 2, 1, 200, 1001, Outcome::Stored, 1},
          {2, "Ana", 1, 1, 100, 1002, Outcome::Stored, 2}},
         1,
         1,
         10,
         {{"Anabel", 300}, {"Ana", 100}}},
        {"boards of other vehicles and worlds are apart",
         {{1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1},
          {1, "Ana", 2, 1, 100, 1001, Outcome::Stored, 1},
          {1, "Ana", 1, 2, 50, 1002, Outcome::Stored, 1},
          {2, "Bo", 2, 1, 200, 1003, Outcome::Stored, 1}},
         2,
         1,
         10,
         {{"Bo", 200}, {"Ana", 100}}},
        {"of equal totals the earlier run ranks first",
         {{1, "Ana", 1, 1, 300, 2000, Outcome::Stored, 1},
          {2, "Bo", 1, 1, 300, 1000, Outcome::Stored, 1},
          {3, "Cy", 1, 1, 300, 3000, Outcome::Stored, 3}},
         1,
         1,
         10,
         {{"Bo", 300}, {"Ana", 300}, {"Cy", 300}}},
        {"SQL in a name is a name",
         {{1, "x'); DROP TABLE", 1, 1, 300, 1000, Outcome::Stored, 1},
          {2, "\"; DELETE --", 1, 1, 200, 1001, Outcome::Stored, 2}},
         1,
         1,
         10,
         {{"x'); DROP TABLE", 300}, {"\"; DELETE --", 200}}},
        {"the limit keeps the best",
         {{1, "Ana", 1, 1, 100, 1000, Outcome::Stored, 1},
          {2, "Bo", 1, 1, 300, 1001, Outcome::Stored, 1},
          {3, "Cy", 1, 1, 200, 1002, Outcome::Stored, 2}},
         1,
         1,
         2,
         {{"Bo", 300}, {"Cy", 200}}},
        {"an empty board", {}, 3, 1, 10, {}},
    };
    return table;
}

NewRun runOf(const Submit& s) {
    NewRun run;
    run.keyHash = sha256Hex(test::keyFor(s.player));
    run.name = s.name;
    run.vehicle = s.vehicle;
    run.world = s.world;
    run.distance = s.total;
    run.total = s.total;
    run.date = s.date;
    run.recording = "recording of " + std::to_string(s.player) + " at " + std::to_string(s.total) +
                    std::string("\0\xff", 2);
    return run;
}

class StoreCases : public ::testing::TestWithParam<std::string> {
  protected:
    // A fresh, empty store for case i.
    std::unique_ptr<Store> freshStore(std::size_t i) {
        std::string error;
        std::unique_ptr<Store> store;
        if (GetParam() == "sqlite") {
            store = openStore(folder.path() + "/case" + std::to_string(i) + ".sqlite", 2, error);
        } else {
            if (!postgres) {
                postgres = std::make_unique<test::ScratchPostgres>();
                if (!postgres->start(error)) {
                    ADD_FAILURE() << error;
                    return nullptr;
                }
            }
            const std::string db = "case" + std::to_string(i);
            if (!postgres->createDatabase(db, error)) {
                ADD_FAILURE() << error;
                return nullptr;
            }
            std::string address = postgres->address();
            address.replace(address.rfind('/') + 1, std::string::npos, db);
            store = openStore(address, 2, error);
        }
        EXPECT_TRUE(store) << error;
        return store;
    }

    void SetUp() override {
        if (GetParam() == "postgresql" && test::ScratchPostgres::binaries().empty())
            GTEST_SKIP() << test::ScratchPostgres::kMissing;
    }

    test::ScratchFolder folder;
    std::unique_ptr<test::ScratchPostgres> postgres;
};

TEST_P(StoreCases, EveryCaseOfTheTable) {
    for (std::size_t i = 0; i < cases().size(); ++i) {
        const Case& c = cases()[i];
        SCOPED_TRACE(c.what);
        auto store = freshStore(i);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
        for (std::size_t k = 0; k < c.submits.size(); ++k) {
            const Submit& s = c.submits[k];
            const Stored stored = store->submit(runOf(s));
            EXPECT_EQ(stored.outcome, s.outcome) << "submission " << k;
            EXPECT_EQ(stored.rank, s.rank) << "submission " << k;
            if (stored.outcome == Outcome::Stored) {
                const auto bytes = store->recording(stored.id);
                ASSERT_TRUE(bytes) << "submission " << k;
                EXPECT_EQ(*bytes, runOf(s).recording) << "submission " << k;
            }
        }
        const std::vector<BoardEntry> board = store->board(c.vehicle, c.world, c.limit);
        ASSERT_EQ(board.size(), c.board.size());
        for (std::size_t k = 0; k < board.size(); ++k) {
            EXPECT_EQ(board[k].rank, static_cast<int>(k) + 1);
            EXPECT_EQ(board[k].name, c.board[k].name) << "entry " << k;
            EXPECT_EQ(board[k].total, c.board[k].total) << "entry " << k;
        }
        EXPECT_FALSE(store->recording(987654));
        EXPECT_TRUE(store->healthy());
    }
}

TEST_P(StoreCases, ReopenedStoreKeepsItsEntriesAndSchema) {
    auto store = freshStore(0);
    ASSERT_TRUE(store);
    const Stored first = store->submit(runOf({1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1}));
    store.reset();
    std::string error;
    if (GetParam() == "sqlite") {
        store = openStore(folder.path() + "/case0.sqlite", 2, error);
    } else {
        std::string address = postgres->address();
        address.replace(address.rfind('/') + 1, std::string::npos, "case0");
        store = openStore(address, 2, error);
    }
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    const auto board = store->board(1, 1, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].id, first.id);
    EXPECT_EQ(board[0].date, 1000);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreCases, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(SqliteStore, ADatabaseOfANewerSchemaIsNotOpened) {
    test::ScratchFolder folder;
    const std::string file = folder.path() + "/board.sqlite";
    std::string error;
    ASSERT_TRUE(openStore(file, 1, error)) << error;
    // A later server migrated it further.
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import sqlite3; c = sqlite3.connect('" + file +
                           "'); c.execute('INSERT INTO schema_version VALUES (99)'); "
                           "c.commit()\"")
                              .c_str()),
              0);
    EXPECT_FALSE(openStore(file, 1, error));
    EXPECT_NE(error.find("schema version 99"), std::string::npos) << error;
}

TEST(PostgresStore, ReconnectsAfterItsServerWentAwayAndCameBack) {
    if (test::ScratchPostgres::binaries().empty())
        GTEST_SKIP() << test::ScratchPostgres::kMissing;
    test::ScratchPostgres postgres;
    std::string error;
    ASSERT_TRUE(postgres.start(error)) << error;
    auto store = openStore(postgres.address(), 2, error);
    ASSERT_TRUE(store) << error;
    store->submit(runOf({1, "Ana", 1, 1, 300, 1000, Outcome::Stored, 1}));
    postgres.stop();
    EXPECT_FALSE(store->healthy());
    EXPECT_THROW(store->board(1, 1, 10), StoreUnavailable);
    EXPECT_THROW(store->submit(runOf({2, "Bo", 1, 1, 400, 1001, Outcome::Stored, 1})),
                 StoreUnavailable);
    ASSERT_TRUE(postgres.startAgain(error)) << error;
    EXPECT_TRUE(store->healthy());
    EXPECT_EQ(store->submit(runOf({2, "Bo", 1, 1, 400, 1001, Outcome::Stored, 1})).rank, 1);
    EXPECT_EQ(store->board(1, 1, 10).size(), 2u);
}

}  // namespace
}  // namespace board
