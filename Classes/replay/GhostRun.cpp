/*
 * Drives a stored best run again before the race, notes where chassis and wheels are after each
 * step, and plays that back beside the player. attachBestRun leads: it loads the recording, plants
 * the flag and, if the run may have a ghost, has GhostTrack::drive make the track and GhostView
 * show it. The second drive goes through the same director, audio engine and watched recording as
 * the game itself, so a Sandbox replaces these for its duration and puts them back.
 */
#include "replay/GhostRun.h"

#include <set>

#include "app/SettingsKeys.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "level/GroundStrip.h"
#include "replay/BestRuns.h"
#include "replay/RunTape.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

// The flag: a pole from the top of the ground strip (kGroundTop) with a pennant, between
// the ground (z 5) and the vehicles (z 10).
constexpr float kPoleWidth = 3, kPoleHeight = 56;
constexpr float kPennantWidth = 26, kPennantHeight = 16;
constexpr int kFlagZ = 7;
constexpr engine::Color4B kPoleColour{60, 60, 70, 255};
constexpr engine::Color4B kPennantColour{250, 200, 40, 255};
// Pixels per distance unit.
constexpr float kPixelsPerUnit = 100;
// Under the player's vehicle (z 0) in the scene batch.
constexpr int kGhostZ = -1;

// While it lives, the director steps on subsystems of its own, sound plays
// nowhere and new runs play recording: a run made meanwhile is driven apart
// from the frame's, unheard.
class Sandbox {
  public:
    // The audio device and the watched recording are noted here, before the body replaces them.
    explicit Sandbox(std::shared_ptr<const RunRecording> recording)
        : scheduler(std::make_unique<engine::Scheduler>()),
          actions(std::make_unique<engine::ActionManager>()),
          audio(engine::AudioEngine::getInstance()->getDevice()),
          watched(HelloWorld::getWatchedRecording()) {
        // This is an exchange: from here on the two members hold the director's own scheduler and
        // action manager until the destructor swaps them back.
        engine::Director::getInstance()->swapStepSubsystems(scheduler, actions);
        engine::AudioEngine::getInstance()->setDevice(nullptr);
        HelloWorld::setWatchedRecording(std::move(recording));
    }
    // Runs on every way out of the block in drive, early returns included, so the game gets its
    // own subsystems back even when the run cannot be set up.
    ~Sandbox() {
        HelloWorld::setWatchedRecording(watched);
        engine::AudioEngine::getInstance()->setDevice(audio);
        engine::Director::getInstance()->swapStepSubsystems(scheduler, actions);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

  private:
    std::unique_ptr<engine::Scheduler> scheduler;
    std::unique_ptr<engine::ActionManager> actions;
    engine::AudioDevice* audio;
    std::shared_ptr<const RunRecording> watched;
};

// A missing node gives a pose at the origin, so a frame has its three entries regardless.
GhostTrack::Pose poseOf(const engine::Node* node) {
    return node ? GhostTrack::Pose{node->getPosition(), node->getRotation()} : GhostTrack::Pose{};
}

engine::RefPtr<engine::SpriteFrame> frameOf(const engine::Sprite* sprite) {
    return engine::RefPtr<engine::SpriteFrame>(sprite ? sprite->displayFrame() : nullptr);
}

}  // namespace

std::shared_ptr<const GhostTrack> GhostTrack::drive(const RunRecording& recording,
                                                    std::string& why) {
    if (recording.simulation != RunRecording::kSimulation) {
        why = "it was driven by a version whose physics differ";
        return nullptr;
    }
    auto track = std::make_shared<GhostTrack>();
    track->frames.reserve(recording.steps);
    // Stays -1 when the hero is gone before the end of the drive.
    int distance = -1;
    {
        // Has to come before everything below: the scheduler and action manager fetched next are
        // then the sandbox's, and the new game layer finds the recording to play. The scene is
        // declared later and so is released earlier, while the sandbox still stands.
        Sandbox sandbox(std::make_shared<RunRecording>(recording));
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
        engine::RefPtr<engine::Scene> scene(engine::Scene::create());
        HelloWorld* game = HelloWorld::create();
        JoystickCar* pad = JoystickCar::create();
        auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
        // A hero that is not a VehicleRig gets no tape and ends in the same refusal as a tape that
        // cannot be made.
        RunTape* tape = vehicle ? RunTape::player(game, pad) : nullptr;
        if (!tape) {
            why = "its run could not be set up";
            return nullptr;
        }
        vehicle->setJoystick(pad);
        scene->addChild(game);
        scene->addChild(pad);
        scene->addChild(tape);
        // The director does not run this scene, so its enter and exit calls are made by hand, in
        // the order a scene change would make them.
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        track->pictures = {frameOf(vehicle), frameOf(vehicle->wheelNode1.get()),
                           frameOf(vehicle->wheelNode2.get())};
        // The same steps as the race's: updates by priority, then actions.
        for (std::uint32_t i = 0; i < recording.steps && game->hero; ++i) {
            scheduler->update(engine::FixedStep::kStep);
            actions->update(engine::FixedStep::kStep);
            // Taken after updates and actions, so frame 0 is the state after the first step, not
            // the starting position.
            track->frames.push_back({poseOf(vehicle), poseOf(vehicle->wheelNode1.get()),
                                     poseOf(vehicle->wheelNode2.get())});
        }
        if (game->hero)
            distance = static_cast<int>(game->hero->getPosition().x * 0.01f);
        // Leaving and cleaning up belong inside the block, while the director still has the
        // sandbox's scheduler and action manager.
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    // The final distance is the test that this drive followed the recorded one. A track ending
    // elsewhere is dropped, since it would show a run that never took place.
    if (distance != recording.figures.distance) {
        why = "driven again it ends at " + std::to_string(distance) + ", not at " +
              std::to_string(recording.figures.distance) + ": the physics have changed";
        return nullptr;
    }
    return track;
}

GhostView* GhostView::create(HelloWorld* game, std::shared_ptr<const GhostTrack> track) {
    auto* view = new GhostView();
    // An empty track is refused here because initWith places the sprites on its first frame.
    if (game && track && !track->frames.empty() && view->initWith(game, std::move(track))) {
        view->autorelease();
        return view;
    }
    view->release();
    return nullptr;
}

bool GhostView::initWith(HelloWorld* game, std::shared_ptr<const GhostTrack> ghostTrack) {
    if (!init() || !game->getSceneBatch())
        return false;
    track = std::move(ghostTrack);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = engine::RefPtr<engine::Sprite>(
            engine::Sprite::createWithSpriteFrame(track->pictures[i].get()));
        if (!parts[i])
            return false;
        parts[i]->setOpacity(kOpacity);
        // The sprites are children of the batch, not of this view, so they sort against the
        // player's vehicle there; for the same reason setShown has to go through them one by one.
        game->getSceneBatch()->addChild(parts[i].get(), kGhostZ);
    }
    // Gives the ghost a place before its first update. step is still 0, so that update sets the
    // same frame again.
    place(track->frames.front());
    setShown(ghostShown());
    scheduleUpdateWithPriority(kUpdatePriority);
    return true;
}

void GhostView::update(float) {
    // At the end of its run the ghost stays where it stopped.
    if (step < track->frames.size())
        place(track->frames[step++]);
}

void GhostView::place(const GhostTrack::Frame& frame) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->setPosition(frame[i].position);
        parts[i]->setRotation(frame[i].rotation);
    }
}

// Only the sprites are hidden. update goes on counting steps, so a ghost shown again later is
// where it would have been anyway.
void GhostView::setShown(bool show) {
    shown = show;
    for (auto& part : parts)
        part->setVisible(show);
}

bool ghostShown() {
    // The key stores "hidden", so a player who has never chosen gets 0 and sees the ghost.
    return engine::Settings::getInstance().getIntegerForKey(settings_keys::kGhostHidden, 0) == 0;
}

// Changes the stored choice only; a GhostView that already exists follows through its own
// setShown.
void setGhostShown(bool shown) {
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setIntegerForKey(settings_keys::kGhostHidden, shown ? 0 : 1);
    settings.flush();
}

namespace {

void addFlag(HelloWorld* game, int distance) {
    engine::Node* flag = engine::Node::create();
    engine::LayerGradient* pole =
        engine::LayerGradient::create(kPoleColour, kPoleColour, kPoleWidth, kPoleHeight);
    engine::LayerGradient* pennant = engine::LayerGradient::create(kPennantColour, kPennantColour,
                                                                   kPennantWidth, kPennantHeight);
    if (!flag || !pole || !pennant)
        return;
    // At 3, 40 the pennant starts at the pole's right edge, and its 16 pixels end level with the
    // pole's top at 56.
    pennant->setPosition(kPoleWidth, kPoleHeight - kPennantHeight);
    flag->addChild(pole);
    flag->addChild(pennant);
    // The distance was cut to whole units, so a run that ended at x = 12345 has distance 123 and
    // its flag at 12300.
    flag->setPosition(static_cast<float>(distance) * kPixelsPerUnit, kGroundTop);
    game->addChild(flag, kFlagZ);
    game->bestFlag = flag;
}

// Said once per best run and reason.
void noteNoGhost(const std::string& why) {
    // Lives as long as the program, so a restarted race does not log the same text again; the path
    // in the text keeps vehicles and levels apart.
    static std::set<std::string> told;
    if (told.insert(why).second)
        engine::log("no ghost of the best run: %s", why.c_str());
}

}  // namespace

void attachBestRun(HelloWorld* game) {
    const auto best = BestRuns::load(game->vehicleNumber);
    if (!best)
        return;
    // Distance and flag come before the seed is compared, so they appear on any ground, while the
    // ghost needs the ground it was driven on.
    game->bestDistance = best->figures.distance;
    addFlag(game, best->figures.distance);
    // A watched run shows what was recorded and nothing else.
    if (game->watched || best->seed != game->runSeed)
        return;
    std::string why;
    // The whole run is driven within this call, so the wait grows with the number of recorded
    // steps.
    const auto track = GhostTrack::drive(*best, why);
    if (!track) {
        noteNoGhost(BestRuns::pathFor(game->vehicleNumber) + ": " + why);
        return;
    }
    game->ghost = GhostView::create(game, track);
    // The view has to be in the game layer's tree for its updates to run; without a view the flag
    // alone remains.
    if (game->ghost)
        game->addChild(game->ghost);
}
