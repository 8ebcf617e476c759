#include "level/LevelFile.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {
std::string& levelFile() {
    static std::string name = kOwnLevelFile;
    return name;
}
}  // namespace

const std::string& levelFileName() {
    return levelFile();
}

void setLevelFileName(std::string path) {
    levelFile() = std::move(path);
}

std::string levelDigestOf(std::string_view bytes) {
    // FNV-1a over 64 bits: enough to tell level files apart, not a seal.
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
