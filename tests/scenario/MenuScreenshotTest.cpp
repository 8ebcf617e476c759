// A small menu in the game's own art, driven by keys only and rendered
// headless: the keyboard focus framed round Help, and Play held down through a
// key bound to it, showing its pressed picture. Saved as
// /tmp/velkaro-menu-focus.png for a look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/InputBindings.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessGameFixture.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Only the buttons' atlas: the menu is drawn from it alone.
class MenuScreenshotTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useBackend();
        useGameAssets();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Buttons.plist");
    }

    Rgb at(Vec2 design) const {
        const std::uint8_t* p = pixel(design);
        return {p[0], p[1], p[2]};
    }

    MenuItemSprite* button(const std::string& name, Vec2 at) {
        auto* item = MenuItemSprite::createWithFrameNames(
            name + "1.png", name + "2.png", [this, name](Ref*) { pressed.push_back(name); });
        item->setPosition(at);
        return item;
    }

    std::vector<std::string> pressed;
};

TEST_F(MenuScreenshotTest, KeysFocusAndPressTheButtons) {
    LogCapture logs;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({81, 243, 154, 255}), -10);
    MenuItemSprite* play = button("Play", {240, 160});
    MenuItemSprite* help = button("Help", {210, 40});
    MenuItemSprite* credit = button("Credit", {270, 40});
    Menu* menu = Menu::create(play, help, credit);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    MenuFocus* focus = MenuFocus::create({menu});
    focus->setInitialItem(play);
    scene->addChild(focus, 100);
    RefPtr<InputBindings> bindings = InputBindings::create();
    bindings->bindKey(Key::P, play->getPosition());
    bindings->attach();
    director()->runWithScene(scene);
    frames(1);

    // First key shows the focus on Play, the next moves it down to Help; P
    // holds Play down as a finger would.
    backend.queueKey(Key::Down, true);
    frames(1);
    backend.queueKey(Key::Down, true);
    backend.queueKey(Key::P, true);
    frames(1);
    ASSERT_EQ(focus->getFocusedItem(), help);
    ASSERT_TRUE(play->isSelected());

    ASSERT_TRUE(screenshot("menu-focus"));

    // Help is 50 x 52 points round (210, 40) (185..235 x 14..66); the frame's
    // light band runs two to four points outside it.
    const Rgb frame{MenuFocus::kFrameColor.r, MenuFocus::kFrameColor.g, MenuFocus::kFrameColor.b};
    EXPECT_EQ(at({182, 40}), frame);
    EXPECT_EQ(at({237.5f, 40}), frame);
    EXPECT_EQ(at({210, 69}), frame);
    // No frame round Play, only the background beside it.
    EXPECT_EQ(at({240 - 65 - 4.5f, 160}), (Rgb{81, 243, 154}));
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_FALSE(play->getNormalImage()->isVisible());

    // Enter presses Help; releasing P presses Play.
    backend.queueKey(Key::Enter, true);
    backend.queueKey(Key::P, false);
    frames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Help", "Play"}));
    EXPECT_FALSE(logs.contains("placeholder")) << "a frame is missing from the atlas";
    bindings->detach();
}

}  // namespace
}  // namespace engine
