#pragma once

// Where a desktop window opens, and how large: from the place and size asked
// for (the last window's, or the command line's), the displays and the window
// manager's frame around the window. Places are the frame's top-left, the
// point a window manager puts where it is asked to, so a window saved and
// opened again stands where it stood instead of creeping down by its title
// bar at every start. A pure decision: it is tested without a display.

#include <vector>

namespace engine {

/// A rectangle in screen pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

/// A display: all of it, and the part windows may use (without panels and docks).
struct DisplayArea {
    ScreenRect bounds;
    ScreenRect usable;
};

/// The window manager's decorations around the drawing area, in pixels; all
/// 0 without a window manager.
struct WindowFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// How much of the frame's top must lie on a display for the window to be
/// grabbed and moved: the title bar, or this much of the window without one.
inline constexpr int kGripHeight = 32;

/// The window to open: x and y place the frame's top-left (kWindowCentred
/// for either: centred), width and height are the drawing area's. The
/// rules, on the first display under the frame's top, or centred on the
/// first display when the place lies on none:
/// - a size whose frame does not fit the display's usable area is scaled
///   down, keeping its proportions (a 3:2 window stays 3:2), and then moved
///   into that area;
/// - a centred window is centred, frame and all, in the usable area;
/// - with no display known, the wish is returned as it is.
ScreenRect placeWindow(const ScreenRect& wanted, const std::vector<DisplayArea>& displays,
                       const WindowFrame& frame);

/// A size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// The window sizes a player is offered: the design size times 1, 1.5, 2,
/// 2.5 ... 4 whose frame fits the usable area of the largest display, smallest
/// first. The design size itself is always offered; with no display known,
/// the sizes up to twice the design size are.
std::vector<PixelSize> windowSizeChoices(PixelSize design, const std::vector<DisplayArea>& displays,
                                         const WindowFrame& frame);

}  // namespace engine
