#include "replay/StoredReplays.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

constexpr const char* kExtension = ".vrun";
// Copies of one file in one second: more are refused, not counted for ever.
constexpr int kMaxCopiesNamedAlike = 100;

std::time_t modifiedTime(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

StoredReplay readReplay(const std::filesystem::path& file) {
    StoredReplay r;
    r.path = file.string();
    r.name = file.filename().string();
    r.modified = modifiedTime(r.path);
    r.readable = readRecordingFile(r.path, r.recording, r.why);
    return r;
}

// "best-3-20270103-115500": the file's stem and the time it was written.
std::string exportedStem(const StoredReplay& replay) {
    std::tm local{};
    localtime_r(&replay.modified, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    return std::filesystem::path(replay.name).stem().string() + "-" + when;
}

}  // namespace

std::string replaysFolder() {
    return engine::FileUtils::getInstance().getWritablePath() + "replays/";
}

std::vector<StoredReplay> storedReplays() {
    std::vector<StoredReplay> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(replaysFolder(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        std::error_code typeError;
        if (file.extension() == kExtension && !it->is_directory(typeError))
            found.push_back(readReplay(file));
    }
    std::sort(found.begin(), found.end(), [](const StoredReplay& a, const StoredReplay& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    return found;
}

std::string exportReplay(const StoredReplay& replay, std::string& error) {
    std::string bytes;
    if (!engine::FileUtils::getInstance().readFile(replay.path, bytes, RunRecording::kMaxBytes,
                                                   error))
        return "";
    const std::string folder = replaysFolder() + "exported/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder + ": " + ec.message();
        return "";
    }
    const std::string stem = folder + exportedStem(replay);
    for (int n = 1; n <= kMaxCopiesNamedAlike; ++n) {
        std::string path = stem;
        if (n > 1)
            path.append("-").append(std::to_string(n));
        path += kExtension;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            continue;
        if (!engine::writeFileAtomically(path, bytes, &error))
            return "";
        engine::log("replay %s saved as %s", replay.path.c_str(), path.c_str());
        return path;
    }
    error = "too many copies named " + stem;
    return "";
}

bool deleteReplay(const StoredReplay& replay, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::remove(replay.path, ec)) {
        error = ec ? ec.message() : "it is no longer there";
        return false;
    }
    engine::log("replay %s deleted", replay.path.c_str());
    return true;
}
