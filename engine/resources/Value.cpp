/*
 * Converts the stored variant to the type a caller asks for, falling back to zero, empty or false.
 * The narrower conversions build on the wider ones, asInt on asInt64 and asFloat on asDouble, so
 * the rules for text and odd numbers sit in one place. Lookups go through asArray and asDict and
 * return references, with shared empty objects for failures, which lets them be chained through
 * missing keys.
 */
#include "engine/resources/Value.h"

#include <strings.h>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/resources/NumberText.h"

namespace engine {

namespace {

// The range is checked before the cast because converting a NaN or an out-of-range double to an
// integer is undefined. 1e30 gives the largest int64, and -2.9 gives -2.
std::int64_t saturate(double d) {
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(d))
        return 0;
    if (d >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

bool textIsTrue(const std::string& s) {
    const std::string_view t = trimSpaces(s);
    // The view need not end in a null character, so its length is checked first and the comparison
    // is bounded.
    if (t.size() == 4 && strncasecmp(t.data(), "true", 4) == 0)
        return true;
    if (t.size() == 3 && strncasecmp(t.data(), "yes", 3) == 0)
        return true;
    double d = 0;
    return parseDouble(t, d) && d != 0;
}

}  // namespace

std::string Value::asString() const {
    // type() is the variant's index, so each case can call std::get for its own alternative
    // without it throwing.
    switch (type()) {
        case Type::String:
            return std::get<std::string>(data_);
        case Type::Integer:
            return std::to_string(std::get<std::int64_t>(data_));
        case Type::Real: {
            // The shortest form of a double takes at most 24 characters, so to_chars cannot run
            // out of room. It writes no terminator; r.ptr marks the end.
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(data_));
            return std::string(buf, r.ptr);
        }
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        default:
            return {};
    }
}

std::int64_t Value::asInt64() const {
    switch (type()) {
        case Type::Integer:
            return std::get<std::int64_t>(data_);
        case Type::Real:
            return saturate(std::get<double>(data_));
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            std::int64_t i = 0;
            // Whole integers are tried first because a double cannot hold them all:
            // "9007199254740993" would lose its last digit. "2.9" fails here and is cut to 2
            // below.
            if (parseInt64(s, i))
                return i;
            double d = 0;
            return parseDouble(s, d) ? saturate(d) : 0;
        }
        default:
            return 0;
    }
}

int Value::asInt() const {
    const std::int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Real: {
            const double d = std::get<double>(data_);
            return std::isfinite(d) ? d : 0;
        }
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::String: {
            double d = 0;
            return parseDouble(std::get<std::string>(data_), d) ? d : 0;
        }
        default:
            return 0;
    }
}

float Value::asFloat() const {
    const double d = asDouble();
    // Compared as a double, before narrowing: 1e39 is beyond the float range and gives 0.
    return std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : 0.0f;
}

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Real:
            // Goes through asDouble, so a NaN or infinite real counts as false.
            return asDouble() != 0;
        case Type::String:
            return textIsTrue(std::get<std::string>(data_));
        default:
            return false;
    }
}

const ValueArray& Value::asArray() const {
    static const ValueArray kEmpty;
    const auto* a = std::get_if<ValueArray>(&data_);
    return a ? *a : kEmpty;
}

const ValueDict& Value::asDict() const {
    static const ValueDict kEmpty;
    const auto* d = std::get_if<ValueDict>(&data_);
    return d ? *d : kEmpty;
}

const Value& Value::operator[](std::string_view key) const {
    const ValueDict& d = asDict();
    const auto it = d.find(key);
    // The reference points into this value and lasts only as long as the entry does; the null
    // value lasts for the whole program.
    return it != d.end() ? it->second : null();
}

const Value& Value::operator[](std::size_t index) const {
    const ValueArray& a = asArray();
    return index < a.size() ? a[index] : null();
}

bool Value::has(std::string_view key) const {
    return asDict().contains(key);
}

std::size_t Value::size() const {
    if (isArray())
        return asArray().size();
    if (isDict())
        return asDict().size();
    return 0;
}

bool Value::operator==(const Value& other) const {
    // The types must match as well as the contents: integer 1 and real 1.0 are not equal.
    return data_ == other.data_;
}

const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

}  // namespace engine
