/*
 * Keeps one level file name for the whole process, starting as kOwnLevelFile until replaced.
 */
#include "level/LevelFile.h"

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
