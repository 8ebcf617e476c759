#include "engine/resources/Settings.h"

#include <sys/stat.h>

#include <algorithm>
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
constexpr const char* kOptionsFileName = "options.plist";

// "/a/b/save.plist" gives "save.plist"; a path without a slash comes back whole.
std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string besideFile(const std::string& path, const char* name) {
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

enum class Read { Missing, Done, MovedAside, Blocked };

// Reads the plist dict at path into root. A file that cannot be read is moved
// aside (its new name in aside); a link to nothing, a file that cannot be
// looked at and one that cannot be moved are Blocked, why says so.
Read readStoreFile(const std::string& path, Value& root, std::string& aside, std::string& why) {
    // A link to nothing is the player's own arrangement gone wrong (an
    // unmounted disk, a moved folder): starting afresh would replace the link.
    if (isLinkToNothing(path)) {
        why = "'" + path + "' is a link to a file that does not exist";
        return Read::Blocked;
    }
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return Read::Missing;
        why = "cannot look at '" + path + "': " + std::strerror(errno);
        return Read::Blocked;
    }
    root = readPlistFile(path);
    if (root.isDict())
        return Read::Done;
    std::string error;
    if (moveFileAside(path, aside, &error))
        return Read::MovedAside;
    why = "'" + path + "' could not be read nor moved aside (" + error + ")";
    return Read::Blocked;
}

using Entry = std::variant<int, std::string>;

// The 32-bit integer and text entries of a store file; the others are skipped
// with one log line.
std::map<std::string, Entry> storedEntries(const Value& root, const std::string& path) {
    std::map<std::string, Entry> entries;
    std::size_t skipped = 0;
    const std::string* firstSkipped = nullptr;
    for (const auto& [key, value] : root.asDict()) {
        if (value.isString()) {
            entries.emplace_hint(entries.end(), key, value.asString());
            continue;
        }
        const std::int64_t v = value.asInt64();
        if (!value.isInteger() || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max()) {
            if (!firstSkipped)
                firstSkipped = &key;
            ++skipped;
            continue;
        }
        entries.emplace_hint(entries.end(), key, static_cast<int>(v));
    }
    if (skipped > 0) {
        log("Settings: '%s': skipped %zu entries that are neither 32-bit integers nor texts "
            "(first: '%s')",
            path.c_str(), skipped, firstSkipped->c_str());
    }
    return entries;
}

Value plistValue(const Entry& entry) {
    return std::visit([](const auto& v) { return Value(v); }, entry);
}

}  // namespace

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    const auto it = values_.find(key);
    const int* value = it != values_.end() ? std::get_if<int>(&it->second) : nullptr;
    return value ? *value : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    store(key, value);
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    const auto it = values_.find(key);
    const std::string* value =
        it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return value ? *value : defaultValue;
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    if (!isPlistText(value)) {
        log("Settings: refusing a text that cannot be stored under '%s'",
            isPlistText(key) ? key.c_str() : "?");
        return;
    }
    store(key, value);
}

void Settings::store(const std::string& key, Entry value) {
    ensureLoaded();
    if (!isPlistText(key)) {
        log("Settings: refusing a key that cannot be stored ('%s')", key.c_str());
        return;
    }
    values_[key] = std::move(value);
}

bool Settings::flush() {
    ensureLoaded();
    // Until their own file holds them, the options stay in the settings file.
    const bool optionsKept = isOption_ && writeOptions();
    if (writeBlocked_) {
        log("Settings: not writing '%s': it could not be read and is kept as it is", path_.c_str());
        SaveReport::getInstance().failed(SaveFailure::Kept);
        return false;
    }
    ValueDict dict;
    bool holdsOptions = false;
    for (const auto& [key, value] : values_) {
        if (!optionsKept || !isOption(key)) {
            dict.emplace_hint(dict.end(), key, plistValue(value));
            holdsOptions = holdsOptions || !isOption_ || isOption(key);
        }
    }
    std::string xml, error;
    if (!plistToXml(Value(std::move(dict)), xml)) {
        log("Settings: '%s' holds a key a plist cannot store; not written", path_.c_str());
        return false;
    }
    // Options kept here while their own file cannot be written are as private.
    if (!saveProgressFile(path_, xml, &error,
                          holdsOptions ? FileAccess::OwnerOnly : FileAccess::AsBefore)) {
        log("Settings: %s; the file keeps what it held", error.c_str());
        return false;
    }
    return optionsKept || !isOption_;
}

bool Settings::writeOptions() {
    if (optionsBlocked_) {
        log("Settings: not writing '%s': it could not be read and is kept as it is",
            optionsPath_.c_str());
        return false;
    }
    Entries options;
    for (const auto& [key, value] : values_) {
        if (isOption(key))
            options.emplace_hint(options.end(), key, value);
    }
    // Most flushes save progress only: the options file is left alone then.
    if (options == optionsOnDisk_)
        return true;
    ValueDict dict;
    for (const auto& [key, value] : options)
        dict.emplace_hint(dict.end(), key, plistValue(value));
    std::string error;
    if (!writePlistFile(Value(std::move(dict)), optionsPath_, &error, FileAccess::OwnerOnly)) {
        log("Settings: %s; the file keeps what it held", error.c_str());
        return false;
    }
    optionsOnDisk_ = std::move(options);
    return true;
}

void Settings::setOptionKeys(std::function<bool(const std::string&)> isOption) {
    isOption_ = std::move(isOption);
}

void Settings::setFilePath(const std::string& path) {
    path_ = path;
    optionsPath_ = path.empty() ? std::string() : besideFile(path, kOptionsFileName);
    load();
}

bool Settings::load() {
    FileUtils& files = FileUtils::getInstance();
    if (path_.empty())
        path_ = files.getWritablePath() + kFileName;
    if (optionsPath_.empty())
        optionsPath_ = files.folderPath(Folder::Config) + kOptionsFileName;
    loaded_ = true;
    values_.clear();
    optionsOnDisk_.clear();
    writeBlocked_ = optionsBlocked_ = false;
    problem_.clear();
    const bool clean = loadProgress();
    loadOptions();
    return clean;
}

bool Settings::loadProgress() {
    Value root;
    std::string aside, why;
    switch (readStoreFile(path_, root, aside, why)) {
        case Read::Missing:
            return true;
        case Read::Done:
            values_ = storedEntries(root, path_);
            return true;
        case Read::MovedAside:
            log("Settings: warning: '%s' could not be read; kept as '%s', starting empty",
                path_.c_str(), aside.c_str());
            problem_ = "Your saved game could not be read. It is kept as " + fileName(aside) +
                       " in the data folder and the game starts afresh.";
            return false;
        case Read::Blocked:
            blockWrites(why);
            return false;
    }
    return false;
}

void Settings::loadOptions() {
    if (!isOption_)
        return;
    const bool inOldPlace = std::any_of(values_.begin(), values_.end(), [this](const auto& entry) {
        return isOption(entry.first);
    });
    Value root;
    std::string aside, why;
    switch (readStoreFile(optionsPath_, root, aside, why)) {
        case Read::Missing:
            break;
        case Read::Done:
            // An option found in the settings file was written there after the
            // move, by an older game: it is the newer one and stays.
            for (const auto& [key, value] : storedEntries(root, optionsPath_)) {
                if (!isOption(key))
                    continue;
                optionsOnDisk_.emplace(key, value);
                values_.emplace(key, value);
            }
            break;
        case Read::MovedAside:
            log("Settings: warning: '%s' could not be read; kept as '%s', the options start afresh",
                optionsPath_.c_str(), aside.c_str());
            break;
        case Read::Blocked:
            log("Settings: warning: %s; it is kept as it is and no option will be saved",
                why.c_str());
            optionsBlocked_ = true;
            break;
    }
    // An older game kept the options in the settings file: they move once.
    if (inOldPlace && !optionsBlocked_ && !writeBlocked_)
        flush();
}

void Settings::reset() {
    values_.clear();
    optionsOnDisk_.clear();
    path_.clear();
    optionsPath_.clear();
    loaded_ = false;
    writeBlocked_ = optionsBlocked_ = false;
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

void Settings::blockWrites(const std::string& problem) {
    log("Settings: warning: %s; it is kept as it is and nothing will be saved", problem.c_str());
    problem_ = "Your saved game could not be read: " + problem +
               ". It is kept as it is and nothing will be saved until it is mended.";
    // Stays set until load() or reset() clears it; values can still be read and changed in memory.
    writeBlocked_ = true;
}

}  // namespace engine
