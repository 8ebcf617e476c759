// Racing the best run: the ghost beside the racer, shown or hidden, kept only
// where its physics and ground are this game's, and the race offered from the
// vehicle selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/CharacterselectionScene.h"
#include "hud/HUD.h"
#include "replay/BestRuns.h"
#include "replay/GhostRun.h"
#include "replay/RaceYourBest.h"
#include "scenario/ReplayScenario.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"
#include "vehicles/Autopilot.h"

namespace {

// Racing the best run: the ghost is the best run driven again, so the built-in
// driver racing its own best drives exactly where its ghost does, step by step.
TEST_F(ReplayScenario, TheGhostDrivesTheBestRunBesideTheRacer) {
    HelloWorld* best = driveRecorded(1, 7);
    ASSERT_NE(best, nullptr);
    ASSERT_NE(best->hud, nullptr);
    EXPECT_TRUE(canRaceYourBest(1, 1));
    best->hud->raceYourBest(nullptr);
    frames(1);
    HelloWorld* race = HelloWorld::ofRunningScene();
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race, best);
    EXPECT_EQ(race->runSeed, 7u);
    ASSERT_NE(race->ghost, nullptr);
    ASSERT_NE(race->bestFlag, nullptr);
    EXPECT_FLOAT_EQ(race->bestFlag->getPosition().x, static_cast<float>(race->bestDistance) * 100);
    director()->getRunningScene()->addChild(Autopilot::create(race), 0);

    const engine::Sprite* chassis = race->ghost->part(0);
    ASSERT_NE(chassis, nullptr);
    EXPECT_EQ(chassis->getParent(), race->getSceneBatch());
    EXPECT_LT(chassis->getOpacity(), 255);
    float furthest = 0;
    for (int step = 0; step < 20 * 60 && race->hero; ++step) {
        frames(1);
        ASSERT_NEAR(chassis->getPosition().x, race->hero->getPosition().x, 1e-3) << step;
        ASSERT_NEAR(chassis->getPosition().y, race->hero->getPosition().y, 1e-3) << step;
        furthest = chassis->getPosition().x;
    }
    EXPECT_GT(furthest, 2000) << "the ghost went on its way";
    EXPECT_TRUE(screenshot("ghost-race"));
}

TEST_F(ReplayScenario, GAndThePausePanelShowOrHideTheGhostAndTheChoiceIsKept) {
    driveRecorded(1, 7);
    ASSERT_TRUE(prepareRaceYourBest(1, 1));
    start(HelloWorld::scene());
    frames(1);
    HelloWorld* race = HelloWorld::ofRunningScene();
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->ghost, nullptr);
    EXPECT_TRUE(race->ghost->isShown());
    press(engine::Key::G);
    EXPECT_FALSE(race->ghost->isShown());
    EXPECT_FALSE(race->ghost->part(0)->isVisible());
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("ghost_hidden", 0), 1);

    race->hud->pausescreen(nullptr);
    frames(1);
    ASSERT_NE(race->hud->ghostToggle, nullptr);
    EXPECT_EQ(race->hud->ghostToggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(screenshot("pause-ghost-switch"));
    tap({240, 100});  // the switch; the panel fills the screen
    EXPECT_TRUE(race->ghost->isShown());
    EXPECT_EQ(engine::Settings::getInstance().getIntegerForKey("ghost_hidden", 0), 0);
    press(engine::Key::G);
    race->hud->remvoelayer(nullptr);

    // The next race starts with the ghost as it was left.
    ASSERT_TRUE(prepareRaceYourBest(1, 1));
    start(HelloWorld::scene());
    frames(1);
    ASSERT_NE(HelloWorld::ofRunningScene()->ghost, nullptr);
    EXPECT_FALSE(HelloWorld::ofRunningScene()->ghost->isShown());
}

// A best run recorded by a game whose physics differ keeps its figures and
// flag; its ghost is not shown.
TEST_F(ReplayScenario, ABestRunOfOtherPhysicsHasAFlagButNoGhost) {
    driveRecorded(1, 7);
    auto other = std::make_shared<RunRecording>(*BestRuns::load(1, 1));
    other->simulation = RunRecording::kSimulation + 1;
    // Near the start, so the flag is in view.
    other->figures.distance = 3;
    ASSERT_TRUE(engine::writeFileAtomically(BestRuns::pathFor(1, 1), encodeRecording(*other)));
    EXPECT_FALSE(BestRuns::best(1, 1)->ghostable);
    ASSERT_TRUE(prepareRaceYourBest(1, 1));
    start(HelloWorld::scene());
    frames(1);
    HelloWorld* race = HelloWorld::ofRunningScene();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->runSeed, 7u);
    EXPECT_EQ(race->ghost, nullptr);
    EXPECT_EQ(race->bestDistance, 3);
    ASSERT_NE(race->bestFlag, nullptr);
    EXPECT_FLOAT_EQ(race->bestFlag->getPosition().x, 300);
    EXPECT_TRUE(screenshot("best-flag"));

    // Nor when the recording's inputs no longer drive to its distance.
    other->simulation = RunRecording::kSimulation;
    other->figures.distance += 7;
    std::string why;
    const std::size_t sounds = backend.playedSounds().size();
    EXPECT_EQ(HelloWorld::driveGhost(*other, why), nullptr);
    EXPECT_EQ(backend.playedSounds().size(), sounds) << "a ghost is driven unheard";
    EXPECT_NE(why.find("the physics have changed"), std::string::npos) << why;
}

// The city without upgrades drives as it did in the simulations since
// kCitySince: a best run recorded there by such a game still races as a ghost;
// one with upgrades, or in another world, does not.
TEST_F(ReplayScenario, AnOlderBestRunInTheUnchangedCityKeepsItsGhost) {
    if (RunRecording::kCitySince == RunRecording::kSimulation)
        GTEST_SKIP() << "no older simulation drives the city as this one";
    struct Case {
        int world;
        UpgradeLevels upgrades;
        bool ghost;
    };
    const Case cases[] = {{1, {}, true}, {1, {1, 0, 0, 0}, false}, {worldCount(), {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        driveRecorded(1, 7, c.world);
        auto older = std::make_shared<RunRecording>(*BestRuns::load(1, c.world));
        older->simulation = RunRecording::kCitySince;
        older->upgrades = c.upgrades;
        ASSERT_TRUE(
            engine::writeFileAtomically(BestRuns::pathFor(1, c.world), encodeRecording(*older)));
        EXPECT_EQ(BestRuns::best(1, c.world)->ghostable, c.ghost);
        ASSERT_TRUE(prepareRaceYourBest(1, c.world));
        start(HelloWorld::scene());
        frames(1);
        HelloWorld* race = HelloWorld::ofRunningScene();
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->ghost != nullptr, c.ghost);
        EXPECT_EQ(race->bestDistance, older->figures.distance) << "the best is kept either way";
    }
}

// "Race your best" is a button as the others are, on the result and on the
// vehicle selection: the focus walk reaches it, its frame clear of every other
// item, and Enter races the best run.
TEST_F(ReplayScenario, RaceYourBestIsInTheFocusWalkClearOfItsNeighbours) {
    const auto isRaceButton = [](const engine::MenuItem* item) {
        const auto* button = dynamic_cast<const engine::MenuItemSprite*>(item);
        const auto* face =
            button ? dynamic_cast<const engine::Sprite*>(button->getNormalImage()) : nullptr;
        return face &&
               face->isFrameDisplayed(
                   engine::SpriteFrameCache::getInstance()->spriteFrameByName("RaceYourBest1.png"));
    };
    const auto onScreen = [](const engine::MenuItem* item) {
        return item->nodeToWorldTransform().applyRect(item->hitRect());
    };
    // Tabs to the race button, checks it and its neighbours, and races.
    const auto raceFrom = [&](engine::MenuFocus* focus, const std::string& shot) {
        ASSERT_NE(focus, nullptr);
        for (int i = 0; i < 12 && !isRaceButton(focus->getFocusedItem()); ++i)
            press(engine::Key::Tab);
        const engine::MenuItem* race = focus->getFocusedItem();
        ASSERT_TRUE(isRaceButton(race));
        EXPECT_TRUE(screenshot(shot));
        const engine::Rect box = onScreen(race);
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), 480);
        EXPECT_GE(box.minY(), 0);
        for (engine::Node* menuNode : race->getParent()->getParent()->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(menuNode);
            for (engine::Node* child : menu ? menu->getChildren() : std::vector<engine::Node*>{}) {
                auto* item = dynamic_cast<engine::MenuItem*>(child);
                if (item && item != race && focus->isFocusable(item)) {
                    const engine::Rect other = onScreen(item);
                    EXPECT_TRUE(box.maxX() <= other.minX() || other.maxX() <= box.minX() ||
                                box.maxY() <= other.minY() || other.maxY() <= box.minY());
                }
            }
        }
        press(engine::Key::Enter);
        frames(2);
        HelloWorld* next = HelloWorld::ofRunningScene();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->runSeed, 7u);
        EXPECT_NE(next->ghost, nullptr);
    };

    HelloWorld* best = driveRecorded(1, 7);
    ASSERT_NE(best, nullptr);
    ASSERT_EQ(best->hud->runState(), HUD::RunState::GameOver);
    raceFrom(best->hud->focus, "result-race-your-best");

    director()->resume();
    start(CharacterselectionScene::scene());
    frames(2);
    auto* selection = director()->getRunningScene()->getChildOfType<CharacterselectionScene>();
    ASSERT_NE(selection, nullptr);
    raceFrom(selection->getChildOfType<engine::MenuFocus>(), "selection-race-focused");
}

TEST_F(ReplayScenario, TheVehicleSelectionOffersARaceOnlyWithABestRun) {
    start(CharacterselectionScene::scene());
    frames(2);
    auto* selection = director()->getRunningScene()->getChildOfType<CharacterselectionScene>();
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->raceMenu->isVisible());

    driveRecorded(1, 7);
    start(CharacterselectionScene::scene());
    frames(2);
    selection = director()->getRunningScene()->getChildOfType<CharacterselectionScene>();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->raceMenu->isVisible());
    EXPECT_TRUE(screenshot("selection-race-your-best"));
    tap({240, 68});
    frames(1);
    HelloWorld* race = HelloWorld::ofRunningScene();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->runSeed, 7u);
    EXPECT_NE(race->ghost, nullptr);
}

}  // namespace
