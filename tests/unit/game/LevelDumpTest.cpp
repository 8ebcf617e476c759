// --dump-level: the game's level file described as JSON.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <variant>

#include "app/LaunchOptions.h"
#include "level/LevelDump.h"
#include "level/SVGParser.h"
#include "unit/engine/TempDir.h"

namespace {

// Just enough JSON to read the dump back: a parse failure fails the test.
struct Json {
    // The null type comes first, so a default-constructed Json is null. Asking for a type that is
    // not held throws std::bad_variant_access, which fails the test.
    std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>,
                 std::map<std::string, Json>>
        v;
    // A missing key gives a shared null value instead of being inserted, so isNull cannot tell an
    // absent key from an explicit null. The static object keeps the returned reference valid after
    // the call.
    const Json& operator[](const std::string& key) const {
        static const Json none;
        const auto& m = std::get<std::map<std::string, Json>>(v);
        const auto it = m.find(key);
        return it == m.end() ? none : it->second;
    }
    // An index past the end throws through at() instead of reading outside the array.
    const Json& operator[](std::size_t i) const { return std::get<std::vector<Json>>(v).at(i); }
    std::size_t size() const { return std::get<std::vector<Json>>(v).size(); }
    double num() const { return std::get<double>(v); }
    const std::string& str() const { return std::get<std::string>(v); }
    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v); }
};

class JsonReader {
  public:
    // Keeps only a reference, so the text must outlive the reader.
    explicit JsonReader(const std::string& t) : t_(t) {}
    // Succeeds only if one value, with optional space after it, uses up the whole text; anything
    // left over counts as a failure.
    bool read(Json& out) {
        if (!value(out))
            return false;
        space();
        return i_ == t_.size();
    }

  private:
    void space() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_])))
            ++i_;
    }
    // Moves on only when the whole word matches, so a failed try leaves the position for the next
    // one. What follows the word is left to the caller to check.
    bool literal(const char* word) {
        const std::string w(word);
        if (t_.compare(i_, w.size(), w) != 0)
            return false;
        i_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        if (t_[i_] != '"')
            return false;
        for (++i_; i_ < t_.size() && t_[i_] != '"'; ++i_) {
            if (t_[i_] == '\\' && ++i_ >= t_.size())
                return false;
            out += t_[i_];
        }
        // Steps over the closing quote; the result is false if the text ended before one was
        // found.
        return i_++ < t_.size();
    }
    // Chooses by the first character, then tries the three literals, and takes whatever is left as
    // a number.
    bool value(Json& out) {
        space();
        if (i_ >= t_.size())
            return false;
        const char c = t_[i_];
        if (c == '{')
            return object(out);
        if (c == '[')
            return array(out);
        if (c == '"') {
            std::string s;
            // Puts an empty string into the variant first, so that string() can append to it in
            // place.
            out.v = s;
            return string(std::get<std::string>(out.v));
        }
        if (literal("null"))
            return out.v = nullptr, true;
        if (literal("true"))
            return out.v = true, true;
        if (literal("false"))
            return out.v = false, true;
        char* end = nullptr;
        const double d = std::strtod(t_.c_str() + i_, &end);
        // Fails if strtod consumed nothing, and also refuses the nan and inf spellings that strtod
        // accepts but JSON does not.
        if (end == t_.c_str() + i_ || !std::isfinite(d))
            return false;
        i_ = static_cast<std::size_t>(end - t_.c_str());
        out.v = d;
        return true;
    }
    bool array(Json& out) {
        std::vector<Json> items;
        ++i_;
        space();
        // The empty array is handled before the loop, which demands a value after each comma. So
        // [] is accepted, while [1,] fails on the closing bracket.
        if (i_ < t_.size() && t_[i_] == ']')
            return ++i_, out.v = items, true;
        for (;;) {
            // The element is parsed in place. The reference stays valid because nothing is added
            // to items until the element is complete.
            if (!value(items.emplace_back()))
                return false;
            space();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == ']')
                return ++i_, out.v = std::move(items), true;
            return false;
        }
    }
    bool object(Json& out) {
        std::map<std::string, Json> m;
        ++i_;
        space();
        if (i_ < t_.size() && t_[i_] == '}')
            return ++i_, out.v = m, true;
        for (;;) {
            space();
            std::string key;
            if (i_ >= t_.size() || !string(key))
                return false;
            space();
            // The colon is stepped over before the value is parsed straight into its map entry. If
            // a key occurs twice, the later value replaces the earlier one.
            if (i_ >= t_.size() || t_[i_++] != ':' || !value(m[key]))
                return false;
            space();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == '}')
                return ++i_, out.v = std::move(m), true;
            return false;
        }
    }
    const std::string& t_;
    std::size_t i_ = 0;
};

// A failure here is recorded but does not stop the test. The result is then null, and the caller's
// first lookup in it throws.
Json dump(const std::string& path) {
    std::string error;
    const auto json = dumpLevelJson(path, error);
    EXPECT_TRUE(json.has_value()) << error;
    Json out;
    EXPECT_TRUE(json && JsonReader(*json).read(out)) << (json ? *json : error);
    return out;
}

TEST(LevelDump, TheGamesLevelYieldsItsDrawnBodies) {
    const Json level = dump(VELKARO_SOURCE_DIR "/assets/hd/Velkaro1.svg");
    EXPECT_EQ(level["height"].num(), 320);
    const Json& bodies = level["bodies"];
    // The guide layer draws nothing physical; the physics layer holds six bodies, in document
    // order.
    ASSERT_EQ(bodies.size(), 6u);
    const char* data[] = {"object=Ground", "object=rectangle", "object=Ground",
                          "object=circle", "object=Fruit",     "object=Fruit"};
    const char* shapes[] = {"polygon", "edge", "polygon", "circle", "circle", "circle"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(bodies[i]["game_data"].str(), data[i]) << i;
        EXPECT_EQ(bodies[i]["type"].str(), "static") << i;
        EXPECT_EQ(bodies[i]["fixtures"][0]["shape"].str(), shapes[i]) << i;
        EXPECT_EQ(bodies[i]["fixtures"][0]["friction"].num(), 1.0) << i;
    }
    // The ledge: x 820…1040, y 94…114 in a document 320 high.
    const Json& ledge = bodies[2];
    // Points become metres at 40 to 1, and y is flipped against the height of 320: x = 820/40 =
    // 20.5 and y = (320 - 94)/40 = 5.65. The body sits at the ledge's top left corner.
    EXPECT_NEAR(ledge["position"][0].num(), 20.5, 1e-5);
    EXPECT_NEAR(ledge["position"][1].num(), 5.65, 1e-5);
    // Only the extent is compared, so the test does not depend on which corner comes first.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    const Json& vs = ledge["fixtures"][0]["vertices"];
    ASSERT_EQ(vs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        minX = std::min(minX, vs[i][0].num());
        maxX = std::max(maxX, vs[i][0].num());
        minY = std::min(minY, vs[i][1].num());
        maxY = std::max(maxY, vs[i][1].num());
    }
    // The vertices are given in world metres and not relative to the body: x runs from 20.5 to
    // 1040/40 = 26, and y from (320 - 114)/40 = 5.15 to 5.65.
    EXPECT_NEAR(minX, 20.5, 1e-5);
    EXPECT_NEAR(maxX, 26.0, 1e-5);
    EXPECT_NEAR(minY, 5.15, 1e-5);
    EXPECT_NEAR(maxY, 5.65, 1e-5);
    // The post: four edges around its body at (-0.5, 5.15).
    EXPECT_EQ(bodies[1]["fixtures"].size(), 4u);
    EXPECT_NEAR(bodies[1]["position"][1].num(), 5.15, 1e-5);
    // The ball and the pickups: circles on their centres; pickups are sensors.
    EXPECT_NEAR(bodies[3]["fixtures"][0]["radius"].num(), 0.48, 1e-6);
    EXPECT_NEAR(bodies[3]["fixtures"][0]["center"][0].num(), 11.75, 1e-5);
    EXPECT_NEAR(bodies[3]["fixtures"][0]["center"][1].num(), 2.65, 1e-5);
    EXPECT_EQ(std::get<bool>(bodies[3]["fixtures"][0]["sensor"].v), false);
    EXPECT_EQ(std::get<bool>(bodies[4]["fixtures"][0]["sensor"].v), true);
    EXPECT_NEAR(bodies[5]["position"][0].num(), 23.25, 1e-5);
}

TEST(LevelDump, BodiesWithoutGameDataShowNullAndTextIsEscaped) {
    const Json level = dump(VELKARO_FIXTURES_DIR "/level/dump_escapes.svg");
    const Json& bodies = level["bodies"];
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_TRUE(bodies[0]["game_data"].isNull());
    // Covers both characters that need escaping: the text is object="Odd"\name, with real quotes
    // and one real backslash.
    EXPECT_EQ(bodies[1]["game_data"].str(), "object=\"Odd\"\\name");
    EXPECT_EQ(bodies[1]["type"].str(), "dynamic");
    EXPECT_EQ(bodies[1]["fixtures"][0]["density"].num(), 1);
}

struct UnreadableCase {
    const char* name;
    std::string path;
    const char* reason;
};

TEST(LevelDump, UnreadableFilesAreAnErrorThatSaysWhy) {
    // The empty file is written first, and the comma operator then hands its path to resize_file,
    // which stretches it to the limit plus one byte.
    engine::test::TempDir dir;
    // One byte over the limit, sparse: the size alone must refuse it.
    std::filesystem::resize_file((dir.write("huge.svg", ""), dir.file("huge.svg")),
                                 SVGParser::kMaxFileSize + 1);
    const UnreadableCase cases[] = {
        {"missing", "/no/such/level.svg", "no such file"},
        {"malformed", VELKARO_FIXTURES_DIR "/level/malformed.svg", "is not well-formed XML"},
        {"too large", dir.file("huge.svg"), "file too large"},
    };
    for (const UnreadableCase& c : cases) {
        std::string error;
        EXPECT_FALSE(dumpLevelJson(c.path, error).has_value()) << c.name;
        // Each message has to name the file as well as the reason.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // The std::string makes this a comparison of text and not of pointers. Only the malformed
        // file may be blamed on XML; a missing or oversized one must not be.
        if (c.name != std::string("malformed")) {
            EXPECT_EQ(error.find("XML"), std::string::npos) << c.name << ": " << error;
        }
        // The message has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(LevelDump, PathsThatLostShortEdgesSayHowMany) {
    engine::test::TempDir dir;
    dir.write(
        "short.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" height="480"><g inkscape:label="physics">)"
        R"(<path d="M 0,0 L 10,0 L 10.05,0 L 10.1,0 L 20,0"/><path d="M 0,0 L 10,0"/>)"
        R"(<path d="M 0,0 L 0.3,0 L 0.6,0 L 0.9,0 L 40,0"/></g></svg>)");
    const Json bodies = dump(dir.file("short.svg"))["bodies"];
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0]["merged_short_edges"].num(), 2);
    EXPECT_TRUE(bodies[0]["simplified_short_edges"].isNull());
    EXPECT_EQ(bodies[0]["fixtures"].size(), 2u);
    EXPECT_TRUE(bodies[1]["merged_short_edges"].isNull());
    EXPECT_TRUE(bodies[1]["simplified_short_edges"].isNull());
    EXPECT_TRUE(bodies[2]["merged_short_edges"].isNull());
    EXPECT_EQ(bodies[2]["simplified_short_edges"].num(), 2);
    EXPECT_EQ(bodies[2]["fixtures"].size(), 2u);
}

TEST(LevelDump, TheCommandLineNamesTheFile) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parseLaunchOptions({"--dump-level", "Velkaro1.svg"}, options, error)) << error;
    EXPECT_EQ(options.dumpLevel, "Velkaro1.svg");
    // The option needs a value, so parsing fails when no file name follows it.
    EXPECT_FALSE(parseLaunchOptions({"--dump-level"}, options, error));
    EXPECT_NE(std::string(launchUsage()).find("--dump-level FILE.svg"), std::string::npos);
}

}  // namespace
