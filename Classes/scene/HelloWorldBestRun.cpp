// What a run shows of its vehicle's best run, and the best run driven again
// for its ghost.

#include <memory>
#include <string>

#include "engine/base/EngineContext.h"
#include "engine/runtime/StandbyContext.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "replay/BestRuns.h"
#include "replay/GhostRun.h"
#include "replay/RaceYourBest.h"
#include "replay/RunTape.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

// While it lives, new nodes schedule, run actions and take input on a context
// of their own, sound plays nowhere and new runs play recording: a run made
// meanwhile is driven apart from the frame's, unheard and unseen.
class Sandbox {
  public:
    explicit Sandbox(std::shared_ptr<const RunRecording> recording)
        : steps(engine::StandbyContext::acquire()),
          current(steps.context()),
          watched(HelloWorld::getWatchedRecording()) {
        HelloWorld::setWatchedRecording(std::move(recording));
    }
    ~Sandbox() {
        HelloWorld::setWatchedRecording(watched);
        steps.stop();
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    void step() { steps.step(); }

  private:
    engine::StandbyContext& steps;
    engine::CurrentContext current;
    const engine::AudioSilence silence;
    std::shared_ptr<const RunRecording> watched;
};

GhostTrack::Pose poseOf(const engine::Node* node) {
    return node ? GhostTrack::Pose{node->getPosition(), node->getRotation()} : GhostTrack::Pose{};
}

engine::RefPtr<engine::SpriteFrame> frameOf(const engine::Sprite* sprite) {
    return engine::RefPtr<engine::SpriteFrame>(sprite ? sprite->displayFrame() : nullptr);
}

}  // namespace

std::shared_ptr<const GhostTrack> HelloWorld::driveGhost(const RunRecording& recording,
                                                         std::string& why) {
    if (!drivesAsRecorded(recording)) {
        why = "it was driven by a version whose physics differ";
        return nullptr;
    }
    auto track = std::make_shared<GhostTrack>();
    track->frames.reserve(recording.steps);
    int distance = -1;
    {
        Sandbox sandbox(std::make_shared<RunRecording>(recording));
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        HelloWorld* game = HelloWorld::create();
        JoystickCar* pad = JoystickCar::create();
        auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
        RunTape* tape = vehicle ? RunTape::player(pad, game->watched) : nullptr;
        if (!tape) {
            why = "its run could not be set up";
            return nullptr;
        }
        vehicle->setJoystick(pad);
        scene->addChild(game);
        scene->addChild(pad);
        scene->addChild(tape);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        track->pictures = {frameOf(vehicle), frameOf(vehicle->wheelNode1.get()),
                           frameOf(vehicle->wheelNode2.get())};
        // The same steps as the race's: updates by priority, then actions.
        for (std::uint32_t i = 0; i < recording.steps && game->hero; ++i) {
            sandbox.step();
            track->frames.push_back({poseOf(vehicle), poseOf(vehicle->wheelNode1.get()),
                                     poseOf(vehicle->wheelNode2.get())});
        }
        if (game->hero)
            distance = static_cast<int>(game->hero->getPosition().x * 0.01f);
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    if (distance != recording.figures.distance) {
        why = "driven again it ends at " + std::to_string(distance) + ", not at " +
              std::to_string(recording.figures.distance) + ": the physics have changed";
        return nullptr;
    }
    return track;
}

void HelloWorld::attachBestRun() {
    const auto best = BestRuns::load(vehicleNumber, worldNumber, levelFileDigest);
    // The run the player chose to race, asked for this run only.
    const auto rival = takeRival();
    if (best) {
        bestDistance = best->figures.distance;
        bestTotal = best->figures.total;
        bestFlag = addBestRunFlag(this, best->figures.distance);
    }
    // A watched run shows what was recorded and nothing else.
    if (watched)
        return;
    const bool racesRival = rival && rival->vehicle == vehicleNumber &&
                            rival->world == worldNumber && rival->seed == runSeed &&
                            rival->levelDigest == levelFileDigest;
    const auto& raced = racesRival ? rival : best;
    if (!raced || raced->seed != runSeed)
        return;
    std::string why;
    const auto track = driveGhost(*raced, why);
    if (!track) {
        noteNoGhost((racesRival ? std::string("the run raced")
                                : BestRuns::pathFor(vehicleNumber, worldNumber, levelFileDigest)) +
                    ": " + why);
        return;
    }
    ghost = GhostView::create(sceneBatch, track);
    if (ghost)
        addChild(ghost);
}
