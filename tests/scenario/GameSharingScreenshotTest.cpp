// The leaderboards and achievements screen over a menu, headless: its three
// buttons on the palette colour, the desktop leaderboard it opens, and Home
// back down the stack. Saved as /tmp/velkaro-gamesharing.png and
// /tmp/velkaro-leaderboard.png for a look.

#include <gtest/gtest.h>

#include "../unit/engine/TempDir.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNativeCalls.h"
#include "services/GameSharingScene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class GameSharingScreens : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend.init(BackendConfig{});
        director()->setBackend(&backend);
        FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        FileUtils::getInstance().setSearchPaths({"hd"});
        FileUtils::getInstance().setWritablePath(dir.path());
        SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    void TearDown() override {
        director()->reset();
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeAll();
        FileUtils::getInstance().setAssetRoots({FileUtils::defaultAssetRoot()});
        FileUtils::getInstance().setSearchPaths({});
        FileUtils::getInstance().setWritablePath("");
        EngineTest::TearDown();
    }

    void tap(Vec2 at) {
        backend.queueTouch(InputEvent::Type::TouchBegan, 0, at);
        backend.queueTouch(InputEvent::Type::TouchEnded, 0, at);
        frames(2);
    }
    void shoot(const std::string& path) {
        backend.requestRaster();
        frames(1);
        ASSERT_TRUE(backend.saveScreenshot(path));
    }
    Rgb at(Vec2 design) const {
        const PixelBuffer& px = backend.lastFrame();
        const int x = static_cast<int>(design.x * 2), y = static_cast<int>((320 - design.y) * 2);
        const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    const char* screen() const { return director()->getRunningScene()->screenName(); }

    engine::test::TempDir dir;
    HeadlessBackend backend;
};

TEST_F(GameSharingScreens, ButtonsOpenTheLeaderboardAndHomeGoesBack) {
    DesktopGameServices& services = DesktopNativeCalls::shared().services();
    services.submit(0, 1250, "2024-02-11");
    services.submit(0, 3780, "2024-02-14");
    services.submit(0, 640, "2024-02-09");

    Scene* menu = Scene::create();
    menu->addChild(LayerColor::create({40, 40, 90, 255}));
    director()->runWithScene(menu);
    director()->pushScene(GameSharingScene::scene());
    frames(2);
    ASSERT_STREQ(screen(), "GameSharingScene");
    shoot("/tmp/velkaro-gamesharing.png");
    EXPECT_EQ(at({420, 290}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({180, 160}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({300, 160}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({50, 50}), (Rgb{57, 237, 197}));

    tap({300, 160});
    ASSERT_STREQ(screen(), "DesktopLeaderboardScene");
    shoot("/tmp/velkaro-leaderboard.png");
    EXPECT_TRUE(backend.messageBoxes().empty());

    tap({50, 50});
    EXPECT_STREQ(screen(), "GameSharingScene");
    tap({180, 160});
    EXPECT_STREQ(screen(), "DesktopAchievementsScene");
    tap({50, 50});
    tap({50, 50});
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_EQ(director()->sceneStackSize(), 1u);
}

}  // namespace
