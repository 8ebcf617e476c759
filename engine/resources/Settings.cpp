#include "engine/resources/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.plist";
// Far more moved-aside files than any player will see; bounds the search.
constexpr int kMaxBadCopies = 10000;

bool pathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    if (!isPlistText(key)) {
        log("Settings: refusing a key that cannot be stored ('%s')", key.c_str());
        return;
    }
    values_[key] = value;
}

bool Settings::flush() {
    ensureLoaded();
    if (writeBlocked_) {
        log("Settings: not writing '%s': it could not be read and is kept as it is", path_.c_str());
        return false;
    }
    ValueDict dict;
    for (const auto& [key, value] : values_)
        dict.emplace_hint(dict.end(), key, value);
    return writePlistFile(Value(std::move(dict)), path_);
}

void Settings::setFilePath(const std::string& path) {
    path_ = path;
    load();
}

bool Settings::load() {
    if (path_.empty())
        path_ = FileUtils::getInstance().getWritablePath() + kFileName;
    loaded_ = true;
    values_.clear();
    writeBlocked_ = false;
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        log("Settings: cannot look at '%s': %s; it will not be overwritten", path_.c_str(),
            std::strerror(errno));
        writeBlocked_ = true;
        return false;
    }
    const Value root = readPlistFile(path_);
    if (!root.isDict()) {
        moveAside();
        return false;
    }
    readEntries(root);
    return true;
}

void Settings::reset() {
    values_.clear();
    path_.clear();
    loaded_ = false;
    writeBlocked_ = false;
}

void Settings::ensureLoaded() {
    if (!loaded_)
        load();
}

void Settings::moveAside() {
    int err = EEXIST;
    for (int n = 1; n <= kMaxBadCopies; ++n) {
        const std::string aside = path_ + ".bad-" + std::to_string(n);
        if (pathExists(aside))
            continue;
        if (std::rename(path_.c_str(), aside.c_str()) == 0) {
            log("Settings: warning: '%s' could not be read; kept as '%s', starting empty",
                path_.c_str(), aside.c_str());
            return;
        }
        err = errno;
        break;
    }
    log("Settings: warning: '%s' could not be read nor moved aside (%s); it will not be "
        "overwritten",
        path_.c_str(), std::strerror(err));
    writeBlocked_ = true;
}

void Settings::readEntries(const Value& root) {
    std::size_t skipped = 0;
    const std::string* firstSkipped = nullptr;
    for (const auto& [key, value] : root.asDict()) {
        const std::int64_t v = value.asInt64();
        if (!value.isInteger() || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            if (!firstSkipped)
                firstSkipped = &key;
            ++skipped;
            continue;
        }
        values_.emplace_hint(values_.end(), key, static_cast<int>(v));
    }
    if (skipped > 0) {
        log("Settings: '%s': skipped %zu entries that are not 32-bit integers (first: '%s')",
            path_.c_str(), skipped, firstSkipped->c_str());
    }
}

}  // namespace engine
