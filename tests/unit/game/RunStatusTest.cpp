/*
 * Checks how RunStatus keeps its three meters, the conditions derived from them and the banked
 * score. The meters hold the amount used, so 0 is full and 100 is empty: draining adds and
 * refilling subtracts. Band and empty flags are read only after updateConditions(), which derives
 * them from the meters. The bank cases set a balance and a run score, then check both after one
 * bankScore() call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "scene/RunStatus.h"

namespace {

using MeterOp = void (RunStatus::*)(float);
using MeterField = float RunStatus::*;

// Pointers to members let one test body serve all three meters. The numbers are amounts used: 90
// drained by 20 would be 110 and stops at 100, while 10 refilled by 25 would be -15 and stops at
// 0.
struct ClampCase {
    const char* name;
    MeterField meter;
    MeterOp op;
    float before, amount, after;
};

class MeterClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(MeterClampTest, StaysBetweenFullAndEmpty) {
    const ClampCase& c = GetParam();
    RunStatus run;
    run.*c.meter = c.before;
    (run.*c.op)(c.amount);
    EXPECT_FLOAT_EQ(run.*c.meter, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, MeterClampTest,
    ::testing::Values(
        ClampCase{"FuelDrainPastEmpty", &RunStatus::fuelUsed, &RunStatus::fuelbar, 90, 20, 100},
        ClampCase{"FuelDrain", &RunStatus::fuelUsed, &RunStatus::fuelbar, 10, 20, 30},
        ClampCase{"FuelRefillPastFull", &RunStatus::fuelUsed, &RunStatus::fuelbarplus, 10, 25, 0},
        ClampCase{"FuelRefill", &RunStatus::fuelUsed, &RunStatus::fuelbarplus, 60, 25, 35},
        ClampCase{"WaterDrainPastEmpty", &RunStatus::waterUsed, &RunStatus::waterbar, 99, 5, 100},
        ClampCase{"WaterRefillPastFull", &RunStatus::waterUsed, &RunStatus::waterbarplus, 3, 25, 0},
        ClampCase{"TyreDrainPastEmpty", &RunStatus::tyreWear, &RunStatus::tyrebar, 100, 1, 100},
        ClampCase{"TyreRefillPastFull", &RunStatus::tyreWear, &RunStatus::tyrebarplus, 24, 25, 0}),
    [](const auto& info) { return info.param.name; });

TEST(RunStatusTest, EachMeterMovesOnlyItsOwnField) {
    const std::pair<Meter, MeterField> meters[] = {{Meter::Fuel, &RunStatus::fuelUsed},
                                                   {Meter::Water, &RunStatus::waterUsed},
                                                   {Meter::Tyre, &RunStatus::tyreWear}};
    for (const auto& [meter, field] : meters) {
        RunStatus run;
        run.drain(meter, 40);
        run.refill(meter, 15);
        // The moved meter holds 0 + 40 - 15 = 25 and the other two must still be 0, so a mix-up
        // between meters shows in either direction.
        for (const auto& other : meters)
            EXPECT_FLOAT_EQ(run.*other.second, other.second == field ? 25.0f : 0.0f);
    }
}

// The band follows the wear both ways: worn tyres that a spare tyre refills
// grip again.
TEST(RunStatusTest, TyreBandFollowsTheWearUpAndDown) {
    struct Step {
        float wear;
        TyreBand band;
    };
    // Each limit belongs to the lower band: 25 is still New and 25.5 is Mild. The steps rise, fall
    // and jump over bands on one RunStatus, so a band that stuck at its worst value would fail at
    // the step back to 60.
    const std::vector<Step> steps{
        {25, TyreBand::New},      {25.5f, TyreBand::Mild}, {50, TyreBand::Mild},
        {50.5f, TyreBand::Heavy}, {75, TyreBand::Heavy},   {75.5f, TyreBand::WornOut},
        {100, TyreBand::WornOut}, {60, TyreBand::Heavy},   {30, TyreBand::Mild},
        {0, TyreBand::New},       {80, TyreBand::WornOut}, {10, TyreBand::New},
    };
    RunStatus run;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.wear);
        run.tyreWear = s.wear;
        run.updateConditions();
        EXPECT_EQ(run.tyreBand, s.band);
        EXPECT_EQ(run.tyreWearMild(), s.band == TyreBand::Mild);
        EXPECT_EQ(run.tyreWearHeavy(), s.band == TyreBand::Heavy);
        EXPECT_EQ(run.tyreWornOut(), s.band == TyreBand::WornOut);
    }
}

TEST(RunStatusTest, EmptyFlagsClearWhenRefilled) {
    RunStatus run;
    run.fuelbar(100);
    run.waterbar(100);
    run.updateConditions();
    EXPECT_TRUE(run.fuelEmpty);
    EXPECT_TRUE(run.waterEmpty);
    // Half a unit is enough: fuel goes from 100 to 99.5 and its flag clears at the next update,
    // while water stays at 100 and keeps its flag.
    run.fuelbarplus(0.5f);
    run.updateConditions();
    EXPECT_FALSE(run.fuelEmpty);
    EXPECT_TRUE(run.waterEmpty);
}

struct BankCase {
    const char* name;
    std::int32_t balance, runScore;
    int points;
    std::int32_t runScoreAfter, balanceAfter;
};

class BankScoreTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankScoreTest, NeverBelowZeroAndSaturates) {
    const BankCase& c = GetParam();
    RunStatus run;
    run.tokenBalance = c.balance;
    run.runScore = c.runScore;
    run.bankScore(c.points);
    EXPECT_EQ(run.runScore, c.runScoreAfter);
    EXPECT_EQ(run.tokenBalance, c.balanceAfter);
}

// The limits drive the saturating cases. kMax - 5 plus 100 would overflow, so the run score stops
// at kMax, and adding that to a balance of 10 stops there too. A balance of -40 plus 10 is still
// negative and becomes 0.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Scores, BankScoreTest,
    ::testing::Values(BankCase{"Plain", 100, 0, 25, 25, 125},
                      BankCase{"LossStopsAtZero", 100, 0, -500, -500, 0},
                      BankCase{"NegativeBalanceComesBackToZero", -40, 0, 10, 10, 0},
                      BankCase{"HugeRunSaturates", 10, kMax - 5, 100, kMax, kMax},
                      BankCase{"HugeLossSaturates", 0, kMin + 5, -100, kMin, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
