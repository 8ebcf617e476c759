/*
 * Turns attribute texts into numbers without raising errors: a text with no number gives 0 or
 * false, and a value beyond the float range becomes infinity. readDouble hands the whole text to
 * strtod, while readStreamFloat first scans for a plain decimal prefix and converts just that;
 * both end in narrow.
 */
#include "level/SVGNumbers.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A double narrowed to float without the undefined behaviour of an
// out-of-range conversion.
float narrow(double v) {
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    if (v > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigit(t[i]))
        ++i;
    return i;
}

}  // namespace

float readDouble(const std::string& text) {
    return narrow(std::strtod(text.c_str(), nullptr));
}

// The scan leaves out the "inf", "nan" and hexadecimal forms that strtod accepts, so "0x10" gives
// 0; "-1.5e2,7" gives -150.
float readStreamFloat(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i])))
        ++i;
    const std::size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t intEnd = skipDigits(t, i);
    std::size_t end = intEnd;
    bool digits = intEnd > i;
    if (end < t.size() && t[end] == '.') {
        const std::size_t fracEnd = skipDigits(t, end + 1);
        digits = digits || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!digits)
        return 0;
    // An exponent counts only when digits follow it: "2e3" gives 2000, while "2e+" gives 2.
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-'))
            ++e;
        const std::size_t expEnd = skipDigits(t, e);
        if (expEnd > e)
            end = expEnd;
    }
    // The prefix holds only digits, signs, '.' and 'e', so strtod reads all of it.
    const std::string number(t.substr(start, end - start));
    return narrow(std::strtod(number.c_str(), nullptr));
}

// Reading stops at the first character that cannot belong to an integer, so "0.5" and "true" are
// both false.
bool readFlag(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10) != 0;
}
