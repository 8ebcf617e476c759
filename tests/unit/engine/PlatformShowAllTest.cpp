/*
 * Checks the fitting of a fixed design area into a window and the conversion of points both ways.
 * Each row gives a window size and a pixel; the viewport computed from the size is compared first,
 * then used to map the pixel to a design point and back again.
 */
#include <gtest/gtest.h>

#include "engine/platform/ShowAll.h"

namespace engine {
namespace {

struct MappingCase {
    const char* name;
    Size window;
    float scale;
    Vec2 offset;
    Vec2 pixel;   // window pixel, origin top left
    Vec2 design;  // where it lands, origin bottom left
};

// For 960 x 800 the scale is 2 and the bars are (800 - 640) / 2 = 80 high. Pixel (0, 800) then
// gives y = 320 - (800 - 80) / 2 = -40, below the design area and not clamped.
TEST(ShowAll, WindowPixelsMapToDesignPoints) {
    const Size design{480, 320};
    const MappingCase cases[] = {
        {"exact fit, top left", {960, 640}, 2, {0, 0}, {0, 0}, {0, 320}},
        {"exact fit, bottom right", {960, 640}, 2, {0, 0}, {960, 640}, {480, 0}},
        {"exact fit, centre", {960, 640}, 2, {0, 0}, {480, 320}, {240, 160}},
        {"side bars, area corner", {1280, 640}, 2, {160, 0}, {160, 0}, {0, 320}},
        {"side bars, centre", {1280, 640}, 2, {160, 0}, {640, 320}, {240, 160}},
        {"side bars, on the left bar", {1280, 640}, 2, {160, 0}, {0, 320}, {-80, 160}},
        {"top and bottom bars, area corner", {960, 800}, 2, {0, 80}, {0, 80}, {0, 320}},
        {"top and bottom bars, bottom edge", {960, 800}, 2, {0, 80}, {480, 720}, {240, 0}},
        {"top and bottom bars, on the bottom bar", {960, 800}, 2, {0, 80}, {0, 800}, {0, -40}},
        {"design size", {480, 320}, 1, {0, 0}, {120, 80}, {120, 240}},
        {"odd size",
         {1000, 1000},
         1000.0f / 480,
         {0, 500 - 320 * 1000.0f / 960},
         {500, 500},
         {240, 160}},
        {"no window yet", {0, 0}, 1, {0, 0}, {10, 10}, {10, 310}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty window must give scale 1, not 0, as the mapping to design points divides by it.
        const ShowAllViewport vp = showAllViewport(design, c.window);
        EXPECT_FLOAT_EQ(vp.scale, c.scale);
        EXPECT_NEAR(vp.offset.x, c.offset.x, 1e-3);
        EXPECT_NEAR(vp.offset.y, c.offset.y, 1e-3);
        const Vec2 d = windowToDesign(vp, c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        const Vec2 back = designToWindow(vp, d);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

}  // namespace
}  // namespace engine
