#pragma once

// The level file runs are played on: the game's own, or a designer's file
// given on the command line. The game layer reads it; the recorder and the
// best runs name it.

#include <string>

/// The game's own level.
inline constexpr const char* kOwnLevelFile = "Velkaro1.svg";

const std::string& levelFileName();
void setLevelFileName(std::string path);
