/*
 * Pins down how a Value reads as another kind, how it is looked up and how it compares. The rule
 * running through the tests is that a read never fails: an unsuitable value gives a default, an
 * integer out of range stops at the limit, and a missing entry gives a null that can itself be
 * looked up.
 */
#include "engine/resources/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

// One value and what each reading of it must give. The readings are independent: "TRUE" is 0 as a
// number but true as a bool, and 1e300 is 0 as a float yet INT_MAX as an int.
struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

TEST(Value, ConvertsBetweenKindsWithSafeDefaults) {
    const ConversionCase cases[] = {
        {"null", Value(), 0, 0, false, ""},
        {"true", Value(true), 1, 1, true, "true"},
        {"false", Value(false), 0, 0, false, "false"},
        {"integer", Value(12), 12, 12, true, "12"},
        {"negative integer", Value(-3), -3, -3, true, "-3"},
        {"int64 beyond int", Value(std::int64_t{9000000000}), INT_MAX, 9e9f, true, "9000000000"},
        {"real", Value(2.9), 2, 2.9f, true, "2.9"},
        {"negative real truncates", Value(-2.9), -2, -2.9f, true, "-2.9"},
        {"zero real", Value(0.0), 0, 0, false, "0"},
        {"real beyond float", Value(1e300), INT_MAX, 0, true, "1e+300"},
        {"non-finite real", Value(std::nan("")), 0, 0, false, "nan"},
        {"integer text", Value("12"), 12, 12, true, "12"},
        {"spaced text", Value(" -7 "), -7, -7, true, " -7 "},
        {"real text", Value("2.5"), 2, 2.5f, true, "2.5"},
        {"zero text", Value("0"), 0, 0, false, "0"},
        {"word", Value("abc"), 0, 0, false, "abc"},
        {"empty text", Value(""), 0, 0, false, ""},
        {"nan text", Value("nan"), 0, 0, false, "nan"},
        {"inf text", Value("inf"), 0, 0, false, "inf"},
        {"overflowing text", Value("1e400"), 0, 0, false, "1e400"},
        {"true text", Value("TRUE"), 0, 0, true, "TRUE"},
        {"yes text", Value("yes"), 0, 0, true, "yes"},
        {"array", Value(ValueArray{Value(1)}), 0, 0, false, ""},
        {"dict", Value(ValueDict{{"a", Value(1)}}), 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        // Has no column in the table because it must hold for every row, the NaN and "1e400"
        // included.
        EXPECT_TRUE(std::isfinite(c.value.asDouble()));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, Int64SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Value(1e30).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(-1e30).asInt64(), INT64_MIN);
    // Text is clamped as numbers are, here to the narrower range of int.
    EXPECT_EQ(Value("-1e30").asInt(), INT_MIN);
    // The limit itself, which a double cannot hold: it would round up to 2^63, one past the range.
    EXPECT_EQ(Value("9223372036854775807").asInt64(), INT64_MAX);
}

TEST(Value, LookupsIntoMissingOrWrongTypedValuesGiveNull) {
    const Value v(ValueDict{
        {"frames", Value(ValueDict{{"a.png", Value(ValueDict{{"rotated", Value(true)}})}})},
        {"list", Value(ValueArray{Value("x"), Value(2)})},
        {"name", Value("n")},
    });
    EXPECT_TRUE(v["frames"]["a.png"]["rotated"].asBool());
    EXPECT_EQ(v["list"][1].asInt(), 2);
    // Each step looks into the null the step before returned, by key or by index, so callers can
    // chain without checks.
    EXPECT_TRUE(v["missing"]["deeper"][3].isNull());
    EXPECT_TRUE(v["name"]["key"].isNull());
    // The list has two entries, so index 2 is the first one past the end.
    EXPECT_TRUE(v["list"][2].isNull());
    EXPECT_TRUE(v[0].isNull());
    EXPECT_TRUE(v["name"].asArray().empty());
    EXPECT_TRUE(v["list"].asDict().empty());
    EXPECT_TRUE(v.has("list"));
    EXPECT_FALSE(v.has("nope"));
    // "x" is an element of the list, not a key; has() asks about keys.
    EXPECT_FALSE(v["list"].has("x"));
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v["list"].size(), 2u);
    // Text has no entries, so its size is 0 and not its length.
    EXPECT_EQ(v["name"].size(), 0u);
    // Compares addresses: a miss returns the one shared null, not a fresh value.
    EXPECT_EQ(&v["missing"], &Value::null());
}

TEST(Value, EqualityComparesKindAndContent) {
    EXPECT_EQ(Value(ValueArray{Value(1), Value("a")}), Value(ValueArray{Value(1), Value("a")}));
    // Equal as numbers, but an integer and a real are different kinds.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(ValueDict{{"a", Value(1)}}), Value(ValueDict{{"a", Value(2)}}));
}

}  // namespace
}  // namespace engine
