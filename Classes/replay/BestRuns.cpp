/*
 * Keeps one recording file per vehicle and level, with pathFor naming it for reader and writer
 * alike. best takes its figures from load, and offer asks best before it writes. Nothing is
 * cached, so each call reads the file again.
 */
#include "replay/BestRuns.h"

#include <filesystem>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "level/LevelFile.h"

std::string BestRuns::pathFor(int vehicle) {
    const std::string& level = levelFileName();
    std::string path = engine::FileUtils::getInstance().getWritablePath();
    path += "replays/best-";
    path += std::to_string(vehicle);
    if (level != kOwnLevelFile) {
        path += '-';
        path += levelDigest(level);
    }
    path += ".vrun";
    return path;
}

std::shared_ptr<const RunRecording> BestRuns::load(int vehicle) {
    const std::string path = pathFor(vehicle);
    std::error_code ec;
    // Having no best yet is normal, so it is not logged; with ec given, a failed lookup does not
    // throw and counts as no file.
    if (!std::filesystem::exists(path, ec))
        return nullptr;
    auto recording = std::make_shared<RunRecording>();
    std::string error;
    if (!readRecordingFile(path, *recording, error)) {
        engine::log("best run %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    if (recording->vehicle != vehicle) {
        engine::log("best run %s: recorded with vehicle %d", path.c_str(), recording->vehicle);
        return nullptr;
    }
    return recording;
}

std::optional<BestRuns::Best> BestRuns::best(int vehicle) {
    const auto recording = load(vehicle);
    if (!recording)
        return std::nullopt;
    Best b;
    b.total = recording->figures.total;
    b.distance = recording->figures.distance;
    b.spins = recording->figures.spins;
    b.seed = recording->seed;
    // A best from another simulation still has to be beaten; it only loses its ghost.
    b.ghostable = recording->simulation == RunRecording::kSimulation;
    return b;
}

bool BestRuns::offer(const RunRecording& recording) {
    const std::optional<Best> stored = best(recording.vehicle);
    // A tie keeps the stored run. A file that load refuses counts as none, so the next run offered
    // replaces it.
    if (stored && stored->total >= recording.figures.total)
        return false;
    const std::string path = pathFor(recording.vehicle);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // create_directories also returns false for a folder that already exists, so only ec tells a
    // failure.
    if (ec) {
        engine::log("best run: cannot make the folder for %s: %s", path.c_str(),
                    ec.message().c_str());
        return false;
    }
    return engine::writeFileAtomically(path, encodeRecording(recording));
}
