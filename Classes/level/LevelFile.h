#pragma once

// The level file runs are played on: the game's own, or a designer's file
// given on the command line. The game layer reads it; the recorder and the
// best runs name it.

#include <string>
#include <string_view>

/// The game's own level.
inline constexpr const char* kOwnLevelFile = "Velkaro1.svg";

const std::string& levelFileName();
void setLevelFileName(std::string path);

/// The digest of a level file's bytes (16 hex digits), which names its best
/// runs and ties a recording to the level it was driven on.
std::string levelDigestOf(std::string_view bytes);
