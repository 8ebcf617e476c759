#include "engine/platform/WindowPlacement.h"

#include <algorithm>

#include "engine/platform/Backend.h"

namespace engine {

namespace {

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

const DisplayArea* displayUnder(const ScreenRect& wanted, const std::vector<DisplayArea>& displays,
                                const WindowFrame& frame) {
    if (wanted.x == kWindowCentred || wanted.y == kWindowCentred)
        return nullptr;
    const ScreenRect grip{wanted.x, wanted.y, wanted.width + frame.left + frame.right,
                          std::max(frame.top, kGripHeight)};
    for (const DisplayArea& display : displays) {
        if (overlaps(grip, display.usable))
            return &display;
    }
    return nullptr;
}

// at, moved just far enough for size to lie inside the room from start.
int within(int at, int start, int room, int size) {
    return std::max(start, std::min(at, start + room - size));
}

}  // namespace

ScreenRect placeWindow(const ScreenRect& wanted, const std::vector<DisplayArea>& displays,
                       const WindowFrame& frame) {
    if (displays.empty())
        return wanted;
    const DisplayArea* under = displayUnder(wanted, displays, frame);
    const ScreenRect& area = (under ? *under : displays.front()).usable;
    const int roomWidth = std::max(1, area.width - frame.left - frame.right);
    const int roomHeight = std::max(1, area.height - frame.top - frame.bottom);
    ScreenRect placed = wanted;
    const bool shrunk = wanted.width > roomWidth || wanted.height > roomHeight;
    if (shrunk) {
        const double scale = std::min(static_cast<double>(roomWidth) / wanted.width,
                                      static_cast<double>(roomHeight) / wanted.height);
        placed.width = std::max(1, static_cast<int>(wanted.width * scale));
        placed.height = std::max(1, static_cast<int>(wanted.height * scale));
    }
    const int outerWidth = placed.width + frame.left + frame.right;
    const int outerHeight = placed.height + frame.top + frame.bottom;
    if (!under) {
        placed.x = area.x + (area.width - outerWidth) / 2;
        placed.y = area.y + (area.height - outerHeight) / 2;
    } else if (shrunk) {
        placed.x = within(placed.x, area.x, area.width, outerWidth);
        placed.y = within(placed.y, area.y, area.height, outerHeight);
    }
    return placed;
}

std::vector<PixelSize> windowSizeChoices(PixelSize design, const std::vector<DisplayArea>& displays,
                                         const WindowFrame& frame) {
    // In halves of the design size: 1x, 1.5x ... 4x.
    constexpr int kSmallest = 2, kLargest = 8;
    int roomWidth = 2 * design.width, roomHeight = 2 * design.height;
    if (!displays.empty()) {
        const auto area = [](const DisplayArea& d) {
            return static_cast<long>(d.usable.width) * d.usable.height;
        };
        const ScreenRect& usable =
            std::max_element(displays.begin(), displays.end(), [&](const auto& a, const auto& b) {
                return area(a) < area(b);
            })->usable;
        roomWidth = usable.width - frame.left - frame.right;
        roomHeight = usable.height - frame.top - frame.bottom;
    }
    std::vector<PixelSize> sizes;
    for (int halves = kSmallest; halves <= kLargest; ++halves) {
        const PixelSize size{design.width * halves / 2, design.height * halves / 2};
        if (halves == kSmallest || (size.width <= roomWidth && size.height <= roomHeight))
            sizes.push_back(size);
    }
    return sizes;
}

}  // namespace engine
