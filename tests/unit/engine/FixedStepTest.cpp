#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/runtime/FixedStep.h"

using engine::FixedStep;

namespace {

constexpr double kStep = FixedStep::kStep;

struct FrameCase {
    const char* name;
    std::vector<double> frames;  // seconds each
    std::vector<int> steps;      // steps each frame runs
};

class FixedStepFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FixedStepFrames, RunTheStepsDue) {
    FixedStep clock;
    std::vector<int> steps;
    for (double dt : GetParam().frames)
        steps.push_back(clock.advance(dt));
    EXPECT_EQ(steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FixedStepFrames,
    ::testing::Values(FrameCase{"SixtyHertz", {kStep, kStep, kStep}, {1, 1, 1}},
                      // Frames a tenth of a step early or late: one step each, never 0 then 2.
                      FrameCase{
                          "SixtyHertzJitter",
                          {kStep * 1.09, kStep * 0.91, kStep * 1.09, kStep * 0.91, kStep * 1.09},
                          {1, 1, 1, 1, 1}},
                      FrameCase{"ThirtyHertz", {2 * kStep, 2 * kStep}, {2, 2}},
                      // 144 Hz: a step every 2.4 frames, the frames between draw the last state.
                      FrameCase{"HundredFortyFourHertz",
                                {1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144},
                                {0, 0, 1, 0, 1, 0}},
                      // A stall runs at most four steps; what is beyond them is dropped.
                      FrameCase{"Stall", {0.5, kStep, 4.5 * kStep}, {4, 1, 4}},
                      FrameCase{"NoTimeOrNonsense",
                                {0, -1, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()},
                                {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Over a minute of frames at a steady display rate game time keeps to real
// time, within the share of a step the game may run ahead or the part of a
// step still owed; a display near 60 Hz never alternates between frames of no
// step and frames of two.
struct RateCase {
    const char* name;
    double hertz;
};

class FixedStepRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(FixedStepRates, GameTimeFollowsRealTimeForAMinute) {
    const double hertz = GetParam().hertz;
    const auto dt = static_cast<float>(1.0 / hertz);
    const int frames = static_cast<int>(std::lround(60 * hertz));
    FixedStep clock;
    long steps = 0;
    int last = 1;
    int alternations = 0;
    for (int i = 0; i < frames; ++i) {
        const int now = clock.advance(dt);
        steps += now;
        alternations += std::abs(now - last) == 2;
        last = now;
    }
    const double real = static_cast<double>(dt) * frames;
    const double game = static_cast<double>(steps) * kStep;
    EXPECT_LE(game - real, FixedStep::kSnap * kStep + 1e-9) << real << " s of frames";
    EXPECT_GT(game - real, -kStep) << real << " s of frames";
    if (std::fabs(hertz - 60) <= 6) {
        EXPECT_EQ(alternations, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FixedStepRates,
    ::testing::Values(RateCase{"Hz15", 15}, RateCase{"Hz24", 24}, RateCase{"Hz30", 30},
                      RateCase{"Hz50", 50}, RateCase{"Hz54", 54}, RateCase{"Hz55", 55},
                      RateCase{"Hz57", 57}, RateCase{"Hz59_94", 59.94}, RateCase{"Hz60", 60},
                      RateCase{"Hz61", 61}, RateCase{"Hz63", 63}, RateCase{"Hz66", 66},
                      RateCase{"Hz75", 75}, RateCase{"Hz90", 90}, RateCase{"Hz120", 120},
                      RateCase{"Hz144", 144}, RateCase{"Hz165", 165}, RateCase{"Hz240", 240}),
    [](const auto& info) { return std::string(info.param.name); });

// A 60 Hz display whose frames are timed with a jitter (each frame's stamp
// up to 1.5 ms early or late) runs exactly one step every frame.
TEST(FixedStep, JitteredSixtyHertzRunsOneStepEveryFrame) {
    FixedStep clock;
    unsigned noise = 12345;
    double previous = 0;
    for (int i = 1; i <= 3600; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double jitter = (static_cast<double>(noise >> 16 & 0x7fff) / 0x7fff - 0.5) * 0.003;
        const double stamp = i * kStep + jitter;
        ASSERT_EQ(clock.advance(stamp - previous), 1) << "frame " << i;
        previous = stamp;
    }
}

TEST(FixedStep, OddFramesKeepTheirRemainderAndResetDropsIt) {
    FixedStep clock;
    EXPECT_EQ(clock.advance(1.5 * kStep), 1);
    EXPECT_NEAR(clock.owed(), 0.5 * kStep, 1e-12);
    EXPECT_EQ(clock.advance(0.6 * kStep), 1);
    EXPECT_NEAR(clock.owed(), 0.1 * kStep, 1e-12);
    clock.reset();
    EXPECT_EQ(clock.owed(), 0);
    EXPECT_EQ(clock.advance(0.6 * kStep), 0);
}

}  // namespace
