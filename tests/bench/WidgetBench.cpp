// Widgets that change every frame must not touch the heap once warmed up: the
// counters "allocs_per_call" and "allocs_per_frame" must read 0.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/base/AllocCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using namespace engine;

void BM_LabelSetString(benchmark::State& state) {
    FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    FileUtils::getInstance().setSearchPaths({"hd"});
    Director::getInstance()->setContentScaleFactor(2);
    RefPtr<LabelBMFont> label = LabelBMFont::create("00", "MainFont.fnt");
    // What the game shows: a countdown and a score caption.
    char texts[16][24];
    for (int i = 0; i < 16; ++i)
        std::snprintf(texts[i], sizeof texts[i], i % 2 ? "%02d" : "Total Spin %d", i * 37);
    int n = 0;
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        label->setString(texts[n++ & 15]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    label.reset();
    BMFontCache::getInstance()->removeAll();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_LabelSetString);

void BM_SmokeFrame(benchmark::State& state) {
    RefPtr<ParticleSmoke> smoke = ParticleSmoke::create();
    RenderQueue queue;
    // Warm up until the pool is as full as the smoke gets.
    for (int i = 0; i < 600; ++i)
        smoke->update(1.0f / 60);
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        smoke->update(1.0f / 60);
        queue.clear();
        smoke->visit(queue, AffineTransform::identity(), 1.0f);
        benchmark::DoNotOptimize(queue.drawCalls());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["particles"] = smoke->getParticleCount();
    smoke.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_SmokeFrame);

}  // namespace
