#include "replay/RunTape.h"

#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"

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
