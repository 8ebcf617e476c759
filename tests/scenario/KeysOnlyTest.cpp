// Every screen reached from the logo and left again for the menu with the
// keyboard alone, and again with the gamepad alone: no screen needs the mouse.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

enum class Device { Keyboard, Gamepad };

// A step of a route: press the button showing this frame pair, or go back.
constexpr const char* kBack = "<back>";

struct Route {
    const char* name;
    std::vector<const char*> there;  // from the menu
    const char* screen;              // class name of the screen reached
    std::vector<const char*> home;   // from that screen back to the menu
};

const Route kRoutes[] = {
    {"help", {"Help"}, "InstructionScene", {kBack}},
    {"help, by Home", {"Help"}, "InstructionScene", {"Home"}},
    {"credits", {"Credit"}, "AboutScene", {kBack}},
    {"game sharing", {"Gamesharing"}, "GameSharingScene", {kBack}},
    {"game sharing, by Home", {"Gamesharing"}, "GameSharingScene", {"Home"}},
    {"leaderboard", {"Gamesharing", "Leaderboards"}, "DesktopLeaderboardScene", {kBack, kBack}},
    {"leaderboard, by Home",
     {"Gamesharing", "Leaderboards"},
     "DesktopLeaderboardScene",
     {"Home", "Home"}},
    {"achievements", {"Gamesharing", "Achievements"}, "DesktopAchievementsScene", {kBack, kBack}},
    {"social sharing", {"Socialsharing"}, "SocialSharingScene", {kBack}},
    {"a social network", {"Socialsharing", "Twitter"}, "SocialSharingDetailScene", {kBack, kBack}},
    {"vehicle selection", {"Play"}, "CharacterselectionScene", {kBack}},
    {"a run, home from the pause panel", {"Play", "Play"}, "HelloWorld", {kBack, "Home", kBack}},
    {"a run, played again and left",
     {"Play", "Play"},
     "HelloWorld",
     {kBack, "Repeat", kBack, "Home", kBack}},
};

class KeysOnlyTest : public FrontEndFixture, public ::testing::WithParamInterface<Device> {
  protected:
    static Scene* running() { return director()->getRunningScene(); }
    static std::string runningName() {
        Scene* scene = running();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->className()
                                                      : "";
    }
    static void collect(Node* node, std::vector<Node*>& out) {
        out.push_back(node);
        for (Node* child : node->getChildren())
            collect(child, out);
    }
    // The running screen's focus that can take the button showing frame
    // <name>1.png, and that button; null when there is none.
    static std::pair<MenuFocus*, MenuItem*> find(const std::string& name) {
        std::vector<Node*> nodes;
        if (running())
            collect(running(), nodes);
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name + "1.png");
        for (Node* n : nodes) {
            auto* item = dynamic_cast<MenuItemSprite*>(n);
            auto* normal = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
            if (!normal || !normal->isFrameDisplayed(frame))
                continue;
            for (Node* f : nodes) {
                auto* focus = dynamic_cast<MenuFocus*>(f);
                if (focus && focus->isFocusable(item))
                    return {focus, item};
            }
        }
        return {nullptr, nullptr};
    }

    static Vec2 centreOf(const MenuItem* item) {
        const Size s = item->getContentSize();
        return item->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void key(Key k) {
        backend.queueKey(k, true);
        frames(1);
        backend.queueKey(k, false);
        frames(1);
    }
    void button(PadButton b) {
        backend.queuePad(b, true);
        frames(1);
        backend.queuePad(b, false);
        frames(1);
    }
    // Moves the focus onto the button and presses it: Tab with the keyboard,
    // the d-pad towards the button with the gamepad, as a player would.
    void pressButton(const std::string& name) {
        auto [focus, item] = find(name);
        ASSERT_NE(item, nullptr) << name << " on " << runningName();
        for (int tries = 0; focus->getFocusedItem() != item; ++tries) {
            ASSERT_LT(tries, 30) << "the focus never reaches " << name;
            if (GetParam() == Device::Keyboard) {
                key(Key::Tab);
                continue;
            }
            MenuItem* at = focus->getFocusedItem();
            if (!at) {
                button(PadButton::DpadRight);  // only shows the focus
                continue;
            }
            const Vec2 d = centreOf(item) - centreOf(at);
            // Rows first, then along the row.
            if (std::abs(d.y) <= MenuFocus::kRowSlack)
                button(d.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft);
            else
                button(d.y > 0 ? PadButton::DpadUp : PadButton::DpadDown);
        }
        if (GetParam() == Device::Keyboard)
            key(Key::Enter);
        else
            button(PadButton::A);
        seconds(1.2);  // through any fade
    }
    void back() {
        // In a run B spins: Start is the gamepad's back there, as Escape is.
        if (GetParam() == Device::Keyboard)
            key(Key::Escape);
        else
            button(runningName() == "HelloWorld" ? PadButton::Start : PadButton::B);
        seconds(1.2);
    }
    void follow(const std::vector<const char*>& steps) {
        for (const char* step : steps) {
            SCOPED_TRACE(step);
            if (std::string(step) == kBack)
                back();
            else
                pressButton(step);
            if (HasFatalFailure())
                return;
        }
    }
};

TEST_P(KeysOnlyTest, EveryScreenAndBackToTheMenu) {
    start(LogoScene::scene());
    seconds(13.2);
    ASSERT_EQ(runningName(), "MenuScene");
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        follow(route.there);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(runningName(), route.screen);
        follow(route.home);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(runningName(), "MenuScene");
        EXPECT_EQ(director()->sceneStackSize(), 1u) << "nothing left beneath";
        EXPECT_FALSE(director()->hasEnded());
        EXPECT_FALSE(director()->isPaused());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, KeysOnlyTest,
                         ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& info) {
                             return info.param == Device::Keyboard ? "Keyboard" : "Gamepad";
                         });

}  // namespace
