#pragma once

// A player's key as the board keeps it: its SHA-256, never the key itself. The
// key is 128 random bits, so a fast hash is enough; a slow password hash would
// only cost processor time under load.

#include <string>
#include <string_view>

namespace board {

/// SHA-256 of text, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view text);

}  // namespace board
