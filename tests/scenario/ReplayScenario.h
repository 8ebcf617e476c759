#pragma once

// The whole game headless with runs driven, recorded and watched to their end:
// the fixture the replay scenarios share.

#include <cstdint>
#include <memory>
#include <vector>

#include "hud/HUD.h"
#include "replay/RunTape.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/Autopilot.h"

constexpr float kStep = 1.0f / 60;
// Longer than any run of the built-in driver.
constexpr int kMaxFrames = 20 * 60 * 60;

class ReplayScenario : public HeadlessGameFixture {
  protected:
    // Frames of dt until the running game is over or has gone past its
    // recording's end; the game layer.
    HelloWorld* runToTheEnd(const std::vector<float>& frameTimes = {kStep}) {
        HelloWorld* game = nullptr;
        for (int f = 0; f < kMaxFrames; ++f) {
            director()->mainLoop(frameTimes[static_cast<std::size_t>(f) % frameTimes.size()]);
            game = HelloWorld::ofRunningScene();
            if (!game || !game->hud || !game->tape)
                continue;
            if (game->hud->runState() == HUD::RunState::GameOver)
                break;
            if (game->watched && game->tape->stepsDone() > game->watched->steps)
                break;
        }
        return game;
    }

    // A run of vehicle driven by the built-in driver on seed's ground in
    // world, to its end.
    HelloWorld* driveRecorded(int vehicle, std::uint32_t seed, int world = 1) {
        engine::Settings::getInstance().setIntegerForKey("number", vehicle);
        engine::Settings::getInstance().setIntegerForKey("lastWorld", world);
        RunSeeds::seed(seed);
        engine::Scene* scene = HelloWorld::scene();
        scene->addChild(Autopilot::create(scene->getChildOfType<HelloWorld>()), 0);
        start(scene);
        return runToTheEnd();
    }

    // The recording of driveRecorded's run, watched from its start; null
    // when the run could not be driven.
    std::shared_ptr<const RunRecording> watchRecorded(int vehicle, std::uint32_t seed) {
        HelloWorld* recorded = driveRecorded(vehicle, seed);
        if (!recorded || !recorded->tape)
            return nullptr;
        auto recording =
            std::make_shared<RunRecording>(recorded->tape->finish(figuresOf(*recorded)));
        HelloWorld::setWatchedRecording(recording);
        start(HelloWorld::scene());
        return recording;
    }

    // Watches recording with frames of the given lengths; its figures at the end.
    RunFigures watch(std::shared_ptr<const RunRecording> recording,
                     const std::vector<float>& frameTimes = {kStep}) {
        HelloWorld::setWatchedRecording(std::move(recording));
        start(HelloWorld::scene());
        HelloWorld* game = runToTheEnd(frameTimes);
        return game ? figuresOf(*game) : RunFigures{};
    }

    void start(engine::Scene* scene) {
        director()->resume();
        director()->runWithScene(scene);
    }
};

// The same recorded inputs give the same run whatever the display: 30, 60 and
