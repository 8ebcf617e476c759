// The cost of one game frame with a vehicle driving, without drawing (physics
// and game logic) and with the draw queue built, beside the cost of the
// physics world's own step inside the same frames; and the heap allocations
// and draw calls a frame makes.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "bench/BenchLevels.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AllocCounter.h"
#include "engine/base/ApartTimer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "hud/KeptRuns.h"
#include "hud/ReplayTheatre.h"
#include "level/LevelFile.h"
#include "level/Pickup.h"
#include "level/circle.h"
#include "replay/GhostRun.h"
#include "replay/RunTape.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/ScratchStorage.h"
#include "vehicles/Autopilot.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
// A run is started afresh this often, so the vehicle is always on its way.
constexpr int kFramesPerRun = 20 * 60;
constexpr int kSettleFrames = 30;
constexpr int kForwardFinger = 7;
constexpr long kSeed = 7;

// A headless engine over the real assets, writing its settings, scores and
// best runs into a scratch folder.
struct HeadlessGame {
    HeadlessBackend backend;
    test::ScratchStorage storage;
    HeadlessGame() {
        backend.init(BackendConfig{});
        FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        FileUtils::getInstance().setSearchPaths({"hd"});
        attachBackend(backend);
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
        director->setContentScaleFactor(2.0f);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    ~HeadlessGame() { stopEngine(backend); }

    // A new run of the Race Car with Forward held, or driven by the autopilot,
    // settled on the ground.
    HelloWorld* startRun(bool autopilot = false) {
        Director* director = Director::getInstance();
        TouchDispatcher* touches = director->getTouchDispatcher();
        touches->touchEnded(kForwardFinger, JoystickCar::buttonCentre(JoystickCar::kForward));
        RunSeeds::seed(kSeed);
        Settings::getInstance().setIntegerForKey("number", 1);
        Scene* scene = HelloWorld::scene();
        director->replaceScene(scene);
        director->mainLoop(kFrame);
        auto* game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        if (autopilot)
            scene->addChild(Autopilot::create(game), 0);
        else
            touches->touchBegan(kForwardFinger, JoystickCar::buttonCentre(JoystickCar::kForward));
        for (int i = 0; i < kSettleFrames; ++i)
            director->mainLoop(kFrame);
        return game;
    }
};

// The chassis touches a meter pickup or the ball: touching one runs actions.
bool touchesPickup(const HelloWorld* game) {
    const auto* vehicle = dynamic_cast<const VehicleRig*>(game->hero);
    bool touching = false;
    if (vehicle)
        vehicle->forEachContact([&touching](const ContactRecord& r) {
            const BodyNode* node = BodyNode::fromBody(r.otherFixture->GetBody());
            touching = dynamic_cast<const Pickup*>(node) || dynamic_cast<const circle*>(node);
            return touching;
        });
    return touching;
}

// Runs frame() once per iteration on a driving run and reports its cost (and, when it draws, the
// most draw calls of a frame) beside the world step's own time, taken from the world's profile of
// the same frames. The meters are kept full so the vehicle never runs dry. A plain frame makes no
// ground piece, removes no body and has the chassis touch no pickup before or after it; plain
// frames allocate nothing.
template <typename Frame>
void driveFrames(benchmark::State& state, bool draws, Frame frame, bool autopilot = false) {
    HeadlessGame engine;
    Director* director = Director::getInstance();
    HelloWorld* game = engine.startRun(autopilot);
    double autopilotSeconds = 0;
    int framesInRun = 0;
    double frameSeconds = 0, slowestFrameSeconds = 0;
    double stepMilliseconds = 0;
    std::uint64_t frames = 0, allocations = 0;
    std::uint64_t plainFrames = 0, plainAllocations = 0, plainFramesWithAllocations = 0;
    int drawCallsMax = 0;
    double distance = 0;
    for (auto _ : state) {
        if (framesInRun == kFramesPerRun || !game || !game->hero) {
            state.PauseTiming();
            distance += game && game->hero ? game->hero->getPosition().x : 0;
            game = engine.startRun(autopilot);
            framesInRun = 0;
            state.ResumeTiming();
        }
        game->run.fuelUsed = game->run.waterUsed = game->run.tyreWear = 0;
        const int piece = game->lastGroundPiece;
        const int bodies = game->getWorld()->GetBodyCount();
        const bool touchedBefore = touchesPickup(game);
        const std::uint64_t allocationsBefore = allocationCount();
        ApartTimer::take();
        const auto start = std::chrono::steady_clock::now();
        frame(director);
        const auto end = std::chrono::steady_clock::now();
        autopilotSeconds += ApartTimer::take();
        const std::uint64_t made = allocationCount() - allocationsBefore;
        const double seconds = std::chrono::duration<double>(end - start).count();
        frameSeconds += seconds;
        slowestFrameSeconds = std::max(slowestFrameSeconds, seconds);
        stepMilliseconds += game->getWorld()->GetProfile().step;
        drawCallsMax = std::max(drawCallsMax, director->getDrawCallsLastFrame());
        ++frames;
        ++framesInRun;
        allocations += made;
        if (game->lastGroundPiece == piece && game->getWorld()->GetBodyCount() == bodies &&
            !touchedBefore && !touchesPickup(game)) {
            ++plainFrames;
            plainAllocations += made;
            plainFramesWithAllocations += made > 0;
        }
    }
    const double stepSeconds = stepMilliseconds / 1000;
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(frames);
    // A stall shows here before it moves the mean.
    state.counters["frame_max_us"] = 1e6 * slowestFrameSeconds;
    if (autopilot) {
        // The driver's own time is inside the frame's; it is reported beside it.
        state.counters["autopilot_us"] = 1e6 * autopilotSeconds / static_cast<double>(frames);
        state.counters["autopilot_over_step"] =
            stepMilliseconds > 0 ? autopilotSeconds * 1000 / stepMilliseconds : 0;
    }
    state.counters["world_step_us"] = 1e6 * stepSeconds / static_cast<double>(frames);
    state.counters["frame_over_step"] = stepSeconds > 0 ? frameSeconds / stepSeconds : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_plain_frame"] =
        plainFrames ? static_cast<double>(plainAllocations) / static_cast<double>(plainFrames) : 0;
    state.counters["plain_frames_with_allocs"] = static_cast<double>(plainFramesWithAllocations);
    state.counters["plain_frames"] = static_cast<double>(plainFrames);
    if (draws)
        state.counters["draw_calls_max"] = drawCallsMax;
    state.counters["metres_per_run"] =
        (distance + (game && game->hero ? game->hero->getPosition().x : 0)) / kPixelsPerMetre /
        (1.0 + static_cast<double>(frames / kFramesPerRun));
}

}  // namespace

namespace {

// The director's update work (schedulers, actions, the pool) without the drawing.
void updateWork(Director* director) {
    director->getScheduler()->update(kFrame);
    director->getActionManager()->update(kFrame);
    AutoreleasePool::instance().drain();
}

// The runs started while it lives play on a level file of this text.
class LevelInPlay {
  public:
    explicit LevelInPlay(const std::string& svg)
        : path_(std::filesystem::temp_directory_path() /
                ("velkaro-bench-level-" + std::to_string(::getpid()) + ".svg")) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file) {
            std::fwrite(svg.data(), 1, svg.size(), file);
            std::fclose(file);
        }
        setLevelFileName(path_.string());
    }
    ~LevelInPlay() {
        setLevelFileName(kOwnLevelFile);
        std::filesystem::remove(path_);
    }
    LevelInPlay(const LevelInPlay&) = delete;
    LevelInPlay& operator=(const LevelInPlay&) = delete;

  private:
    std::filesystem::path path_;
};

}  // namespace

static void BM_GameFrameDriving(benchmark::State& state) {
    driveFrames(state, false, updateWork);
}
BENCHMARK(BM_GameFrameDriving)->Iterations(6000);

// The same work with the Race Car driving over an outline of 280,000 edges a
// fifth of a pixel long, and beside it over a traced drawing of 27,000 paths
// in the sky: the first is what simplifying short edges is for, the second
// must cost what it always has. Fewer frames: a stall here is long.
static void BM_GameFrameDenseOutline(benchmark::State& state) {
    const LevelInPlay level(bench_levels::denseOutline());
    driveFrames(state, false, updateWork);
}
BENCHMARK(BM_GameFrameDenseOutline)->Iterations(600)->Unit(benchmark::kMillisecond);

static void BM_GameFrameTracedDrawing(benchmark::State& state) {
    const LevelInPlay level(bench_levels::tracedDrawing());
    driveFrames(state, false, updateWork);
}
BENCHMARK(BM_GameFrameTracedDrawing)->Iterations(600)->Unit(benchmark::kMillisecond);

// The director's whole frame: the same update work, then the scene visited
// into the draw queue and handed to the headless backend, which counts it
// without rasterising.
static void BM_GameFrameDrivingDrawn(benchmark::State& state) {
    driveFrames(state, true, [](Director* director) { director->mainLoop(kFrame); });
}
BENCHMARK(BM_GameFrameDrivingDrawn)->Iterations(6000);

// The recorder's share of a step: the pad's buttons taken and run-length
// coded, with Jump pressed or released every half second, more often than a
// player does; the recording is reserved ahead, so a step allocates nothing.
static void BM_RecorderStep(benchmark::State& state) {
    constexpr int kStepsPerChange = 30;
    HeadlessGame engine;
    HelloWorld* game = engine.startRun();
    RunTape* tape = game ? game->tape : nullptr;
    if (!tape) {
        state.SkipWithError("no tape in the run");
        return;
    }
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    const Vec2 jump = JoystickCar::buttonCentre(JoystickCar::kJump);
    double seconds = 0;
    std::uint64_t steps = 0, allocations = 0;
    bool held = false;
    for (auto _ : state) {
        held = !held;
        if (held)
            touches->touchBegan(kForwardFinger + 1, jump);
        else
            touches->touchEnded(kForwardFinger + 1, jump);
        const std::uint64_t before = allocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerChange; ++i)
            tape->update(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += allocationCount() - before;
        steps += kStepsPerChange;
    }
    state.counters["recorder_us"] = 1e6 * seconds / static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["steps_recorded"] = static_cast<double>(tape->recording().steps);
}
BENCHMARK(BM_RecorderStep)->Iterations(3000);

// The ghost of a best run: getting it ready (the run driven again in a world
// of its own, once before a race) and its share of a step in the race (three
// sprites put where the track says), with its allocations per step.
static void BM_GhostStep(benchmark::State& state) {
    constexpr int kBestSteps = 60 * 60;
    HeadlessGame engine;
    HelloWorld* best = engine.startRun();
    for (int i = 0; i < kBestSteps && best && best->hero; ++i)
        Director::getInstance()->mainLoop(kFrame);
    if (!best || !best->tape) {
        state.SkipWithError("no best run");
        return;
    }
    const RunRecording recording = best->tape->finish(figuresOf(*best));
    std::string why;
    const auto prepareStart = std::chrono::steady_clock::now();
    const auto track = HelloWorld::driveGhost(recording, why);
    const double prepareSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - prepareStart).count();
    HelloWorld* race = engine.startRun();
    GhostView* ghost = race && track ? GhostView::create(race->getSceneBatch(), track) : nullptr;
    if (!ghost) {
        state.SkipWithError(("no ghost: " + why).c_str());
        return;
    }
    race->addChild(ghost);
    double seconds = 0;
    std::uint64_t steps = 0, allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount();
        const auto start = std::chrono::steady_clock::now();
        ghost->update(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += allocationCount() - before;
        ++steps;
    }
    state.counters["ghost_us"] = 1e6 * seconds / static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["prepare_ms"] = 1e3 * prepareSeconds;
    state.counters["prepared_steps"] = static_cast<double>(track->frames.size());
}
BENCHMARK(BM_GhostStep)->Iterations(3000);

// The same update work with the autopilot driving: its flight forecasts beside
// the world step.
static void BM_GameFrameAutopilot(benchmark::State& state) {
    driveFrames(state, false, updateWork, true);
}
BENCHMARK(BM_GameFrameAutopilot)->Iterations(6000);

// A seek in a watched run of ten minutes: forward from the start to the end,
// and back from the end to a step before it. Each starts from the run kept
// nearest before its target: between seeks the run is held for the frames the
// keeping takes (as a player watching leaves them), counted apart. The median
// and worst of 20 seeks each, with the frame that shows where the seek landed.
static void BM_ReplaySeekToTheEnd(benchmark::State& state) {
    constexpr int kSteps = 10 * 60 * 60;
    constexpr int kVehicle = 3;
    // The built-in driver's run of vehicle 3 on this seed lasts past ten minutes.
    constexpr std::uint32_t kLongRunSeed = 54;
    const bool back = state.range(0) != 0;
    HeadlessGame engine;
    Director* director = Director::getInstance();
    Settings::getInstance().setIntegerForKey("number", kVehicle);
    RunSeeds::seed(kLongRunSeed);
    Scene* driven = HelloWorld::scene();
    auto* driver = dynamic_cast<HelloWorld*>(driven->getChildren().front());
    driven->addChild(Autopilot::create(driver), 0);
    director->replaceScene(driven);
    for (int i = 0; i <= kSteps && driver->hero && !director->isPaused(); ++i)
        director->mainLoop(kFrame);
    auto recording = std::make_shared<RunRecording>(driver->tape->finish(figuresOf(*driver)));
    HelloWorld::setWatchedRecording(recording);
    director->replaceScene(HelloWorld::scene());
    director->mainLoop(kFrame);
    const auto theatreNow = [] {
        const HUD* hud = HUD::ofRunningScene();
        return hud ? hud->getChildOfType<ReplayTheatre>() : nullptr;
    };
    if (!theatreNow()) {
        state.SkipWithError("no theatre in the watched run");
        return;
    }
    const auto heapInUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    const double heapBefore = heapInUse();
    double keptHeap = -1;
    // Held frames until every kept run stands at its point again.
    std::uint64_t keepingFrames = 0;
    double keepingSeconds = 0;
    const auto keep = [&] {
        const auto start = std::chrono::steady_clock::now();
        do {
            director->mainLoop(kFrame);
            ++keepingFrames;
        } while (!theatreNow()->keptRuns()->ready());
        keepingSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ms;
    for (auto _ : state) {
        // From the start, or from the end.
        theatreNow()->seekTo(back ? recording->steps : 0);
        director->mainLoop(kFrame);
        theatreNow()->togglePause();
        keep();
        if (keptHeap < 0)
            keptHeap = heapInUse() - heapBefore;
        const auto start = std::chrono::steady_clock::now();
        theatreNow()->seekTo(back ? recording->steps - 1 : recording->steps);
        director->mainLoop(kFrame);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(1e3 * seconds);
        theatreNow()->togglePause();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["recorded_s"] = recording->steps * static_cast<double>(kFrame);
    state.counters["landed_s"] = theatreNow()->positionSeconds();
    state.counters["keeping_frames"] = static_cast<double>(keepingFrames) / ms.size();
    state.counters["keeping_ms"] = 1e3 * keepingSeconds / static_cast<double>(ms.size());
    // The heap the kept runs hold, all standing (a run more is shown).
    state.counters["kept_mb"] = keptHeap / (1 << 20);
    HelloWorld::setWatchedRecording(nullptr);
}
BENCHMARK(BM_ReplaySeekToTheEnd)
    ->ArgName("back")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A spin's count and its "+100" on the HUD: the frames that show them, after
// the one that made them, step their actions and draw allocating nothing.
static void BM_SpinBonusFrame(benchmark::State& state) {
    HeadlessGame engine;
    HelloWorld* game = engine.startRun();
    HUD* hud = game ? game->hud : nullptr;
    if (!hud || !hud->spinBonus) {
        state.SkipWithError("no spin bonus on the HUD");
        return;
    }
    Director* director = Director::getInstance();
    RenderQueue queue;
    int spins = 0;
    std::uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        if (!hud->spinBonus->isVisible()) {
            state.PauseTiming();
            hud->displayspin(++spins);
            state.ResumeTiming();
        }
        const std::uint64_t before = allocationCount();
        director->getActionManager()->update(kFrame);
        queue.clear();
        hud->visit(queue, AffineTransform::identity(), 1.0f);
        AutoreleasePool::instance().drain();
        allocations += allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["spins"] = spins;
}
BENCHMARK(BM_SpinBonusFrame)->Iterations(3000);
