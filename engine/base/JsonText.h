#pragma once

#include <string>

namespace engine {

/// s as a JSON string literal, quotes included: quote and backslash escaped,
/// control characters as \u00XX, every other byte (UTF-8 too) as it is.
std::string jsonQuoted(const std::string& s);

}  // namespace engine
