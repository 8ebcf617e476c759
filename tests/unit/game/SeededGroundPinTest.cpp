// The ground a seed lays in each world is pinned per simulation number: a
// change to the terrain, the ramps, the pickups or a world's row that moves it
// fails here until the recording's simulation number is raised
// (support/SimulationPins.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "StandInVehicle.h"
#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "level/LevelFile.h"
#include "replay/RunRecording.h"
#include "scene/WorldSpecs.h"
#include "support/SimulationPins.h"

namespace {

class SeededGroundPin : public StandInVehicleTest {
  protected:
    // One line per generated body: its kind, place and fixtures, to the
    // millimetre (what the player drives on, not the bits of the floats).
    std::string describe(b2Body* body) const {
        const BodyNode* node = BodyNode::fromBody(body);
        char line[160];
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.4f", node ? node->className() : "-",
                      body->GetPosition().x, body->GetPosition().y, body->GetAngle());
        std::string out = line;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* shape = f->GetShape();
            std::snprintf(line, sizeof line, " | %d %.3f %d", static_cast<int>(shape->GetType()),
                          shape->m_radius, f->IsSensor() ? 1 : 0);
            out += line;
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i) {
                    std::snprintf(line, sizeof line, " %.3f,%.3f", polygon->m_vertices[i].x,
                                  polygon->m_vertices[i].y);
                    out += line;
                }
            }
        }
        return out;
    }
    // Every body the terrain lays while the vehicle drives over pieces: the
    // pieces and what was laid with them.
    void layGround(std::set<std::string>& seen, int pieces) {
        for (float x = kStartX; x < static_cast<float>(pieces) * 480; x += 60) {
            frameAt(x);
            for (const GroundPiece& piece : layer->groundPieces) {
                seen.insert(describe(piece.ground->body));
                for (const engine::RefPtr<BodyNode>& extra : piece.extras)
                    if (extra->body)  // not yet collected
                        seen.insert(describe(extra->body));
            }
        }
    }
};

TEST_F(SeededGroundPin, TheGroundOfEachSeedInEachWorldIsPinnedToItsSimulationNumber) {
    const SimulationPin* pin = simulationPin(RunRecording::kSimulation);
    ASSERT_NE(pin, nullptr) << "no row for simulation " << RunRecording::kSimulation
                            << " in tests/support/SimulationPins.h";
    for (int w = 1; w <= worldCount(); ++w) {
        SCOPED_TRACE(worldSpec(w).name);
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kLastWorld, w);
        std::string ground;
        for (const std::uint32_t seed : {1u, 7u, 2024u}) {
            layer = makeLayer();
            ASSERT_EQ(layer->worldNumber, w);
            vehicle =
                makeBody(layer->getWorld(), b2_dynamicBody, {kStartX / kPixelsPerMetre, kRideY});
            vehicleNode = BodyNode::actionWithBody(vehicle, layer.get());
            layer->adoptVehicle(vehicleNode);
            layer->random.reseed(seed);
            std::set<std::string> seen;
            layGround(seen, 60);
            ground += "seed " + std::to_string(seed) + "\n";
            for (const std::string& line : seen)
                ground += line + "\n";
        }
        const std::string digest = levelDigestOf(ground);
        const auto at = static_cast<std::size_t>(w - 1);
        ASSERT_LT(at, pin->ground.size()) << "no ground pinned: add \"" << digest << "\"";
        EXPECT_EQ(digest, pin->ground[at]) << simulationPinAdvice("the seeded ground", digest);
    }
}

// Recordings of the city without upgrades keep their ghosts across the
// simulations since kCitySince: those simulations must pin the same city.
TEST(SimulationPins, EverySimulationSinceTheCityLastMovedPinsTheSameCity) {
    const SimulationPin* now = simulationPin(RunRecording::kSimulation);
    ASSERT_NE(now, nullptr);
    ASSERT_FALSE(now->ground.empty());
    for (std::uint32_t s = RunRecording::kCitySince; s < RunRecording::kSimulation; ++s) {
        SCOPED_TRACE(s);
        const SimulationPin* pin = simulationPin(s);
        ASSERT_NE(pin, nullptr);
        ASSERT_FALSE(pin->ground.empty());
        EXPECT_EQ(pin->ground[0], now->ground[0])
            << "the city's ground moved: raise RunRecording::kCitySince to the new simulation";
        // A vehicle added since has figures in the newer rows only.
        for (std::size_t v = 0; v < pin->figures.size() && v < now->figures.size(); ++v)
            EXPECT_EQ(pin->figures[v], now->figures[v])
                << "vehicle " << v + 1 << "'s seeded city run moved: raise "
                << "RunRecording::kCitySince to the new simulation";
    }
}

}  // namespace
