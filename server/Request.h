#pragma once

// The board's request reader: the body of a submission, the player's name and
// key, and the recording in base64. Every request is outside input: reading
// refuses what is off with one line and never trusts a figure it carries.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "online/BoardWire.h"

namespace board {

/// What a submission carries that the board uses; any other field, figures
/// included, is read past and ignored.
struct Submission {
    /// Trimmed, 1 to kMaxNameLength printable characters.
    std::string name;
    /// 32 hex digits in lower case.
    std::string key;
    /// The .vrun file's bytes.
    std::string recording;
};

/// Characters (code points) in a name: the game's own bound.
inline constexpr std::size_t kMaxNameLength = online::kMaxNameLength;
/// Hex digits in a key: 128 random bits.
inline constexpr std::size_t kKeyDigits = 32;
/// Objects and arrays inside each other: the body is one flat object, so a
/// few levels are room enough for any client's extra fields.
inline constexpr int kMaxJsonDepth = 8;

/// Reads a POST /api/v1/runs body into out; false with a one-line reason in
/// error when it is not a JSON object with a valid name, key and recording.
bool readSubmission(std::string_view body, Submission& out, std::string& error);

/// The name trimmed of spaces at both ends, or nothing (with the reason) when
/// it is empty, longer than kMaxNameLength characters, not UTF-8, or holds a
/// control or invisible character.
std::optional<std::string> boardName(std::string_view name, std::string& error);
/// The name as names are told apart: ASCII letters in lower case, so "Ana" and
/// "ana" are one name.
std::string foldedName(std::string_view name);

/// The key in lower case, or nothing when it is not kKeyDigits hex digits.
std::optional<std::string> playerKey(std::string_view key);

/// Strict base64 (RFC 4648, with padding, no line breaks); nothing when the
/// text is not that or decodes to more than maxBytes.
std::optional<std::string> decodeBase64(std::string_view text, std::size_t maxBytes);
std::string encodeBase64(std::string_view bytes);

}  // namespace board
