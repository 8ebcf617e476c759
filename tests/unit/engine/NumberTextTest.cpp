/*
 * Runs tables of texts through parseDouble, parseFloat and parseInt64. Each parser returns whether
 * the whole text, apart from surrounding white space, is one number in range, and writes the
 * result through its second argument. The double and integer tables also check that a refused text
 * leaves that argument alone.
 */
#include "engine/resources/NumberText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NumberCase {
    const char* text;
    bool ok;
    double value;
};

TEST(NumberText, ParseDoubleAcceptsWholeFiniteNumbersOnly) {
    const NumberCase cases[] = {
        {"1", true, 1},    {"-2.5", true, -2.5},    {" +3e2 \n", true, 300}, {".5", true, 0.5},
        {"", false, 0},    {"   ", false, 0},       {"1.5x", false, 0},      {"x1", false, 0},
        {"1 2", false, 0}, {"+-1", false, 0},       {"++1", false, 0},       {"nan", false, 0},
        {"inf", false, 0}, {"-infinity", false, 0}, {"1e400", false, 0},     {"0x10", false, 0},
        {"1,5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so finding it afterwards proves that a failed parse wrote nothing.
        double out = -99;
        EXPECT_EQ(parseDouble(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -99);
    }
}

TEST(NumberText, ParseFloatRejectsValuesBeyondTheFloatRange) {
    float out = -1;
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not, although both fit
    // a double.
    EXPECT_TRUE(parseFloat("3.4e38", out));
    EXPECT_FALSE(parseFloat("3.5e38", out));
    EXPECT_FALSE(parseFloat("-1e39", out));
}

TEST(NumberText, ParseInt64AcceptsWholeIntegersInRange) {
    // The range rows sit on the edges: 9223372036854775807 is the largest value and one more is
    // refused, not wrapped or clamped.
    const struct {
        const char* text;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {"0", true, 0},
        {" -17 ", true, -17},
        {"+5", true, 5},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"1.0", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"+-3", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t out = -99;
        EXPECT_EQ(parseInt64(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -99);
    }
}

}  // namespace
}  // namespace engine
