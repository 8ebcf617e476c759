#pragma once

// XML property lists: <plist> around one value made of <dict> (alternating
// <key> and value), <array>, <string>, <integer>, <real>, <true/>, <false/>,
// <date> and <data>. Dates and data are kept as strings: a date as its text
// without surrounding spaces, data as its base64 text without any spaces or
// line breaks.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/AtomicFile.h"
#include "engine/resources/Value.h"

namespace engine {

/// Deepest nesting of elements (<plist> counts as one) that is read or written,
/// so a hostile file cannot exhaust the stack of whoever walks the value.
constexpr std::size_t kMaxPlistDepth = 256;

/// Parses a property list. Malformed XML, a root that is not <plist>, an
/// unknown element, a misplaced <key>, text between elements of a container, or
/// nesting deeper than kMaxPlistDepth give the null value and one log line
/// naming origin. An <integer> or <real> whose text is not a finite number is
/// read as 0 (one log line per document, however many there are).
Value parsePlist(const char* data, std::size_t size, std::string_view origin = "plist text");

/// parsePlist of the file at fullPath (opened as given); null with one log line
/// when it cannot be read.
Value readPlistFile(const std::string& fullPath);

/// True when text can be stored in a plist and read back unchanged: valid
/// UTF-8 of characters that XML allows (no control characters but tab, line
/// feed and carriage return).
bool isPlistText(std::string_view text);

/// The XML text of value into out. False (out then unspecified) when value
/// holds what a plist cannot carry: a null, a non-finite real, a string or key
/// that fails isPlistText, or nesting deeper than kMaxPlistDepth. What this
/// writes, parsePlist reads back equal.
bool plistToXml(const Value& value, std::string& out);

/// Stores value at fullPath with writeFileAtomically (AtomicFile.h), under
/// access. False when the value cannot be stored (see plistToXml) or the write
/// fails, with the reason in *error, or logged when error is null.
bool writePlistFile(const Value& value, const std::string& fullPath, std::string* error = nullptr,
                    FileAccess access = FileAccess::AsBefore);

}  // namespace engine
