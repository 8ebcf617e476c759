// The Replays screen: every recording in the data folder listed newest first,
// one that cannot be read shown as such; watching one and coming back, a copy
// saved into "replays/exported/", a deletion after a question; keys only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/MenuScene.h"
#include "frontend/ReplaysScene.h"
#include "hud/HUD.h"
#include "replay/StoredReplays.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

// Ten seconds of vehicle on the game's own level, Forward held.
RunRecording runOf(int vehicle, int distance) {
    RunRecording r;
    r.gameVersion = gameVersion();
    r.vehicle = r.figures.vehicle = vehicle;
    r.levelName = "Velkaro1.svg";
    r.levelDigest = levelDigest("Velkaro1.svg");
    for (int i = 0; i < 600; ++i)
        r.addStep(1);
    r.figures.distance = distance;
    r.figures.spins = 1;
    r.figures.total = distance + 100;
    r.figures.state = "game_over";
    return r;
}

class ReplaysScreenTest : public FrontEndFixture {
  protected:
    // A file in replays/ written hoursAgo hours ago.
    void put(const std::string& name, const std::string& bytes, int hoursAgo) {
        scratch.write("replays/" + name, bytes);
        std::filesystem::last_write_time(
            scratch.file("replays/" + name),
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    }
    void putSome() {
        put("best-1.vrun", encodeRecording(runOf(1, 120)), 2);
        put("best-2-3.vrun", encodeRecording(runOf(2, 340)), 1);
        // Driven in the table's last world.
        RunRecording away = runOf(5, 77);
        away.world = away.figures.world = worldCount();
        put("mine.vrun", encodeRecording(away), 0);
        put("broken.vrun", "VRUN and then nothing", 3);
        RunRecording other = runOf(4, 10);
        other.levelName = "Hills.svg";
        other.levelDigest = "0123456789abcdef";
        put("other-level.vrun", encodeRecording(other), 4);
        put("notes.txt", "not a replay", 0);
        std::filesystem::create_directories(scratch.file("replays/folder.vrun"));
    }
    static ReplaysScene* list() { return screen<ReplaysScene>(); }
    // Tab until the running focus stands on item, then Enter.
    void choose(MenuFocus* focus, MenuItem* item) {
        ASSERT_NE(focus, nullptr);
        for (int tries = 0; focus->getFocusedItem() != item; ++tries) {
            ASSERT_LT(tries, 40) << "the focus never reaches the item";
            press(Key::Tab);
        }
        press(Key::Enter);
        frames(2);
    }
    // The button at a point of a menu of parent's.
    static MenuItem* buttonAt(Node* parent, Vec2 at) {
        for (Node* n : parent->getChildren()) {
            auto* menu = dynamic_cast<Menu*>(n);
            for (Node* item : menu ? menu->getChildren() : std::vector<Node*>{}) {
                if (item->getPosition() == at)
                    return dynamic_cast<MenuItem*>(item);
            }
        }
        return nullptr;
    }
    static MenuFocus* focusOf(Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* focus = dynamic_cast<MenuFocus*>(child))
                return focus;
            if (MenuFocus* inner = focusOf(child))
                return inner;
        }
        return nullptr;
    }
};

TEST_F(ReplaysScreenTest, EveryRecordingIsListedNewestFirstAndOneThatCannotBeReadSaysSo) {
    putSome();
    const std::vector<StoredReplay> found = storedReplays();
    std::vector<std::string> names;
    for (const StoredReplay& r : found)
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mine.vrun", "best-2-3.vrun", "best-1.vrun",
                                               "broken.vrun", "other-level.vrun"}));
    ASSERT_EQ(found.size(), 5u);
    EXPECT_TRUE(found[1].readable);
    EXPECT_EQ(found[1].recording.figures.distance, 340);
    EXPECT_FALSE(found[3].readable);
    EXPECT_FALSE(found[3].why.empty());

    start(ReplaysScene::scene());
    ASSERT_NE(list(), nullptr);
    ASSERT_EQ(list()->rowItems().size(), 5u);
    auto rowText = [](MenuItem* row) {
        const auto* item = dynamic_cast<MenuItemSprite*>(row);
        const auto* label = item ? dynamic_cast<LabelBMFont*>(item->getNormalImage()) : nullptr;
        return label ? label->getString() : std::string();
    };
    EXPECT_NE(rowText(list()->rowItems()[1]).find("Vehicle 2  distance 340  spins 1  total 440"),
              std::string::npos)
        << rowText(list()->rowItems()[1]);
    EXPECT_NE(rowText(list()->rowItems()[3]).find("broken.vrun cannot be read"), std::string::npos);
    // A run outside the city names its world; the city's rows are as they were.
    EXPECT_NE(
        rowText(list()->rowItems()[0])
            .find("Vehicle 5  " + std::string(worldSpec(worldCount()).name) + "  distance 77"),
        std::string::npos)
        << rowText(list()->rowItems()[0]);
    EXPECT_TRUE(screenshot("replays-screen"));

    // Neither one that cannot be read nor one of another level file is
    // watched: the bottom line says why, naming the file it needs.
    list()->watch(3);
    frames(1);
    EXPECT_NE(list(), nullptr);
    EXPECT_NE(list()->newsLabel()->getString().find("cannot be read"), std::string::npos);
    list()->watch(4);
    frames(1);
    ASSERT_NE(list(), nullptr);
    EXPECT_NE(list()->newsLabel()->getString().find("it expects Hills.svg"), std::string::npos)
        << list()->newsLabel()->getString();
}

// "Save a copy" writes the file into replays/exported/, never over another copy, and
// shows where; the copy reads back as the same run and is not listed again.
TEST_F(ReplaysScreenTest, ACopyGoesIntoExportedAndTheScreenShowsWhere) {
    putSome();
    start(ReplaysScene::scene());
    ASSERT_NE(list(), nullptr);
    list()->saveCopy(1);
    list()->saveCopy(1);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.file("replays/exported")))
        copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string& copy : copies) {
        EXPECT_EQ(engine::test::TempDir::readFile(copy), scratch.read("replays/best-2-3.vrun"));
        EXPECT_EQ(std::filesystem::path(copy).filename().string().rfind("best-2-3-", 0), 0u);
        RunRecording read;
        std::string error;
        EXPECT_TRUE(readRecordingFile(copy, read, error)) << error;
    }
    const std::string news = list()->newsLabel()->getString();
    EXPECT_EQ(news.rfind("Saved a copy: " + scratch.file("replays/exported/"), 0), 0u) << news;
    EXPECT_TRUE(screenshot("replays-saved-copy"));
    EXPECT_EQ(storedReplays().size(), 5u) << "copies are not listed twice";
}

// Keys only: the menu's Replays button, a replay watched and left for the
// list, one deleted after Yes, and back to the menu.
TEST_F(ReplaysScreenTest, KeysOnlyThroughReplaysAndBack) {
    putSome();
    start(MenuScene::scene());
    MenuScene* menu = screen<MenuScene>();
    ASSERT_NE(menu, nullptr);
    MenuItem* replaysButton = buttonAt(menu, {385, 40});
    ASSERT_NE(replaysButton, nullptr);
    choose(focusOf(menu), replaysButton);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(director()->sceneStackSize(), 2u);

    // The first row, newest first, is watched.
    choose(focusOf(list()), list()->rowItems().front());
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->watched, nullptr);
    EXPECT_EQ(game->vehicleNumber, 5);
    seconds(1);
    press(Key::Escape);
    ASSERT_EQ(game->hud->runState(), HUD::RunState::Paused);
    MenuItem* home = buttonAt(game->hud->pausePanel, {180, 40});
    ASSERT_NE(home, nullptr);
    choose(game->hud->focus, home);
    frames(2);
    ASSERT_NE(list(), nullptr) << "the watched run goes back to the list";
    EXPECT_EQ(HelloWorld::getWatchedRecording(), nullptr) << "the next runs are the player's";

    // Delete on the focused row asks; Yes deletes it.
    press(Key::Down);
    const std::size_t before = list()->replays().size();
    press(Key::Delete);
    auto* panel = list()->getChildOfType<ConfirmPanel>();
    ASSERT_NE(panel, nullptr);
    choose(focusOf(panel), panel->yesItem());
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->replays().size(), before - 1);
    EXPECT_NE(list()->newsLabel()->getString().find("deleted"), std::string::npos);
    EXPECT_EQ(storedReplays().size(), before - 1);

    press(Key::Escape);
    EXPECT_NE(screen<MenuScene>(), nullptr);
    EXPECT_EQ(director()->sceneStackSize(), 1u);
}

}  // namespace
