// What the GLES backend does with what the host hands it, apart from drawing:
// frame times, touches in surface pixels, surface sizes, and the silence.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/gles/GlesBackend.h"

using namespace engine;

namespace {

// Checks how the step follows from the gap between two host times. A gap of two refreshes passes
// through whole, while five seconds, no gap or a negative one each give the nominal interval.
TEST(GlesBackend, FrameTimesOfTheHostBecomeStepsWithStallsCappedToOneInterval) {
    constexpr float kInterval = 1.0f / 60;
    const struct {
        const char* what;
        std::int64_t nanosAfterPrevious;
        float step;
    } cases[] = {
        {"a 60 Hz refresh", 16'666'667, 1.0f / 60},
        {"a 120 Hz refresh", 8'333'333, 1.0f / 120},
        {"a dropped frame", 33'333'333, 2.0f / 60},
        {"back from the background", 5'000'000'000, kInterval},
        {"the same time again", 0, kInterval},
        {"a clock that went back", -1'000'000, kInterval},
    };
    // One backend runs through all cases, so each gap is measured from the time before it. This
    // also shows that a stall does not spoil the step after it.
    GlesBackend backend;
    // System.nanoTime may be anywhere, below zero too: the first step crosses it.
    std::int64_t now = -8'333'333;
    backend.setFrameTime(now);
    // There is no earlier time to subtract yet, so the nominal interval is expected.
    EXPECT_FLOAT_EQ(backend.beginFrame(kInterval), kInterval) << "the first frame";
    for (const auto& c : cases) {
        now += c.nanosAfterPrevious;
        backend.setFrameTime(now);
        EXPECT_NEAR(backend.beginFrame(kInterval), c.step, 1e-6) << c.what;
    }
}

TEST(GlesBackend, TouchesInSurfacePixelsArriveInDesignPoints) {
    GlesBackend backend;
    BackendConfig config;
    config.windowWidth = 1280;  // scale 2.25, the design area from x = 100
    config.windowHeight = 720;
    backend.init(config);
    // The height sets the scale, 720 / 320 = 2.25, and the 480 points take 1080 pixels, leaving
    // 100 on either side. Surface y runs down and design y runs up: (100, 720) is the design
    // origin and (1180, 0) becomes (1080 / 2.25, 720 / 2.25) = (480, 320).
    backend.queueTouch(InputEvent::Type::TouchBegan, 3, {100, 720});
    backend.queueTouch(InputEvent::Type::TouchEnded, 3, {1180, 0});
    // The size changes while two touches are still waiting. They must keep the mapping that held
    // when they were queued; at the new scale of 1 the first would no longer land on the origin.
    backend.surfaceChanged(480, 320);
    backend.queueTouch(InputEvent::Type::TouchCancelled, 4, {240, 160});
    std::vector<InputEvent> events;
    backend.pollEvents(events);
    // Stops the test on a wrong count, since the loop below uses the same index for the expected
    // array.
    ASSERT_EQ(events.size(), 3u);
    const struct {
        InputEvent::Type type;
        int id;
        Vec2 design;
    } expected[] = {
        {InputEvent::Type::TouchBegan, 3, {0, 0}},
        {InputEvent::Type::TouchEnded, 3, {480, 320}},
        {InputEvent::Type::TouchCancelled, 4, {240, 160}},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_NEAR(events[i].location.x, expected[i].design.x, 1e-3);
        EXPECT_NEAR(events[i].location.y, expected[i].design.y, 1e-3);
    }
    events.clear();
    // The first poll must have emptied the queue, so a second one delivers nothing.
    backend.pollEvents(events);
    EXPECT_TRUE(events.empty());
}

TEST(GlesBackend, ASurfaceWithoutPixelsIsRefusedAndTheOldSizeKept) {
    GlesBackend backend;
    backend.surfaceChanged(800, 600);
    LogCapture log;
    // Zero width, negative height and both zero: one bad side is enough for a refusal, and each
    // refusal is logged separately.
    for (const auto& [w, h] : {std::pair{0, 600}, {800, -1}, {0, 0}})
        backend.surfaceChanged(w, h);
    EXPECT_EQ(log.count("refused"), 3u);
    EXPECT_EQ(backend.windowSize().width, 800);
    EXPECT_EQ(backend.windowSize().height, 600);
}

TEST(GlesBackend, SoundsAreSilentAndSaySoOnce) {
    GlesBackend backend;
    LogCapture log;
    EXPECT_TRUE(backend.audio().preload("/assets/hd/Wining.wav"));
    // Playing reports -1 even though preload succeeded. Three calls, one of them looping, leave a
    // single message in the log.
    EXPECT_EQ(backend.audio().play("/assets/hd/Wining.wav", false), -1);
    EXPECT_EQ(backend.audio().play("/assets/hd/Truck-Brake.wav", true), -1);
    EXPECT_EQ(log.count("silent"), 1u);
}

}  // namespace
