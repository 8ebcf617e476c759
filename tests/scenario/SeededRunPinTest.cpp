// The figures the built-in driver's seeded runs end with are pinned per
// simulation number: a change to the physics, the vehicles, a world's row, the
// upgrades, the step or the driver that makes the same inputs drive another
// run fails here until the recording's simulation number is raised
// (support/SimulationPins.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "replay/RunRecording.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "scene/WorldSpecs.h"
#include "support/HeadlessGameFixture.h"
#include "support/SimulationPins.h"
#include "vehicles/Autopilot.h"
#include "vehicles/UpgradeSpecs.h"
#include "vehicles/VehicleRig.h"

namespace {

class SeededRunPin : public HeadlessGameFixture {
  protected:
    void TearDown() override {
        HelloWorld::setNewRunHook(nullptr);
        setUpgradesForRuns(std::nullopt);
        HeadlessGameFixture::TearDown();
    }
    // What `velkaro --headless --play N --world W --upgrades ... --autopilot
    // --seed 7 --seconds 60 --summary` ends with.
    RunFigures drive(int vehicle, int world = 1, const UpgradeLevels& levels = {}) {
        HelloWorld::setNewRunHook([](engine::Scene* run, HelloWorld* game) {
            run->addChild(Autopilot::create(game), 0);
        });
        RunSeeds::seed(7);
        engine::Settings& settings = engine::Settings::getInstance();
        settings.setIntegerForKey(settings_keys::kVehicle, vehicle);
        settings.setIntegerForKey(settings_keys::kLastWorld, world);
        setUpgradesForRuns(levels);
        // The result of the run before paused the director.
        director()->resume();
        director()->runWithScene(HelloWorld::scene());
        frames(60 * 60);
        const HelloWorld* game = HelloWorld::ofRunningScene();
        return game ? figuresOf(*game) : RunFigures{};
    }
    static std::string line(const RunFigures& f) {
        return std::to_string(f.distance) + " " + std::to_string(f.spins) + " " +
               std::to_string(f.total) + " " + f.state;
    }
};

TEST_F(SeededRunPin, TheSeededRunOfEachVehicleIsPinnedToItsSimulationNumber) {
    const SimulationPin* pin = simulationPin(RunRecording::kSimulation);
    ASSERT_NE(pin, nullptr) << "no row for simulation " << RunRecording::kSimulation
                            << " in tests/support/SimulationPins.h";
    for (std::size_t i = 0; i < kVehicleSpecs.size(); ++i) {
        const int vehicle = static_cast<int>(i) + 1;
        SCOPED_TRACE(vehicle);
        const RunFigures f = drive(vehicle);
        ASSERT_EQ(f.vehicle, vehicle);
        const std::string figures = line(f);
        ASSERT_LT(i, pin->figures.size())
            << "vehicle " << vehicle << " has no figures pinned: add \"" << figures << "\"";
        EXPECT_EQ(figures, pin->figures[i])
            << simulationPinAdvice("the seeded run of vehicle " + std::to_string(vehicle), figures);
    }
}

TEST_F(SeededRunPin, TheSeededRunInEachWorldAsItComesAndUpgradedIsPinnedToItsSimulationNumber) {
    const SimulationPin* pin = simulationPin(RunRecording::kSimulation);
    ASSERT_NE(pin, nullptr) << "no row for simulation " << RunRecording::kSimulation
                            << " in tests/support/SimulationPins.h";
    UpgradeLevels top;
    top.fill(kMaxUpgradeLevel);
    struct Case {
        const char* what;
        UpgradeLevels levels;
        const std::vector<std::string>& pinned;
    };
    const Case cases[] = {{"as it comes", UpgradeLevels{}, pin->worldFigures},
                          {"upgraded", top, pin->upgradedFigures}};
    for (const Case& c : cases) {
        for (int w = 1; w <= worldCount(); ++w) {
            SCOPED_TRACE(std::string(worldSpec(w).name) + " " + c.what);
            const RunFigures f = drive(1, w, c.levels);
            ASSERT_EQ(f.world, w);
            const std::string figures = line(f);
            const auto at = static_cast<std::size_t>(w - 1);
            ASSERT_LT(at, c.pinned.size()) << "no figures pinned: add \"" << figures << "\"";
            EXPECT_EQ(figures, c.pinned[at]) << simulationPinAdvice(
                std::string("the seeded run in the ") + worldSpec(w).name + " " + c.what, figures);
        }
    }
}

}  // namespace
