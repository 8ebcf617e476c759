#include "replay/BestRuns.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SaveReport.h"
#include "level/LevelFile.h"
#include "replay/StoredReplays.h"

namespace {

// What lies at a best run's path.
enum class Stored {
    Missing,
    Readable,
    // Damaged, or not this vehicle's: kept aside, then replaced.
    Damaged,
    // Of a newer format, or not readable at all: left as it is, never replaced.
    Kept,
};

struct StoredRun {
    Stored state = Stored::Missing;
    RunRecording recording;
    std::string why;
};

StoredRun readStored(const std::string& path, int vehicle, int world) {
    StoredRun stored;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return stored;
    std::string bytes;
    if (!engine::FileUtils::getInstance().readFile(path, bytes, RunRecording::kMaxBytes,
                                                   stored.why)) {
        stored.state = Stored::Kept;
    } else if (isNewerRecordingFormat(bytes)) {
        stored.state = Stored::Kept;
        stored.why = "recorded in a newer format than this game reads";
    } else if (!decodeRecording(bytes, stored.recording, stored.why)) {
        stored.state = Stored::Damaged;
    } else if (stored.recording.vehicle != vehicle) {
        stored.state = Stored::Damaged;
        stored.why = "recorded with vehicle " + std::to_string(stored.recording.vehicle);
    } else if (stored.recording.world != world) {
        stored.state = Stored::Damaged;
        stored.why = "recorded in world " + std::to_string(stored.recording.world);
    } else {
        stored.state = Stored::Readable;
    }
    return stored;
}

// A file left as it is says so once per game, not at every run.
void noteKept(const std::string& path, const std::string& why) {
    static std::set<std::string> noted;
    if (noted.insert(path + '\n' + why).second)
        engine::log("best run %s: %s; it is kept as it is and no new best is stored in its place",
                    path.c_str(), why.c_str());
}

bool keepAside(const std::string& path, const std::string& why) {
    std::string aside, error;
    if (!engine::keepProgressFileAside(path, aside, &error)) {
        engine::log("best run %s: %s, and it cannot be moved aside (%s); it is kept as it is",
                    path.c_str(), why.c_str(), error.c_str());
        return false;
    }
    engine::log("best run %s: %s; kept as %s", path.c_str(), why.c_str(), aside.c_str());
    return true;
}

std::string currentDigest() {
    const std::string& level = levelFileName();
    return level == kOwnLevelFile ? "" : levelDigest(level);
}

}  // namespace

std::string BestRuns::pathFor(int vehicle, int world, const std::string& digest) {
    std::string path = replaysFolder();
    path += "best-";
    path += std::to_string(vehicle);
    // The city's files are those of the game before there were worlds.
    if (world != 1) {
        path += '-';
        path += std::to_string(world);
    }
    if (levelFileName() != kOwnLevelFile) {
        path += '-';
        path += digest;
    }
    path += ".vrun";
    return path;
}

std::string BestRuns::pathFor(int vehicle, int world) {
    return pathFor(vehicle, world, currentDigest());
}

std::shared_ptr<const RunRecording> BestRuns::load(int vehicle, int world,
                                                   const std::string& digest) {
    const std::string path = pathFor(vehicle, world, digest);
    StoredRun stored = readStored(path, vehicle, world);
    switch (stored.state) {
        case Stored::Readable:
            return std::make_shared<RunRecording>(std::move(stored.recording));
        case Stored::Damaged:
            keepAside(path, stored.why);
            break;
        case Stored::Kept:
            noteKept(path, stored.why);
            break;
        case Stored::Missing:
            break;
    }
    return nullptr;
}

std::shared_ptr<const RunRecording> BestRuns::load(int vehicle, int world) {
    return load(vehicle, world, currentDigest());
}

std::optional<BestRuns::Best> BestRuns::best(int vehicle, int world) {
    const auto recording = load(vehicle, world);
    if (!recording)
        return std::nullopt;
    Best b;
    b.total = recording->figures.total;
    b.distance = recording->figures.distance;
    b.spins = recording->figures.spins;
    b.seed = recording->seed;
    b.ghostable = drivesAsRecorded(*recording);
    return b;
}

bool BestRuns::offer(const RunRecording& recording) {
    const std::string path = pathFor(recording.vehicle, recording.world, recording.levelDigest);
    const StoredRun stored = readStored(path, recording.vehicle, recording.world);
    switch (stored.state) {
        case Stored::Readable:
            if (stored.recording.figures.total >= recording.figures.total)
                return false;
            break;
        case Stored::Damaged:
            if (!keepAside(path, stored.why))
                return false;
            break;
        case Stored::Kept:
            noteKept(path, stored.why);
            return false;
        case Stored::Missing:
            break;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        engine::log("best run: cannot make the folder for %s: %s", path.c_str(),
                    ec.message().c_str());
        engine::SaveReport::getInstance().failed(engine::saveFailureOf(ec.value()), ec.value());
        return false;
    }
    return engine::saveProgressFile(path, encodeRecording(recording));
}
