// The store, from tables of cases, against SQLite and against a real
// PostgreSQL server started by the test: names bound to their first key, one
// entry per player and board, the order of a board, the recordings, the
// upgrade levels of every entry and the boards of stock runs, a database of
// the schema before read on; and the PostgreSQL store reconnecting after its
// server went away and came back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "KeyHash.h"
#include "Store.h"
#include "StoreSql.h"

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
    // A fresh, empty database for case i: a SQLite file or a PostgreSQL
    // address; "" when it cannot be made.
    std::string freshDatabase(std::size_t i) {
        const std::string name = "case" + std::to_string(i);
        if (GetParam() == "sqlite")
            return folder.path() + "/" + name + ".sqlite";
        std::string error;
        if (!postgres) {
            postgres = std::make_unique<test::ScratchPostgres>();
            if (!postgres->start(error)) {
                ADD_FAILURE() << error;
                return "";
            }
        }
        if (!postgres->createDatabase(name, error)) {
            ADD_FAILURE() << error;
            return "";
        }
        std::string address = postgres->address();
        address.replace(address.rfind('/') + 1, std::string::npos, name);
        return address;
    }

    // A fresh, empty store for case i.
    std::unique_ptr<Store> freshStore(std::size_t i) {
        const std::string db = freshDatabase(i);
        if (db.empty())
            return nullptr;
        std::string error;
        std::unique_ptr<Store> store = openStore(db, 2, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Runs statements on db with the engine's own client, as an older server
    // or an operator would.
    bool script(const std::string& db, const std::string& statements) {
        std::string error;
        if (GetParam() == "postgresql") {
            const bool ran = postgres->execute(db.substr(db.rfind('/') + 1), statements, error);
            EXPECT_TRUE(ran) << error;
            return ran;
        }
        const std::string file = folder.path() + "/statements.sql";
        std::ofstream(file) << statements;
        return std::system(("/usr/bin/python3 -c \"import sqlite3, sys; c = sqlite3.connect("
                            "sys.argv[1]); c.executescript(open(sys.argv[2]).read()); "
                            "c.commit()\" " +
                            db + " " + file)
                               .c_str()) == 0;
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
        const std::vector<BoardEntry> board =
            store->board(c.vehicle, c.world, c.limit, BoardRuns::All);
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
    const auto board = store->board(1, 1, 10, BoardRuns::All);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].id, first.id);
    EXPECT_EQ(board[0].date, 1000);
}

struct LevelledRun {
    int player;
    std::string name;
    int total;
    UpgradeLevels upgrades;
};
struct LevelledEntry {
    std::string name;
    UpgradeLevels upgrades;
};
struct LevelsCase {
    const char* what;
    // Runs of vehicle 1 in the city, each with its date after the last.
    std::vector<LevelledRun> runs;
    BoardRuns shown;
    std::vector<LevelledEntry> board;
};

const std::vector<LevelsCase>& levelsCases() {
    static const std::vector<LevelsCase> table = {
        {"every entry carries its run's levels",
         {{1, "Ana", 300, {2, 1, 3, 0}}, {2, "Bo", 200, {}}},
         BoardRuns::All,
         {{"Ana", {2, 1, 3, 0}}, {"Bo", {}}}},
        {"the stock board leaves out every run with a level, ranked among its own",
         {{1, "Ana", 300, {0, 0, 0, 1}},
          {2, "Bo", 200, {}},
          {3, "Cy", 250, {1, 0, 0, 0}},
          {4, "Di", 100, {}}},
         BoardRuns::Stock,
         {{"Bo", {}}, {"Di", {}}}},
        {"a better upgraded run replaces a stock entry and leaves the stock board",
         {{1, "Ana", 200, {}}, {2, "Bo", 100, {}}, {1, "Ana", 300, {5, 5, 5, 5}}},
         BoardRuns::Stock,
         {{"Bo", {}}}},
        {"a run that is not better leaves the entry's levels",
         {{1, "Ana", 300, {1, 0, 0, 0}}, {1, "Ana", 200, {}}},
         BoardRuns::All,
         {{"Ana", {1, 0, 0, 0}}}},
        {"a better stock run brings the player back to the stock board",
         {{1, "Ana", 300, {1, 1, 1, 1}}, {1, "Ana", 400, {}}},
         BoardRuns::Stock,
         {{"Ana", {}}}},
    };
    return table;
}

TEST_P(StoreCases, EveryEntryCarriesItsLevelsAndTheStockBoardOnlyStockRuns) {
    for (std::size_t i = 0; i < levelsCases().size(); ++i) {
        const LevelsCase& c = levelsCases()[i];
        SCOPED_TRACE(c.what);
        auto store = freshStore(100 + i);
        ASSERT_TRUE(store);
        std::int64_t date = 1000;
        for (const LevelledRun& r : c.runs) {
            NewRun run = runOf({r.player, r.name, 1, 1, r.total, ++date, Outcome::Stored, 0});
            run.upgrades = r.upgrades;
            store->submit(run);
        }
        const std::vector<BoardEntry> board = store->board(1, 1, 10, c.shown);
        ASSERT_EQ(board.size(), c.board.size());
        for (std::size_t k = 0; k < board.size(); ++k) {
            EXPECT_EQ(board[k].rank, static_cast<int>(k) + 1) << "entry " << k;
            EXPECT_EQ(board[k].name, c.board[k].name) << "entry " << k;
            EXPECT_EQ(board[k].upgrades, c.board[k].upgrades) << "entry " << k;
        }
    }
}

TEST_P(StoreCases, RunsKeptBeforeTheLevelsWereStoredReadAsStock) {
    const std::string db = freshDatabase(200);
    ASSERT_FALSE(db.empty());
    // The database as the server of schema version 1 left it, with one run.
    const bool sqlite = GetParam() == "sqlite";
    const std::string first = sql::spelled(
        sql::kMigrations[0], sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY",
        sqlite ? "BLOB" : "BYTEA");
    ASSERT_TRUE(script(db, first + std::string(sql::kCreateVersionTable) +
                               ";INSERT INTO schema_version (version) VALUES (1);"
                               "INSERT INTO players VALUES ('k1', 'Ana', 'ana');"
                               "INSERT INTO entries (key_hash, vehicle, world, distance, spins, "
                               "total, created, recording) VALUES ('k1', 1, 1, 300, 0, 300, 1000, "
                               "'an old run');"));
    std::string error;
    auto store = openStore(db, 2, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    for (const BoardRuns runs : {BoardRuns::All, BoardRuns::Stock}) {
        const auto board = store->board(1, 1, 10, runs);
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].name, "Ana");
        EXPECT_EQ(board[0].upgrades, UpgradeLevels{});
        EXPECT_EQ(store->recording(board[0].id), "an old run");
    }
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
    EXPECT_THROW(store->board(1, 1, 10, BoardRuns::All), StoreUnavailable);
    EXPECT_THROW(store->submit(runOf({2, "Bo", 1, 1, 400, 1001, Outcome::Stored, 1})),
                 StoreUnavailable);
    ASSERT_TRUE(postgres.startAgain(error)) << error;
    EXPECT_TRUE(store->healthy());
    EXPECT_EQ(store->submit(runOf({2, "Bo", 1, 1, 400, 1001, Outcome::Stored, 1})).rank, 1);
    EXPECT_EQ(store->board(1, 1, 10, BoardRuns::All).size(), 2u);
}

}  // namespace
}  // namespace board
