// Every screen of the game drawn headless at three window shapes (3:2, 4:3
// and 16:9), each written as a screenshot named gallery-SCREEN-WxH: the
// pictures a change to the drawing is compared against, pixel by pixel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/NotificationCenter.h"
#include "frontend/AboutScene.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/GameLogoScene.h"
#include "frontend/InstructionScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "frontend/OptionsScene.h"
#include "frontend/WorldPickerScene.h"
#include "scene/HelloWorld.h"
#include "services/GameSharingScene.h"
#include "services/ProfileEventHandler.h"
#include "services/SocialSharingDetailScene.h"
#include "services/SocialSharingScene.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

struct Shape {
    int width, height;
};

constexpr Vec2 kPauseHelp{300, 40};
constexpr Vec2 kUpgrade{240, 40};

class ScreenGallery : public FrontEndFixture, public testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        // The base class brings its backend up first, at its own size. Only then can that backend
        // be shut down and started again with the window of this test's shape.
        FrontEndFixture::SetUp();
        BackendConfig config;
        config.windowWidth = GetParam().width;
        config.windowHeight = GetParam().height;
        backend.shutdown();
        backend.init(config);
        director()->setBackend(&backend);
        // Atlases were uploaded to the first device: load them on this one.
        TextureCache::getInstance()->removeAllTextures();
        // Sprite frames are dropped together with the textures, so that loadAtlases() fills both
        // caches afresh.
        SpriteFrameCache::getInstance()->removeAll();
        loadAtlases();
    }

    // For "menu" at 960 x 720 the name is gallery-menu-960x720. A failed ASSERT leaves only this
    // helper, so the test goes on to the remaining screens.
    void shoot(const std::string& screen) {
        const std::string name = "gallery-" + screen + "-" + std::to_string(GetParam().width) +
                                 "x" + std::to_string(GetParam().height);
        ASSERT_TRUE(screenshot(name)) << name;
    }
};

}  // namespace

TEST_P(ScreenGallery, EveryScreen) {
    const std::vector<std::pair<std::string, std::function<Scene*()>>> fronts = {
        {"logo", LogoScene::scene},
        {"title", GameLogoScene::scene},
        {"menu", MenuScene::scene},
        {"selection", CharacterselectionScene::scene},
        {"worlds", WorldPickerScene::scene},
        {"help", InstructionScene::scene},
        {"credits", AboutScene::scene},
        {"options", OptionsScene::scene},
        {"sharing", GameSharingScene::scene},
        {"social", SocialSharingScene::scene},
        {"social-detail", SocialSharingDetailScene::scene},
    };
    for (const auto& [name, make] : fronts) {
        start(make());
        frames(2);
        shoot(name);
    }
    // The options' second page.
    start(OptionsScene::scene());
    screen<OptionsScene>()->showPage(OptionsScene::Page::Controls);
    frames(2);
    shoot("options-controls");

    // Logged in, with its own buttons and still Home.
    start(SocialSharingDetailScene::scene());
    NotificationCenter::getInstance()->postNotification(kLoginFinishedNotification);
    frames(2);
    shoot("social-detail-logged-in");

    // The upgrades of a vehicle part bought, with tokens for some more.
    store("Score", 1234);
    store("upgrade1_engine", 2);
    store("upgrade1_tank", 5);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    shoot("upgrades");

    store("number", 1);
    start(HelloWorld::scene());
    seconds(1);
    shoot("game");
    press(Key::Escape);
    shoot("pause");
    tap(kPauseHelp);
    shoot("game-help");

    director()->resume();
    start(HelloWorld::scene());
    seconds(9);
    shoot("game-over");
}

// The generator names each case by its size, such as 960x640. GoogleTest needs these names to be
// unique, so two shapes of the same size cannot be listed.
INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenGallery,
                         testing::Values(Shape{960, 640}, Shape{960, 720}, Shape{1136, 640}),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
