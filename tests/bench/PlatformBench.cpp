// Cost of the headless backend's frame: a counted frame must be nearly free
// and allocation-free; a rasterised frame (screenshots only) shows why it is
// not done every frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AllocCounter.h"
#include "engine/platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// quads sprites of 20 x 20 points spread over the design area, from one texture.
RenderQueue spriteQueue(TextureHandle texture, int quads) {
    RenderQueue queue;
    for (int i = 0; i < quads; ++i) {
        // x stays within 0 to 459 and y within 0 to 299, so a 20-point quad always fits in 480 x
        // 320. The steps scatter neighbours: quad 13 lands at 21, 89.
        const float x = static_cast<float>((i * 37) % 460), y = static_cast<float>((i * 53) % 300);
        const Color4B white{255, 255, 255, 255};
        // The corners run round the quad from its smallest x and y, with the second texture
        // coordinate falling from 1 to 0 as y grows.
        const Vertex v[4] = {{{x, y}, white, 0, 1},
                             {{x + 20, y}, white, 1, 1},
                             {{x + 20, y + 20}, white, 1, 0},
                             {{x, y + 20}, white, 0, 0}};
        queue.addQuad(texture, BlendMode::Alpha, v);
    }
    return queue;
}

PixelBuffer picture(int side) {
    // The cast comes first, so the whole product is computed in size_t rather than int. Four bytes
    // a pixel, all 200.
    return {side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 200)};
}

void BM_HeadlessCountedFrame(benchmark::State& state) {
    HeadlessBackend backend;
    backend.init(BackendConfig{});
    // Texture and queue are made once, before counting starts, so the loop submits the same 200
    // quads each time.
    const RenderQueue queue = spriteQueue(backend.createTexture(picture(256), ""), 200);
    std::vector<InputEvent> events;
    // clear() keeps the capacity, so polling one touch a frame never has to grow the vector.
    events.reserve(64);
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        backend.queueTouch(InputEvent::Type::TouchMoved, 0, {10, 10});
        backend.beginFrame(1.0f / 60);
        events.clear();
        backend.pollEvents(events);
        backend.render(queue);
        backend.endFrame(1.0f / 60);
    }
    // kAvgIterations divides the total by the number of frames, so one allocation over 1000 frames
    // shows as 0.001.
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessCountedFrame);

void BM_HeadlessRasterisedFrame(benchmark::State& state) {
    HeadlessBackend backend;
    backend.init(BackendConfig{});
    const RenderQueue queue =
        spriteQueue(backend.createTexture(picture(256), ""), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Asked for again before each render, whereas the counted benchmark never asks.
        backend.requestRaster();
        backend.render(queue);
    }
    state.counters["draw_calls"] = queue.drawCalls();
}
BENCHMARK(BM_HeadlessRasterisedFrame)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace
