// Reading the game's level into a world, and its ramp shapes into the shape
// library: time and heap allocations per read.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchLevels.h"
#include "engine/base/AllocCounter.h"
#include "engine/resources/PlistReader.h"
#include "level/GB2ShapeCache-x.h"
#include "level/SVGParser.h"

static void BM_ReadLevelFile(benchmark::State& state) {
    // Built outside the loop, so the string's own allocation is not in the count.
    const std::string path = VELKARO_SOURCE_DIR "/assets/hd/Velkaro1.svg";
    std::uint64_t allocations = 0;
    int bodies = 0;
    for (auto _ : state) {
        // A fresh world for each pass keeps bodies from piling up. Its construction and
        // destruction are timed, but the allocation count starts only after it is built.
        b2World world({0, -10});
        const std::uint64_t before = engine::allocationCount();
        SVGParser parser(&world, {});
        parser.parseSVGFile(path);
        allocations += engine::allocationCount() - before;
        // Read here because the world, and its bodies with it, goes at the end of the pass.
        bodies = world.GetBodyCount();
        benchmark::DoNotOptimize(bodies);
    }
    state.counters["allocs_per_read"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_ReadLevelFile);

static void BM_LoadRampShapes(benchmark::State& state) {
    // The plist is parsed once, ahead of the loop, so the figures cover only turning the parsed
    // dictionary into shapes.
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
    // The cache is a shared singleton that outlives this function, so it is reset before other
    // benchmarks run in the same process.
    cache.reset();
}
BENCHMARK(BM_LoadRampShapes);

namespace {

// A level of one path with edges edges: dynamic when physics says so.
std::string pathLevel(int edges, const char* physics) {
    std::string d = "M 0,0";
    // x grows by one with each edge while y climbs from 0 to 6 and drops back, so the line never
    // crosses itself. Three edges give "M 0,0 L 1,1 L 2,2 L 3,3", and the seventh ends at 7,0.
    for (int i = 1; i <= edges; ++i)
        d += " L " + std::to_string(i) + "," + std::to_string(i % 7);
    // physics goes into the attribute unescaped, so it must not contain a double quote or other
    // XML markup.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="800" height="480"><g inkscape:label="physics"><path d=")" +
           d + R"(" physics=")" + physics + R"("/></g></svg>)";
}

void readLevelText(benchmark::State& state, const std::string& level) {
    int edges = 0;
    for (auto _ : state) {
        b2World world({0, -10});
        SVGParser parser(&world, {});
        parser.parseSVGText(level);
        // Box2D keeps one broad-phase proxy for each child of a shape, so a chain of 1000 edges
        // counts as 1000. A world left without bodies gives 0.
        edges = world.GetBodyList() ? static_cast<int>(world.GetProxyCount()) : 0;
        benchmark::DoNotOptimize(edges);
    }
    // Rates per millisecond of reading: flat across sizes when loading is linear.
    const double perMs = static_cast<double>(state.iterations()) / 1e3;
    state.counters["edges"] = edges;
    state.counters["bytes"] = static_cast<double>(level.size());
    // kIsRate divides by the elapsed seconds, and perMs has already divided the passes by 1000. So
    // 50 passes over 10000 edges in 0.5 s give 10000 * 0.05 / 0.5 = 1000 edges per millisecond.
    state.counters["edges_per_ms"] = benchmark::Counter(edges * perMs, benchmark::Counter::kIsRate);
    state.counters["kib_per_ms"] = benchmark::Counter(
        static_cast<double>(level.size()) / 1024 * perMs, benchmark::Counter::kIsRate);
}

}  // namespace

// Level loading against its size: a dynamic path of 1k, 10k and 100k edges.
static void BM_ReadDynamicPath(benchmark::State& state) {
    readLevelText(state, pathLevel(static_cast<int>(state.range(0)), "density=1"));
}
BENCHMARK(BM_ReadDynamicPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Uses the same geometry and sizes as the dynamic case, so the two differ only in the physics
// text.
static void BM_ReadStaticPath(benchmark::State& state) {
    readLevelText(state, pathLevel(static_cast<int>(state.range(0)), ""));
}
BENCHMARK(BM_ReadStaticPath)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The outline of very short edges and the traced drawing the frame benchmarks
// drive over: what reading them costs and how many edges they come to.
static void BM_ReadDenseOutline(benchmark::State& state) {
    readLevelText(state, bench_levels::denseOutline());
}
BENCHMARK(BM_ReadDenseOutline)->Unit(benchmark::kMillisecond);

static void BM_ReadTracedDrawing(benchmark::State& state) {
    readLevelText(state, bench_levels::tracedDrawing());
}
BENCHMARK(BM_ReadTracedDrawing)->Unit(benchmark::kMillisecond);
