#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using namespace engine;

namespace {

// A clock that only moves when slept on, or by a microsecond each time it is
// read (a spinning loop reads it); the sleep can be made to wake late or early.
struct FakeTime {
    double now = 100.0;
    double slept = 0;
    double reads = 0;
    double wakeFactor = 1.0;  // fraction of the asked sleep actually slept
    double wakeLateBy = 0;    // seconds added to every sleep
    static constexpr double kTick = 1e-6;

    FramePacer pacer() {
        return FramePacer(
            [this] {
                now += kTick;
                ++reads;
                return now;
            },
            [this](double s) {
                const double d = s * wakeFactor + wakeLateBy;
                now += d;
                slept += d;
            });
    }
};

}  // namespace

TEST(FramePacerTest, SleepsAllButTheLastHalfMillisecond) {
    constexpr double kInterval = 1.0 / 60;
    const double remainders[] = {0, 0.0003, 0.002, 0.016};
    for (const bool vsync : {false, true}) {
        for (const double remaining : remainders) {
            SCOPED_TRACE(testing::Message()
                         << "vsync " << vsync << ", " << remaining * 1e3 << " ms left");
            FakeTime t;
            const double slack = vsync ? FramePacer::kVsyncSlackSeconds : 0;
            // The frame's work took all of the interval but `remaining`.
            const double frameStart = t.now - (kInterval - slack - remaining);
            const double deadline = frameStart + kInterval - slack;
            const double begin = t.now;
            t.pacer().waitForFrameEnd(frameStart, kInterval, vsync);
            const double spun = (t.now - begin) - t.slept;
            EXPECT_GE(t.now, deadline);
            EXPECT_LE(t.now - deadline, 2 * FakeTime::kTick) << "no oversleep of its own";
            EXPECT_LE(spun, FramePacer::kSpinSeconds + 2 * FakeTime::kTick);
            EXPECT_GE(t.slept, remaining - FramePacer::kSpinSeconds - 2 * FakeTime::kTick);
        }
    }
}

TEST(FramePacerTest, ALateFrameIsNotWaitedFor) {
    FakeTime t;
    const double frameStart = t.now - 0.020;
    t.pacer().waitForFrameEnd(frameStart, 1.0 / 60, false);
    EXPECT_EQ(t.slept, 0);
    EXPECT_EQ(t.reads, 1);
}

TEST(FramePacerTest, AnEarlyWakeSleepsAgainAndALateOneReturnsAtOnce) {
    FakeTime early;
    early.wakeFactor = 0.5;  // interrupted sleeps
    const double start = early.now;
    early.pacer().waitForFrameEnd(start, 0.016, false);
    EXPECT_GE(early.now, start + 0.016);
    EXPECT_LE((early.now - start) - early.slept,
              FramePacer::kSpinSeconds + early.reads * FakeTime::kTick);

    FakeTime late;
    late.wakeLateBy = 0.001;
    const double begin = late.now;
    late.pacer().waitForFrameEnd(begin, 0.016, false);
    EXPECT_LE(late.now - (begin + 0.016), 0.001 + 1e-5);
    EXPECT_LE(late.reads, 2) << "nothing is spun after a late wake";
}

TEST(FramePacerTest, LateFramesAreMadeUpByTheNextUnlessTooManyWereLost) {
    constexpr double kInterval = 1.0 / 60;
    // A first frame that ends past the last interval the next frames make up.
    constexpr double kLost = (FramePacer::kMostIntervalsMadeUp + 1.5) * kInterval;
    struct Case {
        const char* what;
        double firstWork, secondWork;  // seconds of work in two frames in a row
        bool vsync;
        double secondEnds;  // seconds after the first frame's start
    };
    const Case cases[] = {
        {"both on time", 0.010, 0.010, false, 2 * kInterval},
        {"late, made up", 0.020, 0.011, false, 2 * kInterval},
        {"late, and the next too slow to make it up", 0.020, 0.016, false, 0.036},
        {"two frames behind: the next runs at once", 0.040, 0.005, false, 0.045},
        {"too far behind: afresh", kLost, 0.005, false, kLost + kInterval},
        {"vsync: the display keeps the beat", 0.020, 0.011, true,
         0.020 + kInterval - FramePacer::kVsyncSlackSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTime t;
        FramePacer pacer = t.pacer();
        const double first = t.now;
        t.now += c.firstWork;
        pacer.waitForFrameEnd(first, kInterval, c.vsync);
        const double second = t.now;
        t.now += c.secondWork;
        pacer.waitForFrameEnd(second, kInterval, c.vsync);
        EXPECT_NEAR(t.now - first, c.secondEnds, 1e-5);
    }
}
