#pragma once

// Strict number parsing for text from data files. Independent of the C locale,
// and never yields a non-finite value, so garbage in a file cannot turn into
// NaN or infinity further down (Box2D aborts on those).

#include <cstdint>
#include <string_view>

namespace engine {

/// Text without leading and trailing spaces, tabs and line breaks.
std::string_view trimSpaces(std::string_view text);

/// Parses a whole decimal integer (surrounding spaces and one leading '+' or '-'
/// allowed). False, leaving out untouched, for anything else or out of range.
bool parseInt64(std::string_view text, std::int64_t& out);

/// Parses a whole decimal real ("1", "-2.5", "3e4"; surrounding spaces and a
/// leading sign allowed). False for anything else, out of range, "nan" or "inf".
bool parseDouble(std::string_view text, double& out);

/// As parseDouble, and the result must also be a finite float.
bool parseFloat(std::string_view text, float& out);

}  // namespace engine
