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
                      // Within a tenth of the step either way: one step each, never 0 then 2.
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
