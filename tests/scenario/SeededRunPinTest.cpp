// The figures the built-in driver's seeded runs end with are pinned per
// simulation number: a change to the physics, the vehicles, the step or the
// driver that makes the same inputs drive another run fails here until the
// recording's simulation number is raised (support/SimulationPins.h).

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Settings.h"
#include "replay/RunRecording.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/HeadlessGameFixture.h"
#include "support/SimulationPins.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleRig.h"

namespace {

class SeededRunPin : public HeadlessGameFixture {
  protected:
    void TearDown() override {
        HelloWorld::setNewRunHook(nullptr);
        HeadlessGameFixture::TearDown();
    }
    // What `velkaro --headless --play N --autopilot --seed 7 --seconds 60
    // --summary` ends with.
    RunFigures drive(int vehicle) {
        HelloWorld::setNewRunHook([](engine::Scene* run, HelloWorld* game) {
            run->addChild(Autopilot::create(game), 0);
        });
        RunSeeds::seed(7);
        engine::Settings::getInstance().setIntegerForKey("number", vehicle);
        // The result of the run before paused the director.
        director()->resume();
        director()->runWithScene(HelloWorld::scene());
        frames(60 * 60);
        const HelloWorld* game = HelloWorld::ofRunningScene();
        return game ? figuresOf(*game) : RunFigures{};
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
        const std::string figures = std::to_string(f.distance) + " " + std::to_string(f.spins) +
                                    " " + std::to_string(f.total) + " " + f.state;
        ASSERT_LT(i, pin->figures.size())
            << "vehicle " << vehicle << " has no figures pinned: add \"" << figures << "\"";
        EXPECT_EQ(figures, pin->figures[i])
            << simulationPinAdvice("the seeded run of vehicle " + std::to_string(vehicle), figures);
    }
}

}  // namespace
