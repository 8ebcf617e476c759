// The upgrade table's rules, the words the panel shows, the command line's
// levels, and each upgrade's effect on the rig and the meters of a run.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "GameSceneFixture.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "frontend/MenuScene.h"
#include "scene/WorldSpecs.h"
#include "vehicles/UpgradeSpecs.h"
#include "vehicles/VehicleRig.h"
#include "vehicles/VehicleSpecs.h"

namespace {

using Factor = double UpgradeEffect::*;
constexpr Factor kFactors[] = {
    &UpgradeEffect::driveSpeed,   &UpgradeEffect::driveTorque,  &UpgradeEffect::springForce,
    &UpgradeEffect::springReturn, &UpgradeEffect::grip,         &UpgradeEffect::tyreWear,
    &UpgradeEffect::fuelPerMetre, &UpgradeEffect::tankCapacity,
};

// The factors that are better lower.
bool lowerIsBetter(Factor f) {
    return f == &UpgradeEffect::tyreWear || f == &UpgradeEffect::fuelPerMetre;
}

// The factors a level changes, by their place in kFactors.
std::set<std::size_t> changed(const UpgradeEffect& e) {
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < std::size(kFactors); ++i) {
        if (e.*kFactors[i] != 1)
            out.insert(i);
    }
    return out;
}

UpgradeLevels only(std::size_t kind, int level) {
    UpgradeLevels levels{};
    levels[kind] = static_cast<std::uint8_t>(level);
    return levels;
}

// A kind's levels cost more and do more as they rise, always in the same
// factors; no two kinds change the same factors, so each does what no other does.
TEST(UpgradeTableTest, EachLevelCostsAndDoesMoreThanTheOneBelow) {
    std::set<std::set<std::size_t>> taken;
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        const UpgradeSpec& spec = kUpgradeSpecs[kind];
        SCOPED_TRACE(spec.key);
        const std::set<std::size_t> factors = changed(spec.levels[0].effect);
        ASSERT_FALSE(factors.empty());
        EXPECT_TRUE(taken.insert(factors).second) << "the factors of another kind";
        int price = 0;
        UpgradeEffect below;
        for (int level = 1; level <= kMaxUpgradeLevel; ++level) {
            SCOPED_TRACE(level);
            const UpgradeLevel& row = spec.levels[static_cast<std::size_t>(level - 1)];
            EXPECT_GT(row.price, price);
            price = row.price;
            EXPECT_EQ(changed(row.effect), factors);
            for (std::size_t i : factors) {
                const Factor f = kFactors[i];
                const bool better =
                    lowerIsBetter(f) ? row.effect.*f < below.*f : row.effect.*f > below.*f;
                EXPECT_TRUE(better);
            }
            EXPECT_GT(row.effect.tyreWear, 0);
            EXPECT_GT(row.effect.fuelPerMetre, 0);
            below = row.effect;
        }
    }
}

TEST(UpgradeTableTest, LevelZeroAndLevelsOutOfTheTableChangeNothing) {
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        for (int level : {0, -1, kMaxUpgradeLevel + 1})
            EXPECT_TRUE(changed(levelEffect(kind, level)).empty()) << kind << " " << level;
    }
    EXPECT_TRUE(changed(levelEffect(kUpgradeKinds, 1)).empty());
    EXPECT_TRUE(changed(combinedEffect(UpgradeLevels{})).empty());
}

// Kinds that change the same factor (the fuel an engine, a suspension and
// tyres burn) multiply it; the rest is each kind's own.
TEST(UpgradeTableTest, AVehiclesEffectIsTheProductOfItsUpgrades) {
    UpgradeLevels levels{};
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind)
        levels[kind] = static_cast<std::uint8_t>(kind % kMaxUpgradeLevel + 1);
    const UpgradeEffect all = combinedEffect(levels);
    for (const Factor f : kFactors) {
        double product = 1;
        for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind)
            product *= levelEffect(kind, levels[kind]).*f;
        EXPECT_DOUBLE_EQ(all.*f, product);
    }
}

TEST(UpgradeTableTest, TheEffectInWordsIsEachChangeInPerCent) {
    struct Case {
        UpgradeEffect effect;
        const char* words;
    };
    const Case cases[] = {
        {{}, ""},
        {{.driveSpeed = 1.1}, "+10 % top speed"},
        {{.driveSpeed = 1.06, .driveTorque = 1.5}, "+6 % top speed, +50 % torque"},
        {{.grip = 1.2, .tyreWear = 0.75}, "+20 % grip, -25 % tyre wear"},
        {{.springForce = 1.15, .springReturn = 1.1}, "+15 % stiffness, +10 % damping"},
        {{.tankCapacity = 2}, "+100 % fuel"},
        {{.driveTorque = 1.1, .fuelPerMetre = 0.88}, "+10 % torque, -12 % fuel per metre"},
        // Less than half a per cent is no change to speak of.
        {{.tankCapacity = 1.004}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effectWords(c.effect), c.words);
}

std::string joined(const std::vector<int>& levels) {
    std::string text;
    for (int level : levels)
        text += (text.empty() ? "" : ",") + std::to_string(level);
    return text;
}

TEST(UpgradeTableTest, TheCommandLinesLevelsAreOneWholeNumberPerKind) {
    std::vector<int> top(kUpgradeKinds, kMaxUpgradeLevel);
    std::vector<int> mixed(kUpgradeKinds, 0);
    mixed.back() = 2;
    const auto levels = parseUpgradeLevels(joined(top));
    ASSERT_TRUE(levels);
    for (std::uint8_t level : *levels)
        EXPECT_EQ(level, kMaxUpgradeLevel);
    ASSERT_TRUE(parseUpgradeLevels(joined(mixed)));
    EXPECT_EQ(parseUpgradeLevels(joined(mixed))->back(), 2);

    std::vector<int> tooHigh = mixed, negative = mixed, fewer = mixed, more = mixed;
    tooHigh.front() = kMaxUpgradeLevel + 1;
    negative.front() = -1;
    fewer.pop_back();
    more.push_back(0);
    const std::string valid = joined(mixed);
    for (const std::string& bad :
         {joined(tooHigh), joined(negative), joined(fewer), joined(more), std::string(),
          valid + ",", "," + valid, " " + valid, valid + " ", "x" + valid.substr(1),
          valid.substr(0, 2) + "," + valid.substr(2)}) {
        EXPECT_FALSE(parseUpgradeLevels(bad)) << '"' << bad << '"';
    }
}

// What a rig and its run make of the row's figures, for one vehicle.
struct Figures {
    float motorSpeed = 0, torque = 0;
    float springForce = 0, springSpeed = 0;
    float friction = 0;
    float fuelPerPiece = 0, wearPerPiece = 0, fuelPerCan = 0;
};

class UpgradeRigTest : public GameSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    // A run of the vehicle with levels, its rig's figures read off its joints
    // and fixtures, and its meters after one ground piece of new ground.
    Figures measure(const UpgradeLevels& levels) {
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kVehicle, GetParam());
        setUpgradesForRuns(levels);
        const engine::RefPtr<HelloWorld> layer = makeLayer();
        auto* v = dynamic_cast<VehicleRig*>(layer->hero);
        EXPECT_NE(v, nullptr);
        if (!v)
            return {};
        Figures f;
        v->move1({-1, 0});
        f.motorSpeed = v->wheelJoint1->GetMotorSpeed();
        f.torque = v->wheelJoint1->GetMaxMotorTorque();
        // Axle 1 pushed in a fifth of a metre, the chassis held still.
        v->chassisBody->SetType(b2_staticBody);
        const b2Vec2 axis = v->chassisBody->GetWorldVector(v->suspension1->GetLocalAxisA());
        for (b2Body* part : {v->axleBody1, v->wheelBody1})
            part->SetTransform(part->GetPosition() + 0.2f * axis, part->GetAngle());
        v->update(1.0f / 60);
        f.springForce = v->suspension1->GetMaxMotorForce();
        f.springSpeed = v->suspension1->GetMotorSpeed();
        f.friction = v->wheelBody1->GetFixtureList()->GetFriction();
        layer->run.advanceTo(layer->run.furthestX + 480);
        f.fuelPerPiece = layer->run.fuelUsed;
        f.wearPerPiece = layer->run.tyreWear;
        layer->run.fuelUsed = 50;
        layer->fuelbarplus(10);
        f.fuelPerCan = 50 - layer->run.fuelUsed;
        return f;
    }
};

// Each level of each kind changes the figures its row names by its factors
// (the springs' force to the newton they are rounded to) and no other figure.
TEST_P(UpgradeRigTest, EachLevelChangesWhatItsRowSaysAndNothingElse) {
    const Figures stock = measure(UpgradeLevels{});
    ASSERT_GT(stock.springForce, 30);
    ASSERT_LT(stock.springSpeed, 0);
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        for (int level = 1; level <= kMaxUpgradeLevel; ++level) {
            SCOPED_TRACE(std::string(kUpgradeSpecs[kind].key) + " " + std::to_string(level));
            const UpgradeEffect& e = levelEffect(kind, level);
            const Figures up = measure(only(kind, level));
            const auto expect = [](float got, float was, double factor, double slack) {
                if (factor == 1)
                    EXPECT_EQ(got, was);
                else
                    EXPECT_NEAR(got / was, factor, slack);
            };
            expect(up.motorSpeed, stock.motorSpeed, e.driveSpeed, 1e-6);
            expect(up.torque, stock.torque, e.driveTorque, 1e-6);
            expect(up.springForce, stock.springForce, e.springForce, 2 / stock.springForce);
            expect(up.springSpeed, stock.springSpeed, e.springReturn, 1e-4);
            expect(up.friction, stock.friction, e.grip, 1e-6);
            expect(up.fuelPerPiece, stock.fuelPerPiece, e.fuelPerMetre / e.tankCapacity, 1e-5);
            expect(up.wearPerPiece, stock.wearPerPiece, e.tyreWear, 1e-5);
            expect(up.fuelPerCan, stock.fuelPerCan, 1 / e.tankCapacity, 1e-5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, UpgradeRigTest, ::testing::Range(1, vehicleCount() + 1));

using StoredUpgradesTest = FrontEndFixture;

std::string keyOf(int vehicle, std::size_t kind) {
    return settings_keys::upgradeKey(vehicle, kUpgradeSpecs[kind].key);
}

// Levels written for one vehicle come back from the file for it alone; a
// file without them is every vehicle as it comes.
TEST_F(StoredUpgradesTest, LevelsComeBackFromTheFileForTheirVehicleAlone) {
    const int vehicles = vehicleCount();
    EXPECT_EQ(storedUpgrades(1), UpgradeLevels{});
    UpgradeLevels levels{};
    for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
        levels[kind] = static_cast<std::uint8_t>((kind + 1) % (kMaxUpgradeLevel + 1));
        store(keyOf(vehicles, kind), levels[kind]);
    }
    engine::Settings::getInstance().load();
    EXPECT_EQ(storedUpgrades(vehicles), levels);
    for (int vehicle = 1; vehicle < vehicles; ++vehicle)
        EXPECT_EQ(storedUpgrades(vehicle), UpgradeLevels{}) << vehicle;
    // The command line's levels drive the runs, the store keeps its own.
    UpgradeLevels top;
    top.fill(kMaxUpgradeLevel);
    setUpgradesForRuns(top);
    EXPECT_EQ(runUpgrades(1), top);
    EXPECT_EQ(storedUpgrades(vehicles), levels);
    setUpgradesForRuns(std::nullopt);
    EXPECT_EQ(runUpgrades(vehicles), levels);
}

// A hand-edited or damaged file never gives a free upgrade nor a crash.
TEST_F(StoredUpgradesTest, ALevelOutOfRangeReadsAsTheNearestWithOneLine) {
    struct Case {
        int stored;
        int read;
    };
    const Case cases[] = {{-1, 0},
                          {-2147483647 - 1, 0},
                          {kMaxUpgradeLevel + 1, kMaxUpgradeLevel},
                          {2147483647, kMaxUpgradeLevel},
                          {kMaxUpgradeLevel, kMaxUpgradeLevel},
                          {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store(keyOf(2, kUpgradeKinds - 1), c.stored);
        engine::Settings::getInstance().load();
        engine::LogCapture log;
        EXPECT_EQ(storedUpgrades(2).back(), c.read);
        EXPECT_EQ(log.count(keyOf(2, kUpgradeKinds - 1)), c.read == c.stored ? 0u : 1u);
        EXPECT_EQ(log.lines().size(), c.read == c.stored ? 0u : 1u);
    }
}

TEST_F(StoredUpgradesTest, ResetClearsEveryVehiclesUpgrades) {
    const int vehicles = vehicleCount();
    for (int vehicle = 1; vehicle <= vehicles; ++vehicle) {
        for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind)
            store(keyOf(vehicle, kind), kMaxUpgradeLevel);
    }
    start(MenuScene::scene());
    tap({275, 40});   // Reset
    tap({170, 130});  // Yes
    engine::Settings::getInstance().load();
    for (int vehicle = 1; vehicle <= vehicles; ++vehicle)
        EXPECT_EQ(storedUpgrades(vehicle), UpgradeLevels{}) << vehicle;
}

// No upgrade makes a vehicle unstable: in every world, at full throttle from a
// standstill on flat ground of the world's grip and under its gravity, it
// keeps its wheels down as it comes and with every upgrade at the top level,
// never turning past upright by a quarter turn.
class TopUpgradesStabilityTest : public GameSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    struct Drive {
        float steepest = 0;   // radians either way
        float travelled = 0;  // metres
    };
    Drive fullThrottle(int w, const UpgradeLevels& levels) {
        engine::Settings& settings = engine::Settings::getInstance();
        settings.setIntegerForKey(settings_keys::kVehicle, GetParam());
        settings.setIntegerForKey(settings_keys::kLastWorld, w);
        settings.setIntegerForKey(settings_keys::worldUnlockKey(w), 1);
        setUpgradesForRuns(levels);
        const engine::RefPtr<HelloWorld> layer = makeLayer();
        EXPECT_EQ(layer->worldNumber, w);
        auto* v = dynamic_cast<VehicleRig*>(layer->hero);
        EXPECT_NE(v, nullptr);
        if (!v)
            return {};
        b2World* world = layer->getWorld();
        // A flat strip far below the level, the vehicle set down on it.
        b2BodyDef groundDef;
        groundDef.position.Set(0, -100);
        b2PolygonShape strip;
        strip.SetAsBox(5000, 1);
        world->CreateBody(&groundDef)
            ->CreateFixture(&strip, 0)
            ->SetFriction(worldSpec(w).groundFriction);
        const auto bottom = [](const b2Body* wheel) {
            return wheel->GetPosition().y - wheel->GetFixtureList()->GetShape()->m_radius;
        };
        const b2Vec2 shift{0, -99 + 0.02f - std::min(bottom(v->wheelBody1), bottom(v->wheelBody2))};
        for (b2Body* part :
             {v->chassisBody, v->axleBody1, v->axleBody2, v->wheelBody1, v->wheelBody2})
            part->SetTransform(part->GetPosition() + shift, part->GetAngle());
        const float startX = v->chassisBody->GetPosition().x;
        Drive d;
        for (int step = 0; step < 15 * 60; ++step) {
            world->Step(1.0f / 60, 9, 1);
            v->update(1.0f / 60);
            v->move1({-1, 0});
            d.steepest = std::max(d.steepest, std::abs(v->chassisBody->GetAngle()));
        }
        d.travelled = v->chassisBody->GetPosition().x - startX;
        return d;
    }
};

TEST_P(TopUpgradesStabilityTest, FullThrottleOnFlatGroundNeverFlipsAnUpgradedVehicle) {
    UpgradeLevels top;
    top.fill(kMaxUpgradeLevel);
    for (int w = 1; w <= worldCount(); ++w) {
        SCOPED_TRACE(worldSpec(w).name);
        for (const UpgradeLevels& levels : {UpgradeLevels{}, top}) {
            SCOPED_TRACE(levels[0]);
            const Drive d = fullThrottle(w, levels);
            EXPECT_LT(d.steepest, b2_pi / 2);
            EXPECT_GT(d.travelled, 20) << "it drove off";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, TopUpgradesStabilityTest,
                         ::testing::Range(1, vehicleCount() + 1));

}  // namespace
