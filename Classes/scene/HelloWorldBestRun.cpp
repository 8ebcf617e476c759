// What a run shows of its vehicle's best run, and the best run driven again
// for its ghost.

#include <memory>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/EngineContext.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/Scheduler.h"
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

// The scheduler and action manager a ghost is driven on, and the context
// that hands them to its nodes. Never destroyed: the nodes of a drive are
// freed at the end of the frame, after the drive, and still reach it.
struct SandboxSteps {
    engine::Scheduler scheduler;
    engine::ActionManager actions;
    engine::EngineContext context;
};

SandboxSteps& sandboxSteps() {
    static auto* steps = new SandboxSteps();
    return *steps;
}

// While it lives, new nodes schedule and run actions on a context of their
// own, sound plays nowhere and new runs play recording: a run made meanwhile
// is driven apart from the frame's, unheard and unseen.
class Sandbox {
  public:
    explicit Sandbox(std::shared_ptr<const RunRecording> recording)
        : steps(sandboxSteps()),
          current(contextFor(steps)),
          audio(engine::AudioEngine::getInstance()->getDevice()),
          watched(HelloWorld::getWatchedRecording()) {
        engine::AudioEngine::getInstance()->setDevice(nullptr);
        HelloWorld::setWatchedRecording(std::move(recording));
    }
    ~Sandbox() {
        HelloWorld::setWatchedRecording(watched);
        engine::AudioEngine::getInstance()->setDevice(audio);
        steps.scheduler.unscheduleAll();
        steps.actions.removeAllActions();
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    engine::Scheduler& scheduler() { return steps.scheduler; }
    engine::ActionManager& actions() { return steps.actions; }

  private:
    // Everything the frame's context has, but the steps.
    static engine::EngineContext& contextFor(SandboxSteps& steps) {
        steps.context = engine::EngineContext::current();
        steps.context.scheduler = &steps.scheduler;
        steps.context.actionManager = &steps.actions;
        // Only the vehicle's places are kept.
        steps.context.stepsUnseen = true;
        return steps.context;
    }

    SandboxSteps& steps;
    engine::CurrentContext current;
    engine::AudioDevice* audio;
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
        engine::Scheduler& scheduler = sandbox.scheduler();
        engine::ActionManager& actions = sandbox.actions();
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
            scheduler.update(engine::FixedStep::kStep);
            actions.update(engine::FixedStep::kStep);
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
