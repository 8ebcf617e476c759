#pragma once

// How the level reader reads numbers out of attribute texts.

#include <string>
#include <string_view>

/// The leading number of text as the C library's strtod reads it (leading
/// spaces skipped, the rest ignored, 0 when there is none), stored as a float:
/// beyond the float range it becomes ±infinity, which the shape checks refuse.
float readDouble(const std::string& text);

/// The number at the start of text as stream extraction reads it: leading
/// whitespace, an optional sign, digits with an optional fraction and
/// exponent; 0 when there is none. Out-of-range values become ±infinity.
float readStreamFloat(std::string_view text);

/// strtol of text as a flag: true when the leading integer is not 0.
bool readFlag(const std::string& text);
