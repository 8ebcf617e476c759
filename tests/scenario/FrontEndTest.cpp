// The front end driven through the director as a player would, headless: the
// logo screens, the main menu, the help and credits over it and the vehicle
// selection, by touches and keys; a screenshot of every screen in /tmp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/AboutScene.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/GameLogoScene.h"
#include "frontend/InstructionScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "frontend/OptionsScene.h"
#include "frontend/WorldPickerScene.h"
#include "scene/HelloWorld.h"
#include "services/DesktopNativeCalls.h"
#include "support/TestHttpServer.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

// Item positions, as the screens place them.
constexpr Vec2 kMenuPlay{240, 160}, kMenuSound{110, 40}, kMenuHelp{165, 40}, kMenuCredits{220, 40},
    kMenuReset{275, 40}, kMenuOptions{330, 40};
// The tests tap these points without asking the menus where their items are, so an item moved on
// its screen must be moved here too.
constexpr Vec2 kSelHome{40, 40}, kSelLeft{70, 160}, kSelRight{410, 160}, kSelPlay{430, 50},
    kSelBuy{240, 40};
constexpr Vec2 kHelpHome{240, 40}, kCreditsHome{40, 40}, kNo{400, 50};

class FrontEndTest : public FrontEndFixture {
  protected:
    struct Input {
        const char* name;
        std::function<void()> send;
    };
    /// One press of each kind a player goes past a wait with.
    std::vector<Input> anyInputs() {
        return {
            {"Enter", [this] { press(Key::Enter); }},
            {"Space", [this] { press(Key::Space); }},
            {"a letter", [this] { press(Key::A); }},
            {"Escape", [this] { press(Key::Escape); }},
            {"a click", [this] { tap(kMenuPlay); }},
            {"a controller button",
             [this] {
                 backend.queuePad(PadButton::A, true);
                 frames(1);
                 backend.queuePad(PadButton::A, false);
                 frames(2);
             }},
        };
    }
    MenuScene* menu() { return screen<MenuScene>(); }
    CharacterselectionScene* selection() { return screen<CharacterselectionScene>(); }
    std::string tokens() { return menu()->tokenLabel()->getString(); }
};

TEST_F(FrontEndTest, FreshInstallReadsZeroEverywhere) {
    start(MenuScene::scene());
    std::vector<std::string> keys{"Score", "number", "mute", "social"};
    for (int vehicle = 1; vehicle <= vehicleCount(); ++vehicle)
        keys.push_back("character" + std::to_string(vehicle));
    for (const std::string& key : keys)
        EXPECT_EQ(stored(key), 0) << key;
    EXPECT_EQ(tokens(), "0000");
    EXPECT_EQ(menu()->soundToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
    ASSERT_TRUE(screenshot("fe-menu"));

    tap(kMenuPlay);
    ASSERT_NE(selection(), nullptr);
    // Only vehicle 1 is playable: every other page shows the lock and Buy.
    for (int vehicle = 1; vehicle <= vehicleCount(); ++vehicle) {
        EXPECT_EQ(selection()->selectedVehicle, vehicle);
        EXPECT_EQ(selection()->lockPicture->isVisible(), vehicle != 1) << vehicle;
        EXPECT_EQ(selection()->buyMenu->isVisible(), vehicle != 1) << vehicle;
        EXPECT_EQ(selection()->priceLabel->getString(), vehicle == 1 ? "PLAY" : "1000 Tokens");
        if (vehicle == 1 || vehicle == 3) {
            ASSERT_TRUE(screenshot("fe-selection-" + std::to_string(vehicle)));
        }
        tap(kSelRight);
    }
}

TEST_F(FrontEndTest, MenuBackgroundStartsAtColourZeroAndChangesEverySecond) {
    // Draws the five colours in advance, then sets the same seed again so that the menu draws the
    // same numbers. This holds only while nothing else takes a number from the generator between
    // the changes.
    srand48(2024);
    int expected[5];
    for (int& index : expected)
        index = static_cast<int>(lrand48() % 7);
    srand48(2024);

    start(MenuScene::scene());
    MenuScene* layer = menu();
    // The first colour is fixed and uses none of the numbers drawn above.
    EXPECT_EQ(layer->background->getStartColor(), (Color4B{81, 243, 154, 255}));
    int total = 0;
    for (int change : expected) {
        // Held, so that the new layer cannot take the old one's address.
        RefPtr<LayerGradient> before = layer->background;
        int n = 0;
        // The limit of 120 frames ends the loop if the background never changes, and the count
        // then fails the check below instead of hanging the test.
        while (layer->background == before.get() && n < 120) {
            frames(1);
            ++n;
        }
        total += n;
        EXPECT_NEAR(n, 60, 1);
        EXPECT_EQ(layer->background->getStartColor(), kMenuPalette[change]);
        EXPECT_EQ(layer->background->getEndColor(), kMenuPalette[change]);
        // Each change must replace the old background; one left behind would add another layer
        // every second.
        int backgrounds = 0;
        for (Node* child : layer->getChildren())
            backgrounds += dynamic_cast<LayerGradient*>(child) != nullptr;
        EXPECT_EQ(backgrounds, 1);
    }
    // Each change may be one frame off, but the errors must not add up. Five changes of 61 frames
    // would each pass the check in the loop, yet their total of 305 fails here.
    EXPECT_NEAR(total, 5 * 60, 1) << "the changes drift from once a second";
}

TEST_F(FrontEndTest, StoredMuteStartsSilentAndTheToggleStoresZero) {
    // Stored before the scene is made, so that the menu finds the value when it starts.
    store("mute", 1);
    start(MenuScene::scene());
    EXPECT_EQ(menu()->soundToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    ASSERT_TRUE(screenshot("fe-menu-muted"));

    tap(kMenuSound);
    EXPECT_EQ(menu()->soundToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(stored("mute"), 0);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(FrontEndTest, ResetStoresZeroWhileTheLabelKeepsTheOldBalance) {
    store("Score", 2500);
    store("character4", 1);
    store("mute", 1);
    start(MenuScene::scene());
    tap(kMenuReset);
    tap({170, 130});  // Yes
    EXPECT_EQ(stored("Score"), 0);
    // The reset selects vehicle 1 and does not store 0 here. The mute setting below is left as it
    // was.
    EXPECT_EQ(stored("number"), 1);
    EXPECT_EQ(stored("character4"), 0);
    EXPECT_EQ(stored("mute"), 1);
    EXPECT_EQ(tokens(), "2500");
}

// The volumes had two owners (the menu's and the pause panel's switches, each
// setting full volume): the switch now silences and gives back the volumes set.
TEST_F(FrontEndTest, OptionsSetTheVolumesAtOnceAndTheSoundSwitchOnlySilencesThem) {
    const auto music = [] { return AudioEngine::getInstance()->getBackgroundMusicVolume(); };
    const auto effects = [] { return AudioEngine::getInstance()->getEffectsVolume(); };
    store("Score", 2500);
    store("bind_spin_0", static_cast<int>(Key::K));
    start(MenuScene::scene());
    tap(kMenuOptions);
    OptionsScene* options = screen<OptionsScene>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(director()->sceneStackSize(), 2u);
    ASSERT_TRUE(screenshot("fe-options"));

    // A finger down a fifth of the way along the music track, the effects'
    // knob dragged to the middle.
    MenuItemSlider* slider = options->musicSlider();
    const Vec2 origin = slider->convertToWorldSpace({slider->trackLeft(), 0});
    const float y = slider->getPosition().y;
    tap({origin.x + slider->trackLength() * 0.2f, y});
    EXPECT_EQ(stored("musicVolume"), 20);
    EXPECT_FLOAT_EQ(music(), 0.2f);
    const float effectsY = options->effectsSlider()->getPosition().y;
    backend.queueTouch(InputEvent::Type::TouchBegan, 1, {origin.x + 10, effectsY});
    frames(1);
    backend.queueTouch(InputEvent::Type::TouchMoved, 1,
                       {origin.x + slider->trackLength() * 0.5f, effectsY + 30});
    frames(1);
    backend.queueTouch(InputEvent::Type::TouchEnded, 1,
                       {origin.x + slider->trackLength() * 0.5f, effectsY + 30});
    frames(1);
    EXPECT_EQ(stored("effectsVolume"), 50);
    EXPECT_FLOAT_EQ(effects(), 0.5f);

    press(Key::Escape);
    ASSERT_NE(menu(), nullptr);
    tap(kMenuSound);  // off
    EXPECT_EQ(music(), 0.0f);
    EXPECT_EQ(effects(), 0.0f);
    EXPECT_EQ(stored("musicVolume"), 20) << "silenced, not forgotten";
    tap(kMenuSound);  // on
    EXPECT_FLOAT_EQ(music(), 0.2f);
    EXPECT_FLOAT_EQ(effects(), 0.5f);

    // Reset is progress only.
    tap(kMenuReset);
    tap({170, 130});  // Yes
    EXPECT_EQ(stored("Score"), 0);
    EXPECT_EQ(stored("musicVolume"), 20);
    EXPECT_EQ(stored("effectsVolume"), 50);
    EXPECT_EQ(stored("bind_spin_0"), static_cast<int>(Key::K));
}

TEST_F(FrontEndTest, HelpAndCreditsAlwaysReturnToTheSameMenu) {
    store("Score", 42);
    start(MenuScene::scene());
    MenuScene* first = menu();
    tap(kMenuSound);  // sound off
    for (int round = 0; round < 3; ++round) {
        tap(kMenuHelp);
        ASSERT_NE(screen<InstructionScene>(), nullptr);
        EXPECT_EQ(director()->sceneStackSize(), 2u);
        if (round == 0) {
            ASSERT_TRUE(screenshot("fe-help"));
        }
        // Home, or Escape, or B: each pops once, even pressed together.
        if (round == 0) {
            tap(kHelpHome);
        } else {
            backend.queueKey(Key::Escape, true);
            backend.queueTouch(InputEvent::Type::TouchBegan, 1, kHelpHome);
            frames(1);
            backend.queueKey(Key::Escape, false);
            backend.queueTouch(InputEvent::Type::TouchEnded, 1, kHelpHome);
            frames(2);
        }
        ASSERT_EQ(director()->sceneStackSize(), 1u);
        EXPECT_EQ(menu(), first);

        tap(kMenuCredits);
        ASSERT_NE(screen<AboutScene>(), nullptr);
        if (round == 0) {
            ASSERT_TRUE(screenshot("fe-credits"));
        }
        if (round == 2) {
            backend.queuePad(PadButton::B, true);
            frames(1);
            backend.queuePad(PadButton::B, false);
            frames(2);
        } else {
            tap(kCreditsHome);
        }
        ASSERT_EQ(director()->sceneStackSize(), 1u);
        EXPECT_EQ(menu(), first);
    }
    EXPECT_EQ(tokens(), "0042");
    EXPECT_EQ(menu()->soundToggle()->getSelectedIndex(), 1u);
    // Back on the menu itself asks to quit, and Back again answers No.
    press(Key::Escape);
    EXPECT_EQ(menu(), first);
    EXPECT_NE(menu()->getChildOfType<ConfirmPanel>(), nullptr);
    press(Key::Escape);
    EXPECT_EQ(menu()->getChildOfType<ConfirmPanel>(), nullptr);
    EXPECT_FALSE(director()->hasEnded());
}

TEST_F(FrontEndTest, PagingWrapsBothWays) {
    start(CharacterselectionScene::scene());
    for (int i = 1; i < vehicleCount(); ++i)
        tap(kSelRight);
    ASSERT_EQ(selection()->selectedVehicle, vehicleCount());
    tap(kSelRight);
    EXPECT_EQ(selection()->selectedVehicle, 1);
    EXPECT_EQ(stored("number"), 1);
    tap(kSelLeft);
    EXPECT_EQ(selection()->selectedVehicle, vehicleCount());
    EXPECT_EQ(stored("number"), vehicleCount());
}

TEST_F(FrontEndTest, BuyNeedsMoreThanAThousandTokens) {
    store("Score", 1000);
    start(CharacterselectionScene::scene());
    EXPECT_EQ(selection()->balanceLabel->getString(), "1000");
    tap(kSelRight);
    tap(kSelBuy);
    // Refused: the lock swells and shrinks back, nothing is stored.
    frames(15);
    EXPECT_GT(selection()->lockPicture->getScale(), 1.2f);
    frames(50);
    EXPECT_FLOAT_EQ(selection()->lockPicture->getScale(), 1.0f);
    EXPECT_EQ(stored("Score"), 1000);
    EXPECT_EQ(stored("character2"), 0);
    EXPECT_TRUE(selection()->buyMenu->isVisible());

    store("Score", 1001);
    start(CharacterselectionScene::scene());
    tap(kSelRight);
    DesktopGameServices& services = DesktopNativeCalls::shared().services();
    ASSERT_FALSE(services.isUnlocked(0));
    tap(kSelBuy);
    EXPECT_EQ(selection()->balanceLabel->getString(), "01");
    EXPECT_TRUE(services.isUnlocked(0));
    EXPECT_EQ(stored("character2"), 1);
    EXPECT_EQ(stored("Score"), 1);
    EXPECT_FALSE(selection()->lockPicture->isVisible());
    EXPECT_FALSE(selection()->buyMenu->isVisible());
    for (int i = 3; i <= vehicleCount(); ++i)
        EXPECT_EQ(stored("character" + std::to_string(i)), 0);
    ASSERT_TRUE(screenshot("fe-selection-bought"));
}

TEST_F(FrontEndTest, PlayOnALockedVehicleGoesOnWithVehicleOne) {
    start(CharacterselectionScene::scene());
    tap(kSelRight);
    tap(kSelRight);
    ASSERT_EQ(stored("number"), 3);
    tap(kSelPlay);
    EXPECT_NE(screen<WorldPickerScene>(), nullptr);
    EXPECT_EQ(stored("number"), 1);
}

TEST_F(FrontEndTest, HomeFromTheSelectionIsANewMenuAndSoIsEscape) {
    start(MenuScene::scene());
    // The reference keeps the first menu alive, so a new menu cannot take its address and be
    // mistaken for it.
    RefPtr<MenuScene> first = menu();
    tap(kMenuPlay);
    tap(kSelHome);
    ASSERT_NE(menu(), nullptr);
    EXPECT_NE(menu(), first.get());
    tap(kMenuPlay);
    press(Key::Escape);
    EXPECT_NE(menu(), nullptr);
    // The screens replace one another here, whereas help and credits are pushed over the menu.
    EXPECT_EQ(director()->sceneStackSize(), 1u);
}

TEST_F(FrontEndTest, LogoTenSecondsTitleThreeThenTheMenu) {
    // Frames of 1/60 s until the running scene changes.
    auto framesShown = [] {
        Scene* shown = director()->getRunningScene();
        int n = 0;
        // The limit of 2000 frames, far above the 600 expected, ends the loop if the scene never
        // changes.
        while (director()->getRunningScene() == shown && n < 2000) {
            frames(1);
            ++n;
        }
        return n;
    };
    start(LogoScene::scene());
    ASSERT_EQ(backend.playedSounds().size(), 1u);
    EXPECT_EQ(backend.playedSounds()[0].name, "Tolvane.wav");
    ASSERT_TRUE(screenshot("fe-logo"));
    // At 60 frames a second, 600 frames are ten seconds and the 180 further down are three, each
    // with one frame of tolerance.
    EXPECT_NEAR(framesShown() + 1, 600, 1);
    ASSERT_NE(screen<GameLogoScene>(), nullptr);
    ASSERT_TRUE(screenshot("fe-title"));
    EXPECT_NEAR(framesShown() + 1, 180, 1);
    EXPECT_NE(menu(), nullptr);
    // The count is still 1, so neither the title nor the menu has played an effect.
    EXPECT_EQ(backend.playedSounds().size(), 1u);
}

// On the desktop the logo and the title wait for nobody: any key, click or
// controller button goes on to the main menu; a host's logo screens keep their
// times (the test above).
TEST_F(FrontEndTest, OnTheDesktopAnyInputSkipsTheLogoAndTheTitle) {
    const std::vector<Input> inputs = anyInputs();
    const struct {
        const char* name;
        std::function<Scene*()> first;
        int secondsBefore;
    } screens[] = {
        {"the logo", LogoScene::skippableScene, 1},
        {"the title", GameLogoScene::skippableScene, 1},
        // The logo hands a skippable title over.
        {"the title after the logo", LogoScene::skippableScene, 11},
    };
    for (const auto& s : screens) {
        for (const auto& in : inputs) {
            SCOPED_TRACE(std::string(s.name) + ", " + in.name);
            start(s.first());
            seconds(s.secondsBefore);
            ASSERT_EQ(menu(), nullptr);
            in.send();
            ASSERT_NE(menu(), nullptr);
            // The skipping press is spent: it presses nothing on the menu.
            frames(30);
            EXPECT_NE(menu(), nullptr);
            EXPECT_EQ(director()->sceneStackSize(), 1u);
            EXPECT_EQ(menu()->getChildOfType<ConfirmPanel>(), nullptr);
        }
    }
    // Not skippable, the same inputs leave the logo on.
    start(LogoScene::scene());
    for (const auto& in : inputs)
        in.send();
    EXPECT_NE(screen<LogoScene>(), nullptr);
}

class PromotionTest : public FrontEndTest {
  protected:
    /// From the title screen to the picture's answer.
    void startTitleWith(const std::string& url) {
        // The address has to be in the record before the title screen asks for its picture. The
        // three seconds below are the time the title shows before that request.
        PopupBridge::record().pictureUrl = url;
        start(GameLogoScene::scene());
        seconds(3);
    }
    static std::string picture() {
        // A real PNG from the assets, so that the body the server sends can be decoded.
        return test::TempDir::readFile(VELKARO_SOURCE_DIR "/assets/hd/fire.png");
    }
};

TEST_F(PromotionTest, PictureWithYesAndNoThenNoGoesToTheMenu) {
    test::TestHttpServer server(test::TestHttpServer::respond(200, picture()));
    ASSERT_TRUE(server.listening());
    startTitleWith(server.url("/promo.png"));
    // The wait also ends when the title screen has gone, so a wrong jump to the menu fails at once
    // on the null check below instead of using up the waiting time.
    ASSERT_TRUE(framesUntil([&] {
        auto* title = screen<GameLogoScene>();
        return !title || title->answerMenu();
    }));
    GameLogoScene* title = screen<GameLogoScene>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->promotionPicture(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(scratch.file("img.png")));
    EXPECT_NE(server.lastRequest().find("GET /promo.png"), std::string::npos);
    ASSERT_TRUE(screenshot("fe-promotion"));
    seconds(5);
    // Five seconds is longer than the title's own three, so the screen does not move on by itself
    // once the picture is up.
    EXPECT_EQ(screen<GameLogoScene>(), title) << "the picture waits for an answer";
    tap(kNo);
    EXPECT_NE(menu(), nullptr);
}

TEST_F(PromotionTest, FailuresGoToTheMenu) {
    struct Case {
        const char* name;
        test::TestHttpServer::Reply reply;
        const char* logged;
    };
    // Each case fails for one reason alone. The 500 reply carries a valid picture, so only its
    // status can refuse it, while the HTML page comes with status 200 and can only fail as a
    // picture. The last case gets no reply at all.
    const Case cases[] = {
        {"not found", test::TestHttpServer::respond(404, "no such picture"), "response failed"},
        {"server error", test::TestHttpServer::respond(500, picture()), "response failed"},
        {"not a picture", test::TestHttpServer::respond(200, "<html>hello</html>"),
         "is not a picture"},
        {"connection closed", test::TestHttpServer::closeAtOnce(), "error buffer: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestHttpServer server(c.reply);
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture logs;
        startTitleWith(server.url("/promo.png"));
        ASSERT_TRUE(framesUntil([&] { return menu() != nullptr; }));
        EXPECT_TRUE(logs.contains(c.logged));
        // No file may remain, even after the 200 reply whose body arrived in full but was not a
        // picture.
        EXPECT_FALSE(std::filesystem::exists(scratch.file("img.png")));
    }
}

// A stalled picture server used to hold the title screen for the client's
// 10 s bound with no way out: now any input goes on, and the wait is 5 s.
TEST_F(PromotionTest, AnyInputWhileThePictureIsOnItsWayGoesToTheMenu) {
    for (const Input& c : anyInputs()) {
        SCOPED_TRACE(c.name);
        test::TestHttpServer server(test::TestHttpServer::neverAnswer());
        startTitleWith(server.url("/promo.png"));
        frames(1);
        ASSERT_NE(screen<GameLogoScene>(), nullptr);
        ASSERT_TRUE(screen<GameLogoScene>()->isWaitingForPicture());
        c.send();
        EXPECT_NE(menu(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(scratch.file("img.png")));
    }
}

TEST_F(PromotionTest, ASilentPictureServerIsGivenUpAfterFiveSeconds) {
    test::TestHttpServer server(test::TestHttpServer::neverAnswer());
    LogCapture logs;
    startTitleWith(server.url("/promo.png"));
    // The old bound was 10 s: this wait ends before it would have.
    ASSERT_TRUE(framesUntil([&] { return menu() != nullptr; }, std::chrono::seconds(8)));
    // The message shows that the request's own limit of five seconds ended the wait, and not some
    // other failure that also leads to the menu.
    EXPECT_TRUE(logs.contains("timed out after 5")) << logs.lines().back();
}

}  // namespace
