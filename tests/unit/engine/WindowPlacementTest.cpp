// Where a window opens: the saved or asked size and place against the
// displays and the window manager's frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/WindowPlacement.h"

using namespace engine;

namespace {

constexpr int C = kWindowCentred;
// A large display with a panel along its top, and a second one to its right.
const DisplayArea kLarge{{0, 0, 1920, 1080}, {0, 27, 1920, 1053}};
const DisplayArea kRight{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
// A laptop's display with a panel along its bottom.
const DisplayArea kLaptop{{0, 0, 1366, 768}, {0, 0, 1366, 740}};
const WindowFrame kNoFrame{};
const WindowFrame kTitleBar{2, 30, 2, 2};

TEST(WindowPlacementTest, AWindowOpensWhollyOnADisplayAndWhereItWasWhenThatFits) {
    struct Case {
        const char* what;
        ScreenRect wanted;
        std::vector<DisplayArea> displays;
        WindowFrame frame;
        ScreenRect placed;
    };
    const Case cases[] = {
        {"first launch: centred in the usable area",
         {C, C, 960, 640},
         {kLarge},
         kNoFrame,
         {480, 233, 960, 640}},
        {"first launch, framed: the frame is centred",
         {C, C, 960, 640},
         {kLarge},
         kTitleBar,
         {478, 217, 960, 640}},
        {"saved, and it fits: as it was",
         {100, 60, 1200, 800},
         {kLarge},
         kTitleBar,
         {100, 60, 1200, 800}},
        {"saved partly past the edge, but it fits: left there",
         {1500, 200, 960, 640},
         {kLarge},
         kTitleBar,
         {1500, 200, 960, 640}},
        {"saved on the second display",
         {2000, 100, 960, 640},
         {kLarge, kRight},
         kTitleBar,
         {2000, 100, 960, 640}},
        {"saved on a display unplugged since: centred",
         {2000, 100, 960, 640},
         {kLarge},
         kTitleBar,
         {478, 217, 960, 640}},
        {"title bar above every display: centred",
         {100, -100, 960, 640},
         {kLarge},
         kTitleBar,
         {478, 217, 960, 640}},
        {"saved on a larger monitor: 3:2 shrunk to the height, kept in the area",
         {50, 40, 1800, 1200},
         {kLaptop},
         kTitleBar,
         {50, 0, 1062, 708}},
        {"saved fullscreen-sized without a window manager",
         {0, 0, 1920, 1280},
         {kLaptop},
         kNoFrame,
         {0, 0, 1110, 740}},
        {"asked too large: shrunk and centred",
         {C, C, 3000, 2000},
         {kLaptop},
         kNoFrame,
         {128, 0, 1110, 740}},
        {"too wide a shape keeps its proportions",
         {C, C, 1800, 600},
         {kLaptop},
         kTitleBar,
         {0, 127, 1362, 454}},
        {"shrunk on the second display stays there",
         {2500, 10, 1800, 1200},
         {kLarge, kRight},
         kTitleBar,
         {1920, 10, 1276, 850}},
        {"no display known: as asked", {C, C, 960, 640}, {}, kTitleBar, {C, C, 960, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect placed = placeWindow(c.wanted, c.displays, c.frame);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
        EXPECT_EQ(placed.width, c.placed.width);
        EXPECT_EQ(placed.height, c.placed.height);
        // Whatever was asked, the framed window fits the area of a display.
        bool fits = c.displays.empty();
        for (const DisplayArea& d : c.displays) {
            fits = fits || (placed.width + c.frame.left + c.frame.right <= d.usable.width &&
                            placed.height + c.frame.top + c.frame.bottom <= d.usable.height);
        }
        EXPECT_TRUE(fits);
    }
}

}  // namespace

TEST(WindowPlacementTest, TheSizesOfferedFitTheLargestDisplay) {
    struct Case {
        const char* what;
        std::vector<DisplayArea> displays;
        WindowFrame frame;
        std::vector<PixelSize> sizes;
    };
    const PixelSize x1{480, 320}, x15{720, 480}, x2{960, 640}, x25{1200, 800}, x3{1440, 960};
    const Case cases[] = {
        {"a large display, panel and frame taken off: up to 3x",
         {kLarge},
         kTitleBar,
         {x1, x15, x2, x25, x3}},
        {"a laptop: 1200 x 800 would not fit", {kLaptop}, kNoFrame, {x1, x15, x2}},
        {"the largest of two displays counts", {kLaptop, kLarge}, kNoFrame, {x1, x15, x2, x25, x3}},
        {"a display smaller than the design size still offers it",
         {{{0, 0, 400, 300}, {0, 0, 400, 300}}},
         kNoFrame,
         {x1}},
        {"no display known: up to twice the design size", {}, kNoFrame, {x1, x15, x2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowSizeChoices(x1, c.displays, c.frame), c.sizes) << c.what;
}
