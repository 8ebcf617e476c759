// The request reader: every body that is not a submission is refused with one
// line, whatever it holds; names, keys and base64 are read strictly.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Request.h"

namespace board {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";
// "hello" in base64.
const std::string kRecording = "aGVsbG8=";

std::string body(const std::string& name, const std::string& key = kKey,
                 const std::string& recording = kRecording) {
    return R"({"name": )" + name + R"(, "key": ")" + key + R"(", "recording": ")" + recording +
           R"("})";
}

TEST(SubmissionReader, ReadsTheThreeFieldsAndIgnoresFiguresItCarries) {
    Submission s;
    std::string error;
    ASSERT_TRUE(readSubmission(R"({"distance": 99999, "name": "  Ana  ", "key": ")" + kKey +
                                   R"(", "recording": "aGVsbG8=", "extra": {"total": [1, 2]}})",
                               s, error))
        << error;
    EXPECT_EQ(s.name, "Ana");
    EXPECT_EQ(s.key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(s.recording, "hello");
}

TEST(SubmissionReader, RefusesEveryBadBodyWithOneLine) {
    const std::string nest(100000, '[');
    std::string objects;
    for (int i = 0; i < 20000; ++i)
        objects += R"({"a": )";
    const struct {
        const char* what;
        std::string body;
        const char* said;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"truncated", body(R"("Ana")").substr(0, 30), "not valid JSON"},
        {"an array", "[1, 2]", "must be a JSON object"},
        {"a string", R"("name")", "must be a JSON object"},
        {"trailing bytes", body(R"("Ana")") + "x", "not valid JSON"},
        {"nesting bomb", R"({"x": )" + nest, "nested deeper"},
        {"nesting bomb of objects", objects, "nested deeper"},
        {"braces alone", std::string(5000, '{'), "not valid JSON"},
        {"deep but short of the limit is read", R"({"x": [[[[[[1]]]]]], "name": "A"})",
         "no \"key\""},
        {"no name", R"({"key": ")" + kKey + R"(", "recording": "aGVsbG8="})", "no \"name\""},
        {"name twice", R"({"name": "A", "name": "B", "key": ")" + kKey + R"(", "recording": ""})",
         "given twice"},
        {"name a number", body("12"), "must be a string"},
        {"name an object", body(R"({"first": "A"})"), "must be a string"},
        {"name empty after trimming", body(R"("   ")"), "empty"},
        {"name too long", body(R"("abcdefghijklmnopq")"), "longer than 16"},
        {"control character in the name", body(R"("A\u0007b")"), "control"},
        {"newline in the name", body(R"("A\nb")"), "control"},
        {"C1 control in the name",
         body("\"A\xc2\x9b"
              "b\""),
         "control"},
        {"right-to-left override in the name",
         body("\"A\xe2\x80\xae"
              "b\""),
         "control"},
        {"zero-width space in the name",
         body("\"A\xe2\x80\x8b"
              "b\""),
         "control"},
        {"raw control byte",
         body("\"A\x01"
              "b\""),
         "not valid JSON"},
        {"not UTF-8",
         body("\"A\xff"
              "b\""),
         "not valid JSON"},
        {"escaped lone surrogate", body(R"("A\ud800")"), "not valid JSON"},
        {"SQL too long for a name", body(R"("Robert'); DROP TABLE players;--")"), "longer than 16"},
        {"short key", body(R"("Ana")", "0123"), "32 hex digits"},
        {"key not hex", body(R"("Ana")", std::string(31, 'a') + "g"), "32 hex digits"},
        {"recording not base64", body(R"("Ana")", kKey, "not base64!"), "base64"},
        {"recording with bits under the padding", body(R"("Ana")", kKey, "aGVsbG9="), "base64"},
        {"recording with a line break", body(R"("Ana")", kKey, "aGVs\\nbG8="), "base64"},
    };
    for (const auto& c : cases) {
        Submission s;
        std::string error;
        EXPECT_FALSE(readSubmission(c.body, s, error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": said " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        EXPECT_LT(error.size(), 120u) << c.what;
    }
}

TEST(SubmissionReader, RandomBytesAreRefusedWithOneLine) {
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        Submission s;
        std::string error;
        EXPECT_FALSE(readSubmission(bytes, s, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(BoardNames, AreTrimmedPrintableAndAtMostSixteenCharacters) {
    const struct {
        std::string given;
        const char* kept;  // nullptr: refused
    } cases[] = {
        {"Ana", "Ana"},
        {"  Ana Lu  ", "Ana Lu"},
        {"\xc2\xa0"
         "Ana\xe3\x80\x80",
         "Ana"},
        {"Zoë", "Zoë"},
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"},
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", nullptr},
        {"x'; DROP TABLE--", "x'; DROP TABLE--"},
        {"", nullptr},
        {"\t", nullptr},
        {"A\x7f", nullptr},
        {"A\xef\xbb\xbf", nullptr},
        {"\xc0\xaf", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto name = boardName(c.given, error);
        if (c.kept) {
            ASSERT_TRUE(name) << c.given << ": " << error;
            EXPECT_EQ(*name, c.kept);
        } else {
            EXPECT_FALSE(name) << c.given;
            EXPECT_FALSE(error.empty());
        }
    }
    EXPECT_EQ(foldedName("AnA Zoë"), foldedName("ana zoë"));
    EXPECT_NE(foldedName("Zoë"), foldedName("Zoe"));
}

TEST(Base64, RoundTripsEveryLengthAndRefusesOverTheLimit) {
    std::string bytes;
    for (int n = 0; n < 70; ++n) {
        const auto back = decodeBase64(encodeBase64(bytes), 1000);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, bytes);
        bytes.push_back(static_cast<char>(n * 37));
    }
    EXPECT_FALSE(decodeBase64(encodeBase64(std::string(100, 'x')), 99));
    EXPECT_TRUE(decodeBase64(encodeBase64(std::string(100, 'x')), 100));
    EXPECT_FALSE(decodeBase64("aGVsbG8", 100));
    EXPECT_FALSE(decodeBase64("aG=sbG8=", 100));
}

}  // namespace
}  // namespace board
