#pragma once

// The value of a property list: null, bool, integer, real, string, array or
// dict. Reading never fails: a missing key, a wrong type or an index out of
// range gives a null value, and the as*() conversions turn anything into a
// safe 0 / "" / false, so code that reads data files needs no error paths.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;

using ValueArray = std::vector<Value>;
/// Keys are kept sorted (not in document order); a key written twice keeps the
/// value read last. Lookups accept string_view without a copy.
using ValueDict = std::map<std::string, Value, std::less<>>;

class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dict };

    Value() = default;
    Value(bool b) : data_(b) {}                            // NOLINT(google-explicit-constructor)
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}  // NOLINT(google-explicit-constructor)
    Value(std::int64_t i) : data_(i) {}                    // NOLINT(google-explicit-constructor)
    Value(double d) : data_(d) {}                          // NOLINT(google-explicit-constructor)
    Value(const char* s) : data_(std::string(s)) {}        // NOLINT(google-explicit-constructor)
    Value(std::string s) : data_(std::move(s)) {}          // NOLINT(google-explicit-constructor)
    Value(ValueArray a) : data_(std::move(a)) {}           // NOLINT(google-explicit-constructor)
    Value(ValueDict d) : data_(std::move(d)) {}            // NOLINT(google-explicit-constructor)

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    /// Integer or real.
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dict; }

    /// A string as is; a number in decimal (reals in their shortest exact form);
    /// a bool as "true"/"false"; "" for null, arrays and dicts.
    std::string asString() const;
    /// Integers saturate at the int64 range; reals truncate towards zero and
    /// saturate; a string is read as a whole integer or real number ("12",
    /// " -3 ", "2.9" gives 2); a bool gives 0 or 1; everything else 0.
    std::int64_t asInt64() const;
    /// asInt64 saturated to the int range.
    int asInt() const;
    /// Numbers as they are, a string read as a whole number, a bool as 0 or 1;
    /// everything else 0. Never NaN or infinite.
    double asDouble() const;
    /// asDouble as a float; 0 when the value lies beyond the float range.
    float asFloat() const;
    /// A bool as is; a number is true when not 0; a string is true for "true",
    /// "yes" (any case) or a non-zero number; everything else false.
    bool asBool() const;

    /// The elements of an array; an empty array for any other type.
    const ValueArray& asArray() const;
    /// The entries of a dict; an empty dict for any other type.
    const ValueDict& asDict() const;

    /// The entry under key of a dict; the null value when missing or not a dict.
    const Value& operator[](std::string_view key) const;
    /// The element at index of an array; the null value when out of range or not an array.
    const Value& operator[](std::size_t index) const;
    /// True when this is a dict with an entry under key.
    bool has(std::string_view key) const;
    /// Number of elements of an array or entries of a dict; 0 for other types.
    std::size_t size() const;

    bool operator==(const Value& other) const;

    /// The shared null value handed out by failed lookups.
    static const Value& null();

  private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueArray, ValueDict>
        data_;
};

}  // namespace engine
