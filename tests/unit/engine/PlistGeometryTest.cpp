/*
 * Checks the reading of points, sizes and rectangles written as text in braces. Each text is
 * either read whole or gives a zero value, with no partly filled result.
 */
#include "engine/resources/PlistGeometry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PlistGeometry, PointAndSizeTexts) {
    // Blanks around numbers and braces are allowed, but a missing brace, a wrong separator or
    // trailing text is not. 1e39 is a valid number that exceeds the range of float, so it counts
    // as bad.
    const struct {
        const char* text;
        Vec2 expected;
    } cases[] = {
        {"{1,2}", {1, 2}},
        {" { 1.5 , -2 } ", {1.5f, -2}},
        {"{\t64,\n32}", {64, 32}},
        {"{1e2,-3e-1}", {100, -0.3f}},
        {"", {}},
        {"{}", {}},
        {"{1,2", {}},
        {"1,2}", {}},
        {"{1;2}", {}},
        {"{a,b}", {}},
        {"{1,}", {}},
        {"{,2}", {}},
        {"{1,2,3}", {}},
        {"{1,2}x", {}},
        {"{1 2,3}", {}},
        {"{nan,1}", {}},
        {"{1,inf}", {}},
        {"{1e39,1}", {}},
        {"{{1,2},{3,4}}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pointFromString(c.text), c.expected);
        EXPECT_EQ(sizeFromString(c.text), Size(c.expected.x, c.expected.y));
    }
}

// Negative sizes are kept as written. One bad number, as in the nan row, empties the whole
// rectangle, including its good half.
TEST(PlistGeometry, RectTexts) {
    const struct {
        const char* text;
        Rect expected;
    } cases[] = {
        {"{{2,4},{120,60}}", {2, 4, 120, 60}},
        {" { {1, 2} , { 3 ,4 } } ", {1, 2, 3, 4}},
        {"{{-1.5,0},{0.25,-8}}", {-1.5f, 0, 0.25f, -8}},
        {"", {}},
        {"{{1,2},{3}}", {}},
        {"{{1,2},{3,4}", {}},
        {"{{1,2},{3,4}}}", {}},
        {"{{1,2}{3,4}}", {}},
        {"{1,2,3,4}", {}},
        {"{{1,2},{3,nan}}", {}},
        {"{{1,2},{3,4}} trailing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rectFromString(c.text), c.expected);
    }
}

}  // namespace
}  // namespace engine
