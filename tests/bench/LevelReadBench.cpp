// Reading the game's level into a world, and its ramp shapes into the shape
// library: time and heap allocations per read.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/base/AllocCounter.h"
#include "engine/resources/PlistReader.h"
#include "level/GB2ShapeCache-x.h"
#include "level/SVGParser.h"

static void BM_ReadLevelFile(benchmark::State& state) {
    const std::string path = VELKARO_SOURCE_DIR "/assets/hd/Velkaro1.svg";
    std::uint64_t allocations = 0;
    int bodies = 0;
    for (auto _ : state) {
        b2World world({0, -10});
        const std::uint64_t before = engine::allocationCount();
        SVGParser parser(&world, {});
        parser.parseSVGFile(path);
        allocations += engine::allocationCount() - before;
        bodies = world.GetBodyCount();
        benchmark::DoNotOptimize(bodies);
    }
    state.counters["allocs_per_read"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_ReadLevelFile);

static void BM_LoadRampShapes(benchmark::State& state) {
    const engine::Value plist = engine::readPlistFile(VELKARO_SOURCE_DIR "/assets/hd/Ramp.plist");
    GB2ShapeCache& cache = *GB2ShapeCache::sharedGB2ShapeCache();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::allocationCount();
        cache.addShapesWithDictionary(plist, "Ramp.plist");
        allocations += engine::allocationCount() - before;
    }
    state.counters["allocs_per_load"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    cache.reset();
}
BENCHMARK(BM_LoadRampShapes);
