// Frame cost, draw calls and allocations of the engine's frame loop, and the
// start-up to the first frame.

#include <benchmark/benchmark.h>

#include "app/GameApplication.h"
#include "app/StartupFiles.h"
#include "engine/base/AllocCounter.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/ScratchStorage.h"

using namespace engine;

namespace {

// A headless engine over the real assets, writing into a scratch folder, torn
// down when it goes.
struct HeadlessEngine {
    HeadlessBackend backend;
    test::ScratchStorage storage;
    HeadlessEngine() {
        backend.init(BackendConfig{});
        FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        FileUtils::getInstance().setSearchPaths({"hd"});
        attachBackend(backend);
        Director::getInstance()->setContentScaleFactor(2.0f);
    }
    ~HeadlessEngine() { stopEngine(backend); }
};

struct BenchApp : GameApplication {};

}  // namespace

// 200 sprites of one atlas under a batch: one draw call for all of them, and a
// steady frame that allocates nothing.
static void BM_FrameWith200AtlasSprites(benchmark::State& state) {
    HeadlessEngine engine;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Scene.plist");
    const auto names = SpriteFrameCache::getInstance()->frameNames();
    Scene* scene = Scene::create();
    SpriteFrame* first = SpriteFrameCache::getInstance()->spriteFrameByName(names.front());
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(first->getTexture());
    scene->addChild(batch);
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(names[i % names.size()]);
        s->setPosition(static_cast<float>(i % 20) * 24, static_cast<float>(i / 20) * 32);
        s->setScale(0.25f);
        batch->addChild(s);
    }
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    for (int i = 0; i < 5; ++i)
        director->mainLoop(1.0f / 60);
    // Counted around each frame: the benchmark library allocates when its loop starts.
    std::uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocationCount();
        director->mainLoop(1.0f / 60);
        allocations += allocationCount() - before;
        ++frames;
    }
    state.counters["draw_calls"] = director->getDrawCallsLastFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWith200AtlasSprites);

// A frame drawing one repeat-wrapped platform of width points under the screen:
// 480 is a plain ground piece, 4,000,000 the widest the level reader accepts
// (100 km). Only the tiles on screen are queued, so both cost the same.
static void BM_FrameWithPlatform(benchmark::State& state) {
    HeadlessEngine engine;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("platforms.plist");
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("platform.png");
    frame->getTexture()->setRepeat(true);
    Scene* scene = Scene::create();
    Sprite* platform = Sprite::createWithSpriteFrame(frame);
    const float width = static_cast<float>(state.range(0));
    platform->setTextureRect(Rect(platform->getTextureRect().origin, Size(width, 87)));
    platform->setAnchorPoint({0, 1});
    platform->setPosition(240 - width / 2, 87);
    scene->addChild(platform);
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    state.counters["vertices"] = static_cast<double>(director->getRenderQueue().vertices().size());
}
BENCHMARK(BM_FrameWithPlatform)->Arg(480)->Arg(4000000);

// Start-up as the program runs it: geometry, the four atlases, the effects,
// the first scene, and its first frame. The atlases decode on worker threads,
// so CPU time counts the whole process: on two cores that sum is the wait.
static void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessEngine engine;
        BenchApp app;
        app.applicationDidFinishLaunching();
        Director::getInstance()->mainLoop(1.0f / 60);
        benchmark::DoNotOptimize(Director::getInstance()->getDrawCallsLastFrame());
    }
}
BENCHMARK(BM_StartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The check of the files start-up cannot do without (assets folder, atlases
// and their pictures' headers, font, ramp shapes), part of the start-up above.
static void BM_StartupFileChecks(benchmark::State& state) {
    HeadlessEngine engine;
    const std::vector<std::string> atlases(std::begin(GameApplication::kAtlases),
                                           std::end(GameApplication::kAtlases));
    for (auto _ : state) {
        BMFontCache::getInstance()->removeAll();
        benchmark::DoNotOptimize(missingStartupFiles(atlases));
    }
}
BENCHMARK(BM_StartupFileChecks)->Unit(benchmark::kMillisecond);
