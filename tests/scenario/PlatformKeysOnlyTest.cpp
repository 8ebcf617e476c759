// Every screen reached from the logo and left again for the menu with the
// keyboard alone, and again with the gamepad alone: no screen needs the mouse.
// The gamepad is pressed both as the game sees it (controller events) and as a
// player would, through SDL's virtual joystick under the desktop backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/sdl/SdlBackend.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

enum class Device { Keyboard, Gamepad, VirtualController };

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
    {"the world board",
     {"Gamesharing", "Leaderboards", "World"},
     "DesktopLeaderboardScene",
     {kBack, kBack}},
    {"achievements", {"Gamesharing", "Achievements"}, "DesktopAchievementsScene", {kBack, kBack}},
    {"social sharing", {"Socialsharing"}, "SocialSharingScene", {kBack}},
    {"a social network", {"Socialsharing", "Twitter"}, "SocialSharingDetailScene", {kBack, kBack}},
    {"replays", {"Replays"}, "ReplaysScene", {kBack}},
    {"replays, by Home", {"Replays"}, "ReplaysScene", {"Home"}},
    {"options", {"Options"}, "OptionsScene", {kBack}},
    {"options, by Home", {"Options"}, "OptionsScene", {"Home"}},
    {"options, the controls page", {"Options", "Controls"}, "OptionsScene", {kBack}},
    {"options, both pages, by Home", {"Options", "Controls", "General"}, "OptionsScene", {"Home"}},
    {"options, the name on the world board asked and left",
     {"Options", "None yet"},
     "OptionsScene",
     {kBack, kBack}},
    {"vehicle selection", {"Play"}, "CharacterselectionScene", {kBack}},
    {"world picker", {"Play", "Play"}, "WorldPickerScene", {kBack, kBack}},
    {"world picker, by its button", {"Play", "Play"}, "WorldPickerScene", {"Left", kBack}},
    {"a run, home from the pause panel",
     {"Play", "Play", "World-City.png"},
     "HelloWorld",
     {kBack, "Home", kBack}},
    {"a run, options from the pause panel and back to it",
     {"Play", "Play", "World-City.png"},
     "HelloWorld",
     {kBack, "Options", kBack, "Home", kBack}},
    {"a run, the controls page from the pause panel and back to it",
     {"Play", "Play", "World-City.png"},
     "HelloWorld",
     {kBack, "Options", "Controls", kBack, "Home", kBack}},
    {"a run, played again and left",
     {"Play", "Play", "World-City.png"},
     "HelloWorld",
     {kBack, "Repeat", kBack, "Home", kBack}},
};

class KeysOnlyTest : public FrontEndFixture, public ::testing::WithParamInterface<Device> {
  protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        if (GetParam() != Device::VirtualController)
            return;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has the focus; the controller must still report.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        BackendConfig config;
        config.mute = true;
        if (!desktop.init(config))
            GTEST_SKIP() << "no SDL video driver";
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        std::vector<InputEvent> added;
        desktop.pollEvents(added);  // the controller-added event opens it
        ASSERT_EQ(desktop.controllerCount(), 1u);
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
        attachBackend(desktop);
    }
    void TearDown() override {
        FrontEndFixture::TearDown();
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        desktop.shutdown();
    }
    static int sdlButton(PadButton b) {
        switch (b) {
            case PadButton::A:
                return SDL_CONTROLLER_BUTTON_A;
            case PadButton::B:
                return SDL_CONTROLLER_BUTTON_B;
            case PadButton::Start:
                return SDL_CONTROLLER_BUTTON_START;
            case PadButton::DpadUp:
                return SDL_CONTROLLER_BUTTON_DPAD_UP;
            case PadButton::DpadDown:
                return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            case PadButton::DpadLeft:
                return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            default:
                return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        }
    }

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
    // <name>1.png (or the frame name, a picture of its own, or the text name),
    // and that button; null when there is none.
    static std::pair<MenuFocus*, MenuItem*> find(const std::string& name) {
        std::vector<Node*> nodes;
        if (running())
            collect(running(), nodes);
        const auto focusOn = [&nodes](MenuItem* item) -> std::pair<MenuFocus*, MenuItem*> {
            for (Node* f : nodes) {
                auto* focus = dynamic_cast<MenuFocus*>(f);
                if (focus && focus->isFocusable(item))
                    return {focus, item};
            }
            return {nullptr, nullptr};
        };
        // A text button first: a frame looked up that does not exist is logged.
        for (Node* n : nodes) {
            auto* item = dynamic_cast<MenuItemSprite*>(n);
            auto* text = item ? dynamic_cast<LabelBMFont*>(item->getNormalImage()) : nullptr;
            if (text && text->getString() == name && focusOn(item).first)
                return focusOn(item);
        }
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(
            name.ends_with(".png") ? name : name + "1.png");
        for (Node* n : nodes) {
            auto* item = dynamic_cast<MenuItemSprite*>(n);
            auto* normal = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
            if (normal && normal->isFrameDisplayed(frame) && focusOn(item).first)
                return focusOn(item);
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
        if (GetParam() == Device::VirtualController) {
            for (const Uint8 down : {Uint8{1}, Uint8{0}}) {
                SDL_JoystickSetVirtualButton(joystick, sdlButton(b), down);
                SDL_JoystickUpdate();
                frames(1);
            }
            return;
        }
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
        settle();
    }
    // A few frames for the press to take effect, and the whole of a fade.
    void settle() {
        frames(3);
        for (int i = 0; i < 90 && dynamic_cast<TransitionScene*>(running()); ++i)
            frames(1);
        frames(1);
    }
    void back() {
        // In a run B spins: Start is the gamepad's back there, as Escape is.
        if (GetParam() == Device::Keyboard)
            key(Key::Escape);
        else
            button(runningName() == "HelloWorld" ? PadButton::Start : PadButton::B);
        settle();
    }
    SdlBackend desktop;
    int device = -1;
    SDL_Joystick* joystick = nullptr;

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
                         ::testing::Values(Device::Keyboard, Device::Gamepad,
                                           Device::VirtualController),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Device::Keyboard:
                                     return "Keyboard";
                                 case Device::Gamepad:
                                     return "Gamepad";
                                 default:
                                     return "VirtualController";
                             }
                         });

}  // namespace
