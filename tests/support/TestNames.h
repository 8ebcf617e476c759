#pragma once

// The name of a case of a table as GoogleTest shows it: its words, with
// every character that is not a letter or a digit as '_'.

#include <cctype>
#include <string>
#include <string_view>

inline std::string testName(std::string_view words) {
    std::string name(words);
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}
