#include "replay/RunTape.h"

#include "hud/HUD.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"

namespace {
constexpr int kSpinPoints = 100;
}  // namespace

RunTape* RunTape::recorder(HelloWorld* game, JoystickCar* pad) {
    auto* tape = new RunTape();
    if (game && pad && tape->initFor(game, pad, nullptr)) {
        tape->autorelease();
        return tape;
    }
    tape->release();
    return nullptr;
}

RunTape* RunTape::player(HelloWorld* game, JoystickCar* pad) {
    auto* tape = new RunTape();
    if (game && pad && game->watched && tape->initFor(game, pad, game->watched)) {
        tape->autorelease();
        return tape;
    }
    tape->release();
    return nullptr;
}

bool RunTape::initFor(HelloWorld* gameLayer, JoystickCar* gamePad,
                      std::shared_ptr<const RunRecording> play) {
    if (!init())
        return false;
    game = gameLayer;
    pad = gamePad;
    playing = std::move(play);
    if (!playing) {
        recorded.gameVersion = gameVersion();
        recorded.vehicle = game->vehicleNumber;
        recorded.seed = game->runSeed;
        recorded.levelName = baseName(HelloWorld::SVGFileName());
        recorded.levelDigest = levelDigest(HelloWorld::SVGFileName());
        recorded.pad.reserve(kReservedRuns);
    }
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void RunTape::update(float) {
    if (!playing) {
        if (recorded.steps < RunRecording::kMaxSteps) {
            recorded.addStep(pad->heldButtons());
            ++done;
        }
        return;
    }
    std::uint8_t buttons = 0;
    if (playRun < playing->pad.size()) {
        buttons = playing->pad[playRun].buttons;
        if (++playedInRun >= playing->pad[playRun].steps) {
            ++playRun;
            playedInRun = 0;
        }
    }
    pad->holdButtons(buttons);
    ++done;
}

const RunRecording& RunTape::finish(const RunFigures& figures) {
    recorded.figures = figures;
    return recorded;
}

RunFigures figuresOf(const HelloWorld& game) {
    RunFigures f;
    f.vehicle = game.vehicleNumber;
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
