#include "online/BoardWire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace online {
namespace {

std::string entry(const std::string& fields) {
    return R"({"entries": [)" + fields + "]}";
}

const std::string kAna = R"({"rank": 1, "name": "Ana", "distance": 900, "spins": 3, "total": 1200,)"
                         R"( "date": "2027-01-02T10:00:00Z", "id": 17})";

// Every answer a board (or whatever answers in its place) may give to a
// board's GET: the good ones read in full, the others fail with one line.
TEST(BoardWireTest, ABoardAnswerIsReadOrRefusedWithOneLine) {
    struct Case {
        const char* name;
        long status;
        std::string body;
        bool ok;
        std::size_t entries;
        const char* said;  // part of the error
    };
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const Case cases[] = {
        {"two entries", 200,
         entry(kAna + R"(, {"rank": 2, "name": "bo", "distance": 5, "spins": 0, "total": 5,)"
                      R"( "date": "", "id": "18", "upgrades": [5, 0, 1, 2], "extra": {}})"),
         true, 2, ""},
        {"no entries", 200, entry(""), true, 0, ""},
        {"upgrades null", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3,)"
               R"( "upgrades": null})"),
         true, 1, ""},
        {"not JSON", 200, "<html>502</html>", false, 0, "not a list of entries"},
        {"empty", 200, "", false, 0, "not a list of entries"},
        {"truncated", 200, entry(kAna).substr(0, 40), false, 0, "not a list of entries"},
        {"a list", 200, "[1,2]", false, 0, "not a list of entries"},
        {"entries an object", 200, R"({"entries": {}})", false, 0, "not a list of entries"},
        {"nesting bomb", 200, R"({"entries": )" + deep + "}", false, 0, ""},
        {"entry a number", 200, entry("7"), false, 0, "an entry is not an object"},
        {"rank a text", 200,
         entry(R"({"rank": "1", "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3})"),
         false, 0, "\"rank\" is not a whole number"},
        {"rank 0", 200,
         entry(R"({"rank": 0, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3})"),
         false, 0, "\"rank\""},
        {"distance missing", 200,
         entry(R"({"rank": 1, "name": "a", "spins": 0, "total": 1, "id": 3})"), false, 0,
         "\"distance\" is missing"},
        {"total huge", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0,)"
               R"( "total": 99999999999999999999999, "id": 3})"),
         false, 0, "\"total\""},
        {"total past int", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 2147483648,)"
               R"( "id": 3})"),
         false, 0, "\"total\""},
        {"spins negative", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": -1, "total": 1, "id": 3})"),
         false, 0, "\"spins\""},
        {"distance a real", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1.5, "spins": 0, "total": 1, "id": 3})"),
         false, 0, "\"distance\""},
        {"name a number", 200,
         entry(R"({"rank": 1, "name": 5, "distance": 1, "spins": 0, "total": 1, "id": 3})"), false,
         0, "\"name\""},
        {"name with a control", 200,
         entry(R"({"rank": 1, "name": "a\u001b[2J", "distance": 1, "spins": 0, "total": 1,)"
               R"( "id": 3})"),
         false, 0, "\"name\""},
        {"name too long", 200,
         entry(R"({"rank": 1, "name": "abcdefghijklmnopq", "distance": 1, "spins": 0,)"
               R"( "total": 1, "id": 3})"),
         false, 0, "\"name\""},
        {"id a path", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1,)"
               R"( "id": "../../x"})"),
         false, 0, "\"id\""},
        {"id missing", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1})"), false, 0,
         "\"id\""},
        {"date a number", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3,)"
               R"( "date": 5})"),
         false, 0, "\"date\""},
        {"three upgrades", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3,)"
               R"( "upgrades": [1, 2, 3]})"),
         false, 0, "\"upgrades\""},
        {"upgrade past the top", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3,)"
               R"( "upgrades": [1, 2, 3, 6]})"),
         false, 0, "upgrade level"},
        {"upgrades a text", 200,
         entry(R"({"rank": 1, "name": "a", "distance": 1, "spins": 0, "total": 1, "id": 3,)"
               R"( "upgrades": "5555"})"),
         false, 0, "\"upgrades\""},
        {"error body", 404, R"j({"error": "no board for that vehicle (1 to 7)"})j", false, 0,
         "HTTP 404: no board for that vehicle (1 to 7)"},
        {"error with a newline", 503, "{\"error\": \"busy\\nnow\"}", false, 0,
         "HTTP 503: busy now"},
        {"error not a text", 500, R"({"error": 5})", false, 0, "the board answered HTTP 500"},
        {"error page", 502, "<html>bad gateway</html>", false, 0, "the board answered HTTP 502"},
        {"a 200 of another kind", 204, "", false, 0, "the board answered HTTP 204"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardAnswer a = readBoardAnswer(c.status, c.body, "ana");
        EXPECT_EQ(a.ok, c.ok) << a.error;
        EXPECT_EQ(a.entries.size(), c.entries);
        if (!c.ok) {
            EXPECT_FALSE(a.error.empty());
            EXPECT_EQ(a.error.find('\n'), std::string::npos) << a.error;
            EXPECT_NE(a.error.find(c.said), std::string::npos) << a.error;
        }
    }
}

TEST(BoardWireTest, EntriesCarryEveryFigureAndThePlayerIsMarkedByName) {
    const BoardAnswer a = readBoardAnswer(
        200,
        entry(kAna + R"(, {"rank": 2, "name": "  Bo ", "distance": 5, "spins": 0, "total": 5,)"
                     R"( "id": 18, "upgrades": [5, 0, 1, 2]})"),
        "  ANA");
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_EQ(a.entries.size(), 2u);
    const BoardEntry& first = a.entries[0];
    EXPECT_EQ(first.rank, 1);
    EXPECT_EQ(first.name, "Ana");
    EXPECT_EQ(first.distance, 900);
    EXPECT_EQ(first.spins, 3);
    EXPECT_EQ(first.total, 1200);
    EXPECT_EQ(first.date, "2027-01-02T10:00:00Z");
    EXPECT_EQ(first.id, "17");
    EXPECT_EQ(first.upgrades, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(first.you);
    EXPECT_EQ(a.entries[1].name, "Bo");
    EXPECT_EQ(a.entries[1].upgrades, (std::array<int, 4>{5, 0, 1, 2}));
    EXPECT_FALSE(a.entries[1].you);
    // Without a name of the player's, nobody is.
    for (const char* none : {"", "   "})
        EXPECT_FALSE(readBoardAnswer(200, entry(kAna), none).entries.at(0).you) << none;
}

TEST(BoardWireTest, ARunIsDroppedOnlyWhenTheBoardTookItOrWillNeverTakeIt) {
    using V = RunAnswer::Verdict;
    struct Case {
        long status;
        const char* body;
        V verdict;
        const char* said;
    };
    const Case cases[] = {
        {200, R"({"vehicle": 1, "world": 1, "total": 1500, "rank": 3, "id": 9})", V::Stored,
         "1500 points, rank 3"},
        {200, "not json", V::Stored, "the board took the run"},
        {400, R"({"error": "the name is empty"})", V::Refused, "HTTP 400: the name is empty"},
        {409, R"({"error": "the name \"Ana\" belongs to another player"})", V::NameTaken,
         "belongs to another player"},
        {422, R"({"error": "the recording is of simulation 0, the board's is 1"})", V::Refused,
         "simulation"},
        {413, "", V::Refused, "HTTP 413"},
        {408, "", V::TryLater, "HTTP 408"},
        {429, R"({"error": "too many submissions with this key"})", V::TryLater, "too many"},
        {503, R"({"error": "the board is busy verifying other runs"})", V::TryLater, "busy"},
        {500, "", V::TryLater, "HTTP 500"},
        {301, "", V::TryLater, "HTTP 301"},
        {0, "", V::TryLater, "does not answer: Connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const RunAnswer a = readRunAnswer(c.status, c.body, "Connection refused");
        EXPECT_EQ(a.verdict, c.verdict);
        EXPECT_NE(a.text.find(c.said), std::string::npos) << a.text;
        EXPECT_EQ(a.text.find('\n'), std::string::npos) << a.text;
    }
}

TEST(BoardWireTest, AnErrorLineIsCutToWholeCharacters) {
    const std::string body = R"({"error": ")" + std::string(159, 'x') + "é" + R"("})";
    const std::string line = errorLine(400, body, "");
    EXPECT_EQ(line, "the board answered HTTP 400: " + std::string(159, 'x'));
}

TEST(BoardWireTest, OnlyAnHttpOrHttpsAddressWithAHostIsABoard) {
    struct Case {
        const char* url;
        const char* base;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://board.example/velkaro//", "https://board.example/velkaro"},
        {"HTTP://Board.Example", "HTTP://Board.Example"},
        {"", nullptr},
        {"board.example", nullptr},
        {"ftp://board.example", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"http:///", nullptr},
        {"http://a b", nullptr},
        {"http://a\tb", nullptr},
        {"http://a/?q", nullptr},
        {"http://a/#f", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto base = boardBase(c.url, error);
        EXPECT_EQ(base.has_value(), c.base != nullptr) << c.url << ": " << error;
        if (base && c.base) {
            EXPECT_EQ(*base, c.base);
        }
        if (!base) {
            EXPECT_FALSE(error.empty()) << c.url;
        }
    }
}

TEST(BoardWireTest, NamesAndIdsAreCheckedAsTheBoardChecksThem) {
    struct Case {
        const char* name;
        const char* kept;  // nullptr: refused
    };
    const Case names[] = {
        {"Ana", "Ana"},
        {"  Ana  ", "Ana"},
        {"Zoë Ünal", "Zoë Ünal"},
        {"sixteen chars ok", "sixteen chars ok"},
        {"seventeen chars!!", nullptr},
        {"", nullptr},
        {"    ", nullptr},
        {"a\tb", nullptr},
        {"bell\x07", nullptr},
        // As the board reads names: no-break spaces trimmed, invisible characters refused.
        {"\xc2\xa0"
         "Ana\xe3\x80\x80",
         "Ana"},
        {"A\xe2\x80\x8b"
         "na",
         nullptr},
        {"\xe2\x80\xae"
         "anA",
         nullptr},
        {"\xff", nullptr},
        {"\xc3", nullptr},
    };
    for (const Case& c : names) {
        const auto kept = boardPlayerName(c.name);
        EXPECT_EQ(kept.has_value(), c.kept != nullptr) << c.name;
        if (kept && c.kept) {
            EXPECT_EQ(*kept, c.kept);
        }
    }
    std::string why;
    EXPECT_FALSE(boardPlayerName("seventeen chars!!", &why));
    EXPECT_EQ(why, "the name is longer than 16 characters");
    EXPECT_EQ(recordingPath("17"), "/api/v1/runs/17/recording");
    for (const char* id : {"", "1/../2", "-1", "1e5", "12345678901234567890"})
        EXPECT_FALSE(recordingPath(id)) << id;
    EXPECT_TRUE(isBoardKey("0123456789abcdef0123456789abcdef"));
    for (const char* key : {"0123456789ABCDEF0123456789abcdef", "0123456789abcdef", "",
                            "0123456789abcdef0123456789abcdeg"})
        EXPECT_FALSE(isBoardKey(key)) << key;
}

TEST(BoardWireTest, TheSubmissionCarriesTheRecordingInBase64) {
    struct Case {
        std::string bytes;
        const char* base64;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {std::string("\0\xff", 2), "AP8="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeBase64(c.bytes), c.base64);
    const std::vector<std::uint8_t> run{'V', 'R', 0, 255};
    EXPECT_EQ(
        submissionBody("Ana \"x\"", "0123456789abcdef0123456789abcdef", run),
        R"({"key":"0123456789abcdef0123456789abcdef","name":"Ana \"x\"","recording":"VlIA/w=="})");
}

}  // namespace
}  // namespace online
