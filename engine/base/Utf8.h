#pragma once

// UTF-8 text typed or received from outside: its code points, and which of
// them show as a character (a name one player types and others read).

#include <cstddef>
#include <string_view>
#include <utility>

namespace engine {

/// The code point at text[i] and its length in bytes; length 0 when the bytes
/// there are not well-formed UTF-8 (overlong forms and surrogates included).
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t i);

/// False for controls (C0, DEL, C1) and for the characters that show nothing
/// or reorder the text around them, with which one text can pass for another.
bool isShownCharacter(char32_t cp);

/// Code points in text, which is well-formed UTF-8.
std::size_t codePointCount(std::string_view text);

}  // namespace engine
