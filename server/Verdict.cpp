#include "Verdict.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "app/HeadlessReplay.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"

namespace board {

namespace {

Verdict refused(std::string why) {
    Verdict v;
    v.kind = Verdict::Kind::Refused;
    v.error = std::move(why);
    return v;
}

std::string figuresText(const RunFigures& f) {
    return "vehicle " + std::to_string(f.vehicle) + ", world " + std::to_string(f.world) +
           ", distance " + std::to_string(f.distance) + ", spins " + std::to_string(f.spins) +
           ", total " + std::to_string(f.total);
}

}  // namespace

Verdict verifyRecording(HeadlessReplayer& replayer, std::string_view bytes,
                        std::uint32_t maxSteps) {
    if (isNewerRecordingFormat(bytes))
        return refused("the recording is of a newer format than this board reads (game " +
                       std::string(gameVersion()) + ")");
    auto recording = std::make_shared<RunRecording>();
    std::string error;
    if (!decodeRecording(bytes, *recording, error))
        return refused("the recording cannot be read: " + error);
    if (recording->gameVersion != gameVersion())
        return refused("the recording is of game version " + recording->gameVersion +
                       "; this board takes " + gameVersion());
    if (!drivesAsRecorded(*recording))
        return refused("the recording is of simulation " + std::to_string(recording->simulation) +
                       "; this board drives simulation " +
                       std::to_string(RunRecording::kSimulation));
    if (recording->steps > maxSteps)
        return refused("the recording is longer than this board's " +
                       std::to_string(maxSteps / 3600) + " minutes");
    const std::string level = HelloWorld::SVGFileName();
    if (recording->levelDigest != levelDigest(level))
        return refused("the recording was driven on another level file than this board's " +
                       baseName(level));
    const RunFigures played = replayer.replay(recording);
    if (played.state != HUD::runStateName(HUD::RunState::GameOver))
        return refused("the recording does not end in a finished run");
    if (recording->figures != played)
        return refused("the recording's figures differ from its run driven again (" +
                       figuresText(played) + ")");
    Verdict v;
    v.kind = Verdict::Kind::Verified;
    v.figures = played;
    v.upgrades = recording->upgrades;
    return v;
}

std::string verdictLine(const Verdict& v) {
    nlohmann::json j;
    switch (v.kind) {
        case Verdict::Kind::Verified:
            j = {{"verified", true},         {"vehicle", v.figures.vehicle},
                 {"world", v.figures.world}, {"distance", v.figures.distance},
                 {"spins", v.figures.spins}, {"total", v.figures.total},
                 {"state", v.figures.state}, {"upgrades", v.upgrades}};
            break;
        case Verdict::Kind::Refused:
            j = {{"verified", false}, {"error", v.error}};
            break;
        case Verdict::Kind::Unavailable:
            j = {{"unavailable", true}, {"error", v.error}};
            break;
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Verdict verdictOfLine(std::string_view line) {
    Verdict v;
    v.error = "the verifier answered nothing that reads";
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object())
        return v;
    try {
        if (j.value("verified", false)) {
            v.kind = Verdict::Kind::Verified;
            v.error.clear();
            v.figures.vehicle = j.at("vehicle").get<int>();
            v.figures.world = j.at("world").get<int>();
            v.figures.distance = j.at("distance").get<int>();
            v.figures.spins = j.at("spins").get<int>();
            v.figures.total = j.at("total").get<int>();
            v.figures.state = j.at("state").get<std::string>();
            const auto levels = j.at("upgrades").get<std::vector<int>>();
            if (levels.size() != v.upgrades.size())
                throw std::out_of_range("upgrades");
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (levels[i] < 0 || levels[i] > kMaxUpgradeLevel)
                    throw std::out_of_range("upgrades");
                v.upgrades[i] = static_cast<std::uint8_t>(levels[i]);
            }
        } else {
            v.kind =
                j.value("unavailable", false) ? Verdict::Kind::Unavailable : Verdict::Kind::Refused;
            v.error = j.at("error").get<std::string>();
        }
    } catch (const std::exception&) {
        v = Verdict{};
        v.error = "the verifier answered nothing that reads";
    }
    return v;
}

}  // namespace board
