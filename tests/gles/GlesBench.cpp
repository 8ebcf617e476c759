// A frame of a run drawn by the GLES backend beside the same frame drawn by
// the SDL backend, both on the same GL implementation (llvmpipe without a
// GPU: SDL's offscreen driver gives its OpenGL renderer an EGL surface), and
// the allocations of each. The frame is recorded from the game itself, started
// through the library's entry points.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "EglContext.h"
#include "FrameCompare.h"
#include "VelkaroJni.h"
#include "engine/base/AllocCounter.h"
#include "engine/platform/gles/GlesBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "scene/HelloWorld.h"
#include "unit/engine/TempDir.h"
#include "vehicles/JoystickCar.h"

using namespace engine;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr std::int64_t kFrameNanos = 16'666'667;

/// The game, started once, driving its first run; the draw queue of a frame
/// of it, recorded.
struct Game {
    EglContext egl;
    test::TempDir data;
    std::int64_t clock = 1'000'000'000;
    RenderQueue recorded;
    bool ready = false;

    Game() {
        if (!egl.create(kWidth, kHeight))
            return;
        FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        FileUtils::getInstance().setWritablePath(data.path());
        Settings::getInstance().setFilePath(data.file("settings.plist"));
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(nullptr, nullptr, kWidth,
                                                                     kHeight);
        // Straight into a run: the way there is the tests' business.
        Settings::getInstance().setIntegerForKey("number", 1);
        Director::getInstance()->replaceScene(HelloWorld::scene());
        frames(60);
        const Vec2 forward =
            designToWindow(backend()->viewport(), JoystickCar::buttonCentre(JoystickCar::kForward));
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchBegan(nullptr, nullptr, 0,
                                                                           forward.x, forward.y);
        frames(120);
        recorded = Director::getInstance()->getRenderQueue();
        ready = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock += kFrameNanos;
            Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(nullptr, nullptr, clock);
        }
    }
    static GlesBackend* backend() {
        return dynamic_cast<GlesBackend*>(Director::getInstance()->getBackend());
    }
};

Game& game() {
    static Game instance;
    return instance;
}

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_GlesFrameOfARun(benchmark::State& state) {
    Game& g = game();
    if (!g.ready || !g.egl.makeCurrent()) {
        state.SkipWithError("no off-screen GLES 2 context");
        return;
    }
    GlesBackend* backend = Game::backend();
    backend->render(g.recorded);
    glFinish();
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        backend->render(g.recorded);
        glFinish();
    }
    reportAllocations(state, before);
    state.counters["draw_calls"] = g.recorded.drawCalls();
}
BENCHMARK(BM_GlesFrameOfARun)->Unit(benchmark::kMillisecond);

void BM_SdlFrameOfARun(benchmark::State& state) {
    Game& g = game();
    if (!g.ready) {
        state.SkipWithError("no off-screen GLES 2 context");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlBackend sdl;
    BackendConfig config;
    config.mute = true;
    if (!sdl.init(config)) {
        state.SkipWithError("no SDL renderer on the offscreen driver");
        return;
    }
    RetargetedQueue retargeted(sdl);
    const RenderQueue queue = retargeted.map(g.recorded);
    sdl.render(queue);
    glFinish();
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        sdl.render(queue);
        glFinish();
    }
    reportAllocations(state, before);
    state.counters["draw_calls"] = queue.drawCalls();
}
BENCHMARK(BM_SdlFrameOfARun)->Unit(benchmark::kMillisecond);

// The whole frame through the entry point: the run's update, the queue built
// and drawn.
void BM_GlesHostFrameOfARun(benchmark::State& state) {
    Game& g = game();
    if (!g.ready || !g.egl.makeCurrent()) {
        state.SkipWithError("no off-screen GLES 2 context");
        return;
    }
    const std::uint64_t before = allocationCount();
    std::uint64_t plainFrames = 0;
    for (auto _ : state) {
        const std::uint64_t frameStart = allocationCount();
        g.frames(1);
        glFinish();
        plainFrames += allocationCount() == frameStart;
    }
    reportAllocations(state, before);
    state.counters["frames_without_allocs"] =
        benchmark::Counter(static_cast<double>(plainFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GlesHostFrameOfARun)->Unit(benchmark::kMillisecond);

}  // namespace
