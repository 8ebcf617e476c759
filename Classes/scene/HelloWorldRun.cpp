// The game layer's side of what the vehicle and the HUD ask of the run, and
// the run's figures, which read both.

#include "hud/HUD.h"
#include "level/LevelFile.h"
#include "online/BoardClient.h"
#include "replay/BestRuns.h"
#include "replay/GhostRun.h"
#include "replay/RunTape.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"

namespace {
constexpr int kSpinPoints = 100;
}  // namespace

bool HelloWorld::isPlaying() const {
    return hud && hud->runState() == HUD::RunState::Playing;
}

void HelloWorld::displayspin(int spins) {
    if (hud)
        hud->displayspin(spins);
}

void HelloWorld::showGhost(bool shown) {
    if (ghost)
        ghost->setShown(shown);
}

void HelloWorld::offerBestRun() {
    if (!tape)
        return;
    const RunRecording& recording = tape->finish(figuresOf(*this));
    // The board drives runs on the game's own level only.
    if (BestRuns::offer(recording) && levelFileName() == kOwnLevelFile) {
        const std::string bytes = encodeRecording(recording);
        online::submitRun(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
}

RunFigures figuresOf(const HelloWorld& game) {
    RunFigures f;
    f.vehicle = game.vehicleNumber;
    f.world = game.worldNumber;
    // One distance unit per 100 pixels.
    f.distance = game.hero ? static_cast<int>(game.hero->getPosition().x * 0.01f) : 0;
    f.spins = game.hud ? game.hud->spinCount : 0;
    const HUD::RunState state = game.hud ? game.hud->runState() : HUD::RunState::Playing;
    // After game over the HUD has cleared its spins: report what was scored.
    if (state == HUD::RunState::GameOver) {
        f.distance = game.hud->resultDistance;
        f.spins = game.hud->resultSpins;
    }
    f.total = f.distance + f.spins * kSpinPoints;
    f.state = HUD::runStateName(state);
    return f;
}
