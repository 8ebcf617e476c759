#pragma once

// Show-all mapping between the design area (points, origin bottom left) and a
// window (pixels, origin top left): one uniform scale that fits the whole
// design area, centred, with bars filling the rest.

#include <algorithm>

#include "engine/base/Geometry.h"

namespace engine {

struct ShowAllViewport {
    float scale = 1;  // pixels per design point
    Vec2 offset;      // pixels from the window's top-left corner to the design area's
    Size design;      // design area in points
};

/// The viewport for a window of the given pixel size; a degenerate window or
/// design size gives scale 1 and no offset.
inline ShowAllViewport showAllViewport(Size design, Size windowPixels) {
    if (design.width <= 0 || design.height <= 0 || windowPixels.width <= 0 ||
        windowPixels.height <= 0) {
        return {1, {}, design};
    }
    const float scale =
        std::min(windowPixels.width / design.width, windowPixels.height / design.height);
    return {scale,
            {(windowPixels.width - design.width * scale) / 2,
             (windowPixels.height - design.height * scale) / 2},
            design};
}

/// Design point to window pixel (y flipped).
inline Vec2 designToWindow(const ShowAllViewport& vp, Vec2 point) {
    return {vp.offset.x + point.x * vp.scale,
            vp.offset.y + (vp.design.height - point.y) * vp.scale};
}

/// Window pixel to design point (y flipped); points on the bars map outside
/// the design area.
inline Vec2 windowToDesign(const ShowAllViewport& vp, Vec2 pixel) {
    return {(pixel.x - vp.offset.x) / vp.scale,
            vp.design.height - (pixel.y - vp.offset.y) / vp.scale};
}

}  // namespace engine
