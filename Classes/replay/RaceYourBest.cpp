#include "replay/RaceYourBest.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "frontend/FrameButton.h"
#include "level/LevelFile.h"
#include "replay/BestRuns.h"
#include "replay/StoredReplays.h"
#include "scene/RunRandom.h"

namespace {

std::shared_ptr<const RunRecording>& nextRival() {
    static std::shared_ptr<const RunRecording> rival;
    return rival;
}

engine::MenuItemSprite* raceButton(const std::string& frames, engine::Vec2 at, float scale,
                                   engine::MenuItem::Callback action) {
    engine::MenuItemSprite* button = frameButton(frames, at, std::move(action));
    button->setScale(scale);
    return button;
}

}  // namespace

void prepareRace(std::shared_ptr<const RunRecording> rival) {
    if (!rival)
        return;
    RunSeeds::useOnce(rival->seed);
    nextRival() = std::move(rival);
}

std::shared_ptr<const RunRecording> takeRival() {
    return std::move(nextRival());
}

bool canRaceYourBest(int vehicle, int world) {
    return BestRuns::best(vehicle, world).has_value();
}

bool prepareRaceYourBest(int vehicle, int world) {
    auto best = BestRuns::load(vehicle, world);
    if (!best)
        return false;
    prepareRace(std::move(best));
    return true;
}

engine::MenuItemSprite* raceYourBestButton(engine::Vec2 at, float scale,
                                           engine::MenuItem::Callback action) {
    return raceButton("RaceYourBest", at, scale, std::move(action));
}

std::string leaderPath(int vehicle, int world) {
    return replaysFolder() + "leader-" + std::to_string(vehicle) + "-" + std::to_string(world) +
           ".vrun";
}

bool prepareRaceTheLeader(const std::vector<std::uint8_t>& bytes, int vehicle, int world,
                          std::string& why) {
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto leader = std::make_shared<RunRecording>();
    if (!decodeRecording(file, *leader, why))
        return false;
    if (leader->vehicle != vehicle || leader->world != world) {
        why = "it is a run of vehicle " + std::to_string(leader->vehicle) + " in world " +
              std::to_string(leader->world);
        return false;
    }
    if (const auto notHere = playableHere(*leader, levelFileName())) {
        why = *notHere;
        return false;
    }
    // The same rule as a best run's ghost: an older city run still drives as recorded.
    if (!drivesAsRecorded(*leader)) {
        why = "it was driven by a version whose physics differ";
        return false;
    }
    const std::string path = leaderPath(vehicle, world);
    std::error_code ec;
    std::filesystem::create_directories(replaysFolder(), ec);
    if (!engine::writeFileAtomically(path, file, &why))
        return false;
    engine::logInfo("the leader's run of vehicle %d in world %d is in %s", vehicle, world,
                    path.c_str());
    prepareRace(std::move(leader));
    return true;
}

engine::MenuItemSprite* raceTheLeaderButton(engine::Vec2 at, float scale,
                                            engine::MenuItem::Callback action) {
    return raceButton("RaceTheLeader", at, scale, std::move(action));
}
