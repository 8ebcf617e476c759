#pragma once

// Point, size and rectangle texts as atlases and shape files write them:
// "{x,y}", "{w,h}" and "{{x,y},{w,h}}". Spaces are allowed anywhere between the
// parts; text that does not have this exact form (or holds a number that is not
// a finite float) gives the zero value as a whole, never a half-read one.

#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

/// "{x,y}" as a point; (0, 0) when malformed.
Vec2 pointFromString(std::string_view text);

/// "{w,h}" as a size; 0 × 0 when malformed.
Size sizeFromString(std::string_view text);

/// "{{x,y},{w,h}}" as a rectangle; all zero when malformed.
Rect rectFromString(std::string_view text);

}  // namespace engine
