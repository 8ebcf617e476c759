// The title screen's answers to the promotion: Yes with and without a popup,
// a configuration without a picture, and a response for a screen already gone.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/services/HttpClient.h"
#include "frontend/GameLogoScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "services/DesktopPopupDialog.h"
#include "support/TestHttpServer.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

// The Yes item's place in design coordinates. tap() needs a point that lands on the item once the
// picture is up.
constexpr Vec2 kYes{80, 50};

class LogoScreensTest : public FrontEndFixture {
  protected:
    /// The title screen, 3 s on and the picture served and shown.
    void showPicture(test::TestHttpServer& server) {
        // Set before start(), so the address is already there whenever the scene looks for it.
        PopupBridge::record().pictureUrl = server.url("/promo.png");
        start(GameLogoScene::scene());
        seconds(3);
        // The wait ends when Yes and No are up, or when the title screen has gone. The null check
        // comes first because a replaced screen has no menu to ask, and the assertion below tells
        // the two endings apart.
        ASSERT_TRUE(framesUntil([] {
            auto* title = screen<GameLogoScene>();
            return !title || title->answerMenu();
        }));
        ASSERT_NE(screen<GameLogoScene>(), nullptr);
    }
    static std::string picture() {
        return test::TempDir::readFile(VELKARO_SOURCE_DIR "/assets/hd/fire.png");
    }
};

TEST_F(LogoScreensTest, YesOpensThePopupOnlyWhenItHasATitle) {
    struct Case {
        const char* title;
        bool staysWithPopup;
    };
    const Case cases[] = {{"Try our other game", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Declared inside the loop, so each case has its own server, and it stays up until that
        // case has finished tapping.
        test::TestHttpServer server(test::TestHttpServer::respond(200, picture()));
        PopupBridge::record().title = c.title;
        PopupBridge::record().message = "Jump further";
        PopupBridge::record().links = {"https://example.org/game"};
        showPicture(server);
        tap(kYes);
        // Exactly one outcome may hold: title screen and popup together, or the menu with neither.
        EXPECT_EQ(screen<GameLogoScene>() != nullptr, c.staysWithPopup);
        EXPECT_EQ(screen<MenuScene>() != nullptr, !c.staysWithPopup);
        EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()) != nullptr,
                  c.staysWithPopup);
        if (c.staysWithPopup) {
            // Closing the popup leaves Yes and No on the screen.
            childOf<DesktopPopupDialog>(director()->getRunningScene())->cancel();
            EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
            EXPECT_TRUE(screen<GameLogoScene>()->answerMenu()->isVisible());
        }
    }
}

TEST_F(LogoScreensTest, ATitleWithoutAPictureGoesStraightToTheMenu) {
    PopupBridge::record().title = "Try our other game";
    start(GameLogoScene::scene());
    seconds(3);
    frames(2);
    EXPECT_NE(screen<MenuScene>(), nullptr);
    // Nothing may be left waiting in the HTTP client, as there was no picture to ask for.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(LogoScreensTest, NoResponseLogsAndGoesToTheMenu) {
    // The capture has to exist before the handler runs, or the line it logs would be missed.
    LogCapture logs;
    start(GameLogoScene::scene());
    // Calls the handler directly with a null response, so no server or waiting is needed.
    screen<GameLogoScene>()->onImageDownLoaded(HttpClient::getInstance(), nullptr);
    frames(1);
    EXPECT_TRUE(logs.contains("No Response"));
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

TEST_F(LogoScreensTest, AResponseForAScreenAlreadyGoneChangesNothing) {
    // This RefPtr keeps the screen alive by itself; the scene it was taken from is never handed to
    // the director.
    RefPtr<GameLogoScene> orphan =
        dynamic_cast<GameLogoScene*>(GameLogoScene::scene()->getChildren().front());
    start(MenuScene::scene());
    Scene* running = director()->getRunningScene();
    orphan->onImageDownLoaded(HttpClient::getInstance(), nullptr);
    frames(1);
    // The pointers are compared, so even a fresh MenuScene in place of the old one would fail.
    EXPECT_EQ(director()->getRunningScene(), running);
}

TEST_F(LogoScreensTest, TheLogoPlaysItsSoundOnce) {
    start(LogoScene::scene());
    // Waits well into the logo, so a sound started a second time in these 9.9 seconds would show
    // in the count.
    seconds(9.9);
    ASSERT_EQ(backend.playedSounds().size(), 1u);
    EXPECT_EQ(backend.playedSounds()[0].name, "Tolvane.wav");
}

}  // namespace
