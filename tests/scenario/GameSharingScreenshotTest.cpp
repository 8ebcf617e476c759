// The leaderboards and achievements screen over a menu, headless: its three
// buttons on the palette colour, the desktop leaderboard it opens, and Home
// back down the stack. Saved as /tmp/velkaro-gamesharing.png and
// /tmp/velkaro-leaderboard.png for a look.

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNativeCalls.h"
#include "services/GameSharingScene.h"
#include "support/HeadlessGameFixture.h"

using namespace engine;

namespace {

// Equality is exact on all three channels, with no tolerance for blending or rounding.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class GameSharingScreens : public HeadlessGameFixture {
  protected:
    // Takes the first three bytes at the point and ignores anything after them.
    Rgb at(Vec2 design) const {
        const std::uint8_t* p = pixel(design);
        return {p[0], p[1], p[2]};
    }
    // Returns a C string, so callers compare it with the STREQ macros; == would compare addresses.
    const char* screen() const { return director()->getRunningScene()->screenName(); }
};

TEST_F(GameSharingScreens, ButtonsOpenTheLeaderboardAndHomeGoesBack) {
    // Scores go in before the leaderboard is opened, in order of neither value nor date.
    DesktopGameServices& services = DesktopNativeCalls::shared().services();
    services.submit(0, 1250, "2024-02-11");
    services.submit(0, 3780, "2024-02-14");
    services.submit(0, 640, "2024-02-09");

    Scene* menu = Scene::create();
    menu->addChild(LayerColor::create({40, 40, 90, 255}));
    director()->runWithScene(menu);
    // Pushed rather than run, so the menu stays beneath for Home to return to.
    director()->pushScene(GameSharingScene::scene());
    frames(2);
    ASSERT_STREQ(screen(), "GameSharingScene");
    ASSERT_TRUE(screenshot("gamesharing"));
    // The first point must show the bare background; the other three lie on the buttons tapped
    // below, so they must differ from it.
    EXPECT_EQ(at({420, 290}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({180, 160}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({300, 160}), (Rgb{57, 237, 197}));
    EXPECT_NE(at({50, 50}), (Rgb{57, 237, 197}));

    tap({300, 160});
    ASSERT_STREQ(screen(), "DesktopLeaderboardScene");
    ASSERT_TRUE(screenshot("leaderboard"));
    EXPECT_TRUE(backend.messageBoxes().empty());

    tap({50, 50});
    EXPECT_STREQ(screen(), "GameSharingScene");
    tap({180, 160});
    EXPECT_STREQ(screen(), "DesktopAchievementsScene");
    // The first tap leaves the achievements for the sharing screen, the second leaves that for the
    // menu.
    tap({50, 50});
    tap({50, 50});
    // Compares pointers: it must be the same menu object, not a new one.
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_EQ(director()->sceneStackSize(), 1u);
}

}  // namespace
