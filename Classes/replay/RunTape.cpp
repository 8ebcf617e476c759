#include "replay/RunTape.h"

#include "level/LevelFile.h"
#include "vehicles/JoystickCar.h"

RunTape* RunTape::recorder(JoystickCar* pad, RunRecording header) {
    auto* tape = new RunTape();
    if (pad && tape->initFor(pad, nullptr)) {
        tape->recorded.vehicle = header.vehicle;
        tape->recorded.world = header.world;
        tape->recorded.upgrades = header.upgrades;
        tape->recorded.seed = header.seed;
        tape->recorded.levelDigest = std::move(header.levelDigest);
        tape->autorelease();
        return tape;
    }
    tape->release();
    return nullptr;
}

RunTape* RunTape::player(JoystickCar* pad, std::shared_ptr<const RunRecording> recording) {
    auto* tape = new RunTape();
    if (pad && recording && tape->initFor(pad, std::move(recording))) {
        tape->autorelease();
        return tape;
    }
    tape->release();
    return nullptr;
}

bool RunTape::initFor(JoystickCar* gamePad, std::shared_ptr<const RunRecording> play) {
    if (!init())
        return false;
    pad = gamePad;
    playing = std::move(play);
    if (!playing) {
        recorded.gameVersion = gameVersion();
        // Kept printable, so the recording reads back.
        recorded.levelName = escapedControlCharacters(baseName(levelFileName()));
        recorded.pad.reserve(kReservedRuns);
    }
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void RunTape::update(float) {
    if (!playing) {
        // At the limit recording stops, but the run itself goes on.
        if (recorded.steps < RunRecording::kMaxSteps) {
            recorded.addStep(pad->heldButtons());
            ++done;
        }
        return;
    }
    std::uint8_t buttons = 0;
    if (playRun < playing->pad.size()) {
        buttons = playing->pad[playRun].buttons;
        // The buttons were taken before this count, so a run of 3 steps is held for exactly three
        // updates.
        if (++playedInRun >= playing->pad[playRun].steps) {
            ++playRun;
            playedInRun = 0;
        }
    }
    // Past the last run this holds 0, releasing the pad.
    pad->holdButtons(buttons);
    ++done;
}

const RunRecording& RunTape::finish(const RunFigures& figures) {
    recorded.figures = figures;
    return recorded;
}
