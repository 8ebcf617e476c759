/*
 * Turns trimmed text into numbers, accepting it only when std::from_chars consumes every
 * character. parseFloat goes through parseDouble and so inherits its rules, and an output argument
 * is written only on success.
 */
#include "engine/resources/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// from_chars takes '-' but not '+'; a "+-1" must still be rejected.
std::string_view dropPlus(std::string_view text) {
    // A lone "+" stays in place and from_chars then rejects it; "++1" loses one sign and fails on
    // the other.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool parseInt64(std::string_view text, std::int64_t& out) {
    text = dropPlus(trimSpaces(text));
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "12px" parses as 12 with end at the 'p', so comparing end with the end of the text is what
    // rejects it.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    out = v;
    return true;
}

bool parseDouble(std::string_view text, double& out) {
    text = dropPlus(trimSpaces(text));
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    // from_chars accepts "inf" and "nan" as doubles.
    if (!std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The range is checked on the double, because converting one beyond float's range is undefined:
// 1e39 passes parseDouble but fails here.
bool parseFloat(std::string_view text, float& out) {
    double v = 0;
    if (!parseDouble(text, v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace engine
