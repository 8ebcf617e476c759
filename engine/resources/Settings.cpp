#include "engine/resources/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Value.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.plist";

std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
        SaveReport::getInstance().failed(SaveFailure::Kept);
        return false;
    }
    ValueDict dict;
    for (const auto& [key, value] : values_)
        dict.emplace_hint(dict.end(), key, value);
    std::string xml, error;
    if (!plistToXml(Value(std::move(dict)), xml)) {
        log("Settings: '%s' holds a key a plist cannot store; not written", path_.c_str());
        return false;
    }
    if (!saveProgressFile(path_, xml, &error)) {
        log("Settings: %s; the file keeps what it held", error.c_str());
        return false;
    }
    return true;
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
    problem_.clear();
    // A link to nothing is the player's own arrangement gone wrong (an
    // unmounted disk, a moved folder): starting afresh would replace the link.
    if (isLinkToNothing(path_)) {
        blockWrites("'" + path_ + "' is a link to a file that does not exist");
        return false;
    }
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        blockWrites("cannot look at '" + path_ + "': " + std::strerror(errno));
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
    problem_.clear();
}

const std::string& Settings::loadProblem() {
    ensureLoaded();
    return problem_;
}

void Settings::ensureLoaded() {
    if (!loaded_)
        load();
}

void Settings::moveAside() {
    std::string aside, error;
    if (moveFileAside(path_, aside, &error)) {
        log("Settings: warning: '%s' could not be read; kept as '%s', starting empty",
            path_.c_str(), aside.c_str());
        problem_ = "Your saved game could not be read. It is kept as " + fileName(aside) +
                   " in the data folder and the game starts afresh.";
        return;
    }
    blockWrites("'" + path_ + "' could not be read nor moved aside (" + error + ")");
}

void Settings::blockWrites(const std::string& problem) {
    log("Settings: warning: %s; it is kept as it is and nothing will be saved", problem.c_str());
    problem_ = "Your saved game could not be read: " + problem +
               ". It is kept as it is and nothing will be saved until it is mended.";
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
