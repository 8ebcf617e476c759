// The board over HTTP on 127.0.0.1, with real verifier processes and real
// recordings: forged submissions are refused or kept with the board's own
// figures, bad bodies get a 4xx with one line and leave nothing, names are
// bound to their first key, the limits answer 429 and a full queue 503, and a
// PostgreSQL that goes away is answered 503 until it is back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardTestSupport.h"

namespace board {
namespace {

using Json = nlohmann::json;
using test::keyFor;
using test::LiveBoard;
using test::runBytes;
using test::runRecording;
using test::submissionBody;

struct Answer {
    int status = 0;
    Json body;
    std::string text;
    std::string retryAfter;
};

Answer answerOf(const httplib::Result& r) {
    Answer a;
    if (!r)
        return a;
    a.status = r->status;
    a.text = r->body;
    a.body = Json::parse(r->body, nullptr, false);
    a.retryAfter = r->get_header_value("Retry-After");
    return a;
}

Answer post(const LiveBoard& board, const std::string& body) {
    httplib::Client c = board.client();
    return answerOf(c.Post("/api/v1/runs", body, "application/json"));
}

Answer get(const LiveBoard& board, const std::string& path) {
    httplib::Client c = board.client();
    return answerOf(c.Get(path));
}

// Every entry of every board of the city.
std::size_t entriesOnTheBoards(const LiveBoard& board) {
    std::size_t n = 0;
    for (int vehicle = 1; vehicle <= boardVehicles(); ++vehicle) {
        const Answer a = get(board, "/api/v1/boards/" + std::to_string(vehicle) + "?limit=100");
        n += a.body.contains("entries") ? a.body["entries"].size() : 0;
    }
    return n;
}

// A refusal: a 4xx (or 5xx) with {"error": "one line"} and nothing else.
void expectOneLineRefusal(const Answer& a, int status, const std::string& said,
                          const std::string& what) {
    EXPECT_EQ(a.status, status) << what << ": " << a.text;
    ASSERT_TRUE(a.body.is_object()) << what << ": " << a.text;
    ASSERT_TRUE(a.body.contains("error")) << what << ": " << a.text;
    const std::string error = a.body["error"].get<std::string>();
    EXPECT_NE(error.find(said), std::string::npos) << what << ": said " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << what;
    EXPECT_EQ(a.body.size(), 1u) << what;
}

// A forgery the board may refuse or keep with its own figures.
constexpr const char* kEitherWay = "either way";

std::string forged(const std::string& name, const std::function<void(RunRecording&)>& change) {
    RunRecording r = runRecording(name);
    change(r);
    return encodeRecording(r);
}

TEST(BoardApi, ForgedSubmissionsAreRefusedOrKeptWithTheBoardsOwnFigures) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording real = runRecording("run-3.vrun");
    std::string newerFormat = runBytes("run-3.vrun");
    newerFormat[4] = static_cast<char>(RunRecording::kFormatVersion + 1);
    resealRecording(newerFormat);
    const struct {
        const char* what;
        std::string bytes;
        // nullptr: kept, with the figures it was driven to; kEitherWay:
        // refused as figures that differ, or kept with the figures it was
        // driven to (a change the simulation may not feel).
        const char* refusal;
    } cases[] = {
        {"the run as it was driven", runBytes("run-3.vrun"), nullptr},
        {"distance raised", forged("run-3.vrun", [](RunRecording& r) { r.figures.distance += 50; }),
         "figures differ"},
        {"spins raised",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.figures.spins += 1;
                    r.figures.total += 100;
                }),
         "figures differ"},
        {"total raised", forged("run-3.vrun", [](RunRecording& r) { r.figures.total += 1000; }),
         "figures differ"},
        {"all three raised together",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.figures.distance += 100;
                    r.figures.spins += 2;
                    r.figures.total += 300;
                }),
         "figures differ"},
        {"another seed", forged("run-3.vrun", [](RunRecording& r) { r.seed += 1; }),
         "figures differ"},
        {"another vehicle",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.vehicle = 1;
                    r.figures.vehicle = 1;
                }),
         "figures differ"},
        {"another world",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.world = 2;
                    r.figures.world = 2;
                }),
         "figures differ"},
        {"every upgrade raised",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.upgrades = {5, 5, 5, 5};
                }),
         kEitherWay},
        {"another level",
         forged("run-3.vrun", [](RunRecording& r) { r.levelDigest = std::string(16, '0'); }),
         "another level file"},
        {"a future game version",
         forged("run-3.vrun", [](RunRecording& r) { r.gameVersion = "9.0.0"; }),
         "game version 9.0.0"},
        {"another simulation",
         forged("run-3.vrun",
                [](RunRecording& r) { r.simulation = RunRecording::kSimulation + 1; }),
         "simulation"},
        {"a newer format", newerFormat, "newer format"},
        {"cut before its end",
         forged("run-3.vrun",
                [](RunRecording& r) {
                    r.pad.resize(r.pad.size() / 2);
                    r.steps = 0;
                    for (const PadRun& run : r.pad)
                        r.steps += run.steps;
                }),
         "does not end in a finished run"},
        {"damaged bytes", runBytes("run-3.vrun").substr(0, 20), "cannot be read"},
        {"not a recording", "hello", "cannot be read"},
    };
    int player = 100;
    for (const auto& c : cases) {
        ++player;
        const std::string name = 'p' + std::to_string(player);
        const Answer a = post(board, submissionBody(name, keyFor(player), c.bytes));
        const Answer shown = get(board, "/api/v1/boards/3?limit=100");
        ASSERT_TRUE(shown.body.contains("entries")) << shown.text;
        const Json* entry = nullptr;
        for (const Json& e : shown.body["entries"])
            entry = e["name"] == name ? &e : entry;
        if (c.refusal == kEitherWay && a.status != 200) {
            expectOneLineRefusal(a, 422, "figures differ", c.what);
            EXPECT_EQ(entry, nullptr) << c.what << ": a refused run is on the board";
            continue;
        }
        if (c.refusal && c.refusal != kEitherWay) {
            expectOneLineRefusal(a, 422, c.refusal, c.what);
            EXPECT_EQ(entry, nullptr) << c.what << ": a refused run is on the board";
            continue;
        }
        ASSERT_EQ(a.status, 200) << c.what << ": " << a.text;
        EXPECT_EQ(a.body["distance"], real.figures.distance) << c.what;
        EXPECT_EQ(a.body["spins"], real.figures.spins) << c.what;
        EXPECT_EQ(a.body["total"], real.figures.total) << c.what;
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ((*entry)["total"], real.figures.total) << c.what;
    }
}

TEST(BoardApi, AChangedStepOfThePadIsKeptOnlyWithTheFiguresItDrivesTo) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording real = runRecording("run-2.vrun");
    // The six longest runs of the pad in turn have their forward button flipped.
    std::vector<std::size_t> longest(real.pad.size());
    for (std::size_t i = 0; i < longest.size(); ++i)
        longest[i] = i;
    std::sort(longest.begin(), longest.end(),
              [&](std::size_t a, std::size_t b) { return real.pad[a].steps > real.pad[b].steps; });
    longest.resize(std::min<std::size_t>(6, longest.size()));
    int kept = 0;
    int refused = 0;
    for (const std::size_t i : longest) {
        const std::string bytes =
            forged("run-2.vrun", [i](RunRecording& r) { r.pad[i].buttons ^= 1; });
        const Answer a = post(board, submissionBody("pad" + std::to_string(i),
                                                    keyFor(200 + static_cast<int>(i)), bytes));
        if (a.status == 200) {
            ++kept;
            // Kept only when the changed pad drives to the figures it claims.
            EXPECT_EQ(a.body["total"], real.figures.total);
        } else {
            ++refused;
            expectOneLineRefusal(a, 422, "figures differ", "pad run " + std::to_string(i));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(kept + refused, static_cast<int>(longest.size()));
}

TEST(BoardApi, FiguresTheRequestCarriesAreIgnored) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording real = runRecording("run-1.vrun");
    Json body = Json::parse(submissionBody("Ana", keyFor(1), runBytes("run-1.vrun")));
    body["distance"] = 99999;
    body["total"] = 99999;
    body["vehicle"] = 7;
    body["upgrades"] = {5, 5, 5, 5};
    const Answer a = post(board, body.dump());
    ASSERT_EQ(a.status, 200) << a.text;
    EXPECT_EQ(a.body, (Json{{"vehicle", 1},
                            {"world", 1},
                            {"distance", real.figures.distance},
                            {"spins", real.figures.spins},
                            {"total", real.figures.total},
                            {"rank", 1},
                            {"id", a.body["id"]},
                            {"upgrades", {0, 0, 0, 0}},
                            {"stored", true}}));
    EXPECT_EQ(a.text.find(keyFor(1)), std::string::npos);
}

TEST(BoardApi, BadBodiesGetOneLineAndLeaveNothing) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const std::string good = submissionBody("Ana", keyFor(1), runBytes("run-1.vrun"));
    std::string nested = R"({"name": "Ana", "x": )";
    nested += std::string(200000, '[');
    std::string random(4000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct {
        const char* what;
        std::string body;
        int status;
        const char* said;
    } cases[] = {
        {"empty", "", 400, "not valid JSON"},
        {"truncated", good.substr(0, good.size() / 2), 400, "not valid JSON"},
        {"oversized", R"({"name": ")" + std::string(3 << 20, 'a') + "\"}", 413, "too large"},
        {"random bytes", random, 400, "not valid JSON"},
        {"a control character in the name",
         submissionBody("An\x1b[2Ja", keyFor(1), runBytes("run-1.vrun")), 400, "control"},
        {"SQL in a name too long for one",
         submissionBody("a'); DROP TABLE entries; --", keyFor(1), runBytes("run-1.vrun")), 400,
         "longer than 16"},
        {"a nesting bomb", nested, 400, "nested deeper"},
        {"a key that is no key", submissionBody("Ana", "secret", runBytes("run-1.vrun")), 400,
         "32 hex digits"},
    };
    for (const auto& c : cases)
        expectOneLineRefusal(post(board, c.body), c.status, c.said, c.what);
    EXPECT_EQ(entriesOnTheBoards(board), 0u);
    // SQL that fits a name is a name, shown as it was given, and the tables stay.
    const Answer a =
        post(board, submissionBody("x'; DROP TABLE--", keyFor(2), runBytes("run-1.vrun")));
    ASSERT_EQ(a.status, 200) << a.text;
    const Answer shown = get(board, "/api/v1/boards/1");
    ASSERT_EQ(shown.body["entries"].size(), 1u) << shown.text;
    EXPECT_EQ(shown.body["entries"][0]["name"], "x'; DROP TABLE--");
}

TEST(BoardApi, OneEntryPerPlayerANameForItsFirstKeyAndTheGhostToDownload) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording best = runRecording("run-1.vrun");       // total 342
    const RunRecording lesser = runRecording("run-1-11.vrun");  // a lower total
    ASSERT_GT(best.figures.total, lesser.figures.total);
    const Answer first = post(board, submissionBody("Ana", keyFor(1), runBytes("run-1-11.vrun")));
    ASSERT_EQ(first.status, 200) << first.text;
    const Answer better = post(board, submissionBody("Ana", keyFor(1), runBytes("run-1.vrun")));
    ASSERT_EQ(better.status, 200) << better.text;
    EXPECT_EQ(better.body["stored"], true);
    const Answer worse = post(board, submissionBody("Ana", keyFor(1), runBytes("run-1-11.vrun")));
    ASSERT_EQ(worse.status, 200) << worse.text;
    EXPECT_EQ(worse.body["stored"], false);
    EXPECT_EQ(worse.body["total"], lesser.figures.total);
    EXPECT_EQ(worse.body["id"], better.body["id"]);
    expectOneLineRefusal(post(board, submissionBody("ANA", keyFor(2), runBytes("run-1.vrun"))), 409,
                         "belongs to another player", "the name of another key");
    const Answer bo = post(board, submissionBody("Bo", keyFor(2), runBytes("run-1-11.vrun")));
    ASSERT_EQ(bo.status, 200) << bo.text;
    EXPECT_EQ(bo.body["rank"], 2);

    const Answer shown = get(board, "/api/v1/boards/1?world=1&limit=10");
    ASSERT_EQ(shown.status, 200) << shown.text;
    const Json& entries = shown.body["entries"];
    ASSERT_EQ(entries.size(), 2u) << shown.text;
    EXPECT_EQ(entries[0]["name"], "Ana");
    EXPECT_EQ(entries[0]["total"], best.figures.total);
    EXPECT_EQ(entries[0]["rank"], 1);
    EXPECT_EQ(entries[1]["name"], "Bo");
    for (const char* field :
         {"rank", "name", "distance", "spins", "total", "date", "id", "upgrades"})
        EXPECT_TRUE(entries[0].contains(field)) << field;
    EXPECT_EQ(entries[0]["date"].get<std::string>().size(), 20u);

    httplib::Client c = board.client();
    const auto ghost =
        c.Get("/api/v1/runs/" + std::to_string(entries[0]["id"].get<long long>()) + "/recording");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->status, 200);
    EXPECT_EQ(ghost->body, runBytes("run-1.vrun"));
    EXPECT_EQ(shown.text.find(keyFor(1)), std::string::npos);
}

TEST(BoardApi, ARunOfAnotherWorldIsOnThatWorldsBoard) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording desert = runRecording("run-1-world2.vrun");
    ASSERT_EQ(desert.world, 2);
    const Answer a = post(board, submissionBody("Ana", keyFor(1), runBytes("run-1-world2.vrun")));
    ASSERT_EQ(a.status, 200) << a.text;
    EXPECT_EQ(a.body["world"], 2);
    EXPECT_EQ(a.body["total"], desert.figures.total);
    EXPECT_EQ(post(board, submissionBody("Ana", keyFor(1), runBytes("run-1.vrun"))).status, 200);
    const Answer second = get(board, "/api/v1/boards/1?world=2");
    ASSERT_EQ(second.body["entries"].size(), 1u) << second.text;
    EXPECT_EQ(second.body["entries"][0]["total"], desert.figures.total);
    const Answer city = get(board, "/api/v1/boards/1");
    ASSERT_EQ(city.body["entries"].size(), 1u) << city.text;
    EXPECT_EQ(city.body["entries"][0]["total"], runRecording("run-1.vrun").figures.total);
}

TEST(BoardApi, ARunIsAnsweredWithItsUpgradesAndTheStockBoardLeavesItOut) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const RunRecording upgraded = runRecording("run-1-upgraded.vrun");
    ASSERT_EQ(upgraded.upgrades, (UpgradeLevels{2, 1, 3, 1}));
    const Answer ana =
        post(board, submissionBody("Ana", keyFor(1), runBytes("run-1-upgraded.vrun")));
    ASSERT_EQ(ana.status, 200) << ana.text;
    EXPECT_EQ(ana.body["upgrades"], Json({2, 1, 3, 1}));
    EXPECT_EQ(ana.body["total"], upgraded.figures.total);
    const Answer bo = post(board, submissionBody("Bo", keyFor(2), runBytes("run-1-11.vrun")));
    ASSERT_EQ(bo.status, 200) << bo.text;
    EXPECT_EQ(bo.body["upgrades"], Json({0, 0, 0, 0}));
    ASSERT_GT(upgraded.figures.total, runRecording("run-1-11.vrun").figures.total);

    const struct {
        const char* query;
        std::vector<std::string> names;
        std::vector<Json> upgrades;
    } cases[] = {
        {"", {"Ana", "Bo"}, {Json({2, 1, 3, 1}), Json({0, 0, 0, 0})}},
        {"?stock=0", {"Ana", "Bo"}, {Json({2, 1, 3, 1}), Json({0, 0, 0, 0})}},
        {"?stock=1", {"Bo"}, {Json({0, 0, 0, 0})}},
        {"?world=1&limit=5&stock=1", {"Bo"}, {Json({0, 0, 0, 0})}},
    };
    for (const auto& c : cases) {
        const Answer shown = get(board, std::string("/api/v1/boards/1") + c.query);
        ASSERT_EQ(shown.status, 200) << c.query << ": " << shown.text;
        const Json& entries = shown.body["entries"];
        ASSERT_EQ(entries.size(), c.names.size()) << c.query << ": " << shown.text;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k]["rank"], k + 1) << c.query;
            EXPECT_EQ(entries[k]["name"], c.names[k]) << c.query;
            EXPECT_EQ(entries[k]["upgrades"], c.upgrades[k]) << c.query;
        }
    }
}

TEST(BoardApi, AddressesOutsideTheInterfaceAreRefusedWithOneLine) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    const struct {
        const char* path;
        int status;
        const char* said;
    } cases[] = {
        {"/api/v1/boards/0", 404, "no board for that vehicle"},
        {"/api/v1/boards/8", 404, "no board for that vehicle"},
        {"/api/v1/boards/1x", 404, "no board for that vehicle"},
        {"/api/v1/boards/-1", 404, "no board for that vehicle"},
        {"/api/v1/boards/1?world=0", 404, "no board for that world"},
        {"/api/v1/boards/1?world=99", 404, "no board for that world"},
        {"/api/v1/boards/1?limit=0", 400, "the limit"},
        {"/api/v1/boards/1?limit=101", 400, "the limit"},
        {"/api/v1/boards/1?limit=99999999999999999999", 400, "the limit"},
        {"/api/v1/boards/1?stock=2", 400, "stock must be 0"},
        {"/api/v1/boards/1?stock=yes", 400, "stock must be 0"},
        {"/api/v1/boards/1?stock=", 400, "stock must be 0"},
        {"/api/v1/runs/1/recording", 404, "no such run"},
        {"/api/v1/runs/abc/recording", 404, "no such run"},
        {"/api/v2/boards/1", 404, "no such endpoint"},
        {"/", 404, "no such endpoint"},
    };
    for (const auto& c : cases)
        expectOneLineRefusal(get(board, c.path), c.status, c.said, c.path);
    const Answer health = get(board, "/api/v1/health");
    EXPECT_EQ(health.status, 200) << health.text;
    const Answer empty = get(board, "/api/v1/boards/5");
    EXPECT_EQ(empty.text, R"({"entries":[]})");
}

TEST(BoardApi, RateLimitsAnswer429WithARetryDelay) {
    LiveBoard::Setup setup;
    setup.limits.submissionsPerAddress = 4;
    setup.limits.submissionsPerKey = 2;
    setup.limits.readsPerAddress = 4;
    LiveBoard board(setup);
    ASSERT_TRUE(board.up()) << board.problem();
    const std::string run = runBytes("run-4.vrun");
    EXPECT_EQ(post(board, submissionBody("Ana", keyFor(1), run)).status, 200);
    EXPECT_EQ(post(board, submissionBody("Ana", keyFor(1), run)).status, 200);
    const Answer key = post(board, submissionBody("Ana", keyFor(1), run));
    expectOneLineRefusal(key, 429, "with this key", "a third run of one key");
    EXPECT_FALSE(key.retryAfter.empty());
    EXPECT_EQ(post(board, submissionBody("Bo", keyFor(2), run)).status, 200);
    const Answer address = post(board, submissionBody("Cy", keyFor(3), run));
    expectOneLineRefusal(address, 429, "from this address", "a fifth run of one address");
    EXPECT_GE(std::stoi(address.retryAfter), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(get(board, "/api/v1/boards/4").status, 200);
    expectOneLineRefusal(get(board, "/api/v1/boards/4"), 429, "from this address", "a fifth read");
}

TEST(BoardApi, AFullQueueAnswers503WithARetryDelay) {
    LiveBoard::Setup setup;
    setup.workers = 1;
    setup.queue = 1;
    LiveBoard board(setup);
    ASSERT_TRUE(board.up()) << board.problem();
    const std::string run = runBytes("run-5.vrun");
    std::vector<std::future<Answer>> answers;
    for (int i = 0; i < 12; ++i) {
        answers.push_back(std::async(std::launch::async, [&, i] {
            return post(board, submissionBody('q' + std::to_string(i), keyFor(300 + i), run));
        }));
    }
    int stored = 0;
    int busy = 0;
    for (auto& f : answers) {
        const Answer a = f.get();
        if (a.status == 200) {
            ++stored;
        } else {
            ++busy;
            expectOneLineRefusal(a, 503, "busy", "a submission beyond the queue");
            EXPECT_GE(std::stoi(a.retryAfter), 1);
        }
    }
    EXPECT_GE(stored, 1);
    EXPECT_GE(busy, 1);
    EXPECT_EQ(entriesOnTheBoards(board), static_cast<std::size_t>(stored));
}

TEST(BoardApi, ARunLongerThanTheCapIsRefused) {
    LiveBoard::Setup setup;
    setup.maxMinutes = 1;
    LiveBoard board(setup);
    ASSERT_TRUE(board.up()) << board.problem();
    ASSERT_GT(runRecording("run-3.vrun").steps, 60u * 60u);
    expectOneLineRefusal(post(board, submissionBody("Ana", keyFor(1), runBytes("run-3.vrun"))), 422,
                         "longer than this board's 1 minutes", "a run of over a minute");
}

TEST(BoardApi, ThePortAndTheConnectionsAreTheServersAlone) {
    LiveBoard board;
    ASSERT_TRUE(board.up()) << board.problem();
    ASSERT_EQ(post(board, submissionBody("Ana", keyFor(1), runBytes("run-1.vrun"))).status, 200);
    // A second board on the same port is refused, not given half the requests.
    BoardServer second(board.store(), *std::make_unique<VerifierPool>(VerifierPool::Settings{}),
                       LiveBoard::noLimits());
    EXPECT_FALSE(second.bind("127.0.0.1", board.port()));
    // The verifiers this process started hold no socket of the server's.
    int verifiers = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(process.path() / "status");
        std::string line;
        bool child = false;
        while (std::getline(status, line))
            child |= line == "PPid:\t" + std::to_string(getpid());
        std::ifstream command(process.path() / "cmdline");
        std::string words((std::istreambuf_iterator<char>(command)), {});
        if (!child || words.find("--verifier") == std::string::npos)
            continue;
        ++verifiers;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd")) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
            EXPECT_FALSE(target.starts_with("socket:")) << fd.path() << " is " << target;
        }
    }
    EXPECT_GE(verifiers, 1);
}

TEST(BoardApi, APostgresqlThatGoesAwayIsAnswered503UntilItIsBack) {
    if (test::ScratchPostgres::binaries().empty())
        GTEST_SKIP() << test::ScratchPostgres::kMissing;
    test::ScratchPostgres postgres;
    std::string error;
    ASSERT_TRUE(postgres.start(error)) << error;
    LiveBoard::Setup setup;
    setup.db = postgres.address();
    LiveBoard board(setup);
    ASSERT_TRUE(board.up()) << board.problem();
    const std::string run = runBytes("run-6.vrun");
    EXPECT_EQ(post(board, submissionBody("Ana", keyFor(1), run)).status, 200);
    postgres.stop();
    expectOneLineRefusal(get(board, "/api/v1/health"), 503, "database", "health");
    expectOneLineRefusal(get(board, "/api/v1/boards/6"), 503, "database", "a board");
    const Answer meanwhile = post(board, submissionBody("Bo", keyFor(2), run));
    expectOneLineRefusal(meanwhile, 503, "database", "a submission");
    EXPECT_FALSE(meanwhile.retryAfter.empty());
    ASSERT_TRUE(postgres.startAgain(error)) << error;
    EXPECT_EQ(get(board, "/api/v1/health").status, 200);
    EXPECT_EQ(post(board, submissionBody("Bo", keyFor(2), run)).status, 200);
    EXPECT_EQ(get(board, "/api/v1/boards/6").body["entries"].size(), 2u);
}

}  // namespace
}  // namespace board
