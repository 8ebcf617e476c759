/*
 * Pins the exact output of jsonQuoted: quotes, backslashes and control characters are escaped,
 * while UTF-8 bytes pass unchanged.
 */
#include <gtest/gtest.h>

#include "engine/base/JsonText.h"

using engine::jsonQuoted;

TEST(JsonTextTest, QuotesAndEscapesWhatJsonRequires) {
    EXPECT_EQ(jsonQuoted(""), "\"\"");
    EXPECT_EQ(jsonQuoted("say \"hi\" \\ bye"), "\"say \\\"hi\\\" \\\\ bye\"");
    EXPECT_EQ(jsonQuoted("a\nb\tc\x01"), "\"a\\u000ab\\u0009c\\u0001\"");
    EXPECT_EQ(jsonQuoted("Ca\xc3\xa7\x61"), "\"Ca\xc3\xa7\x61\"");
}
