// The social screens against a stand-in social-profile service and against
// the desktop's own service, through the real profile handler.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/MenuScene.h"
#include "services/DesktopSocialProfileService.h"
#include "services/ProfileEventHandler.h"
#include "services/ServiceSettings.h"
#include "services/SocialSharingDetailScene.h"
#include "services/SocialSharingScene.h"
#include "support/StandInSocial.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

// The login screen's buttons share places with the network screen's: {120, 160} is Facebook there
// and Post Message here, {240, 160} Twitter and Post Story, {360, 160} Google and Logout. A tap
// means something only together with the screen that is showing.
constexpr Vec2 kLogin{240, 100}, kPostMessage{120, 160}, kPostStory{240, 160}, kLogout{360, 160},
    kHome{50, 50};

// Plays the service's part: the event goes through the shared dispatcher to the registered
// handlers, and from the real ProfileEventHandler on to the screen as a notification. The payload
// is empty and the names are fixed, as the screen tests look at neither.
void finishLogin(SocialProvider provider) {
    RefPtr<SocialUserProfile> profile(
        createAutoreleased<SocialUserProfile>(provider, "id", "First", "Last"));
    ProfileEventDispatcher::shared().dispatch(
        [&](ProfileEventHandlerBase& h) { h.onLoginFinished(profile, ""); });
}

void finishLogout(SocialProvider provider) {
    ProfileEventDispatcher::shared().dispatch(
        [&](ProfileEventHandlerBase& h) { h.onLogoutFinished(provider); });
}

// The screens over a social-profile service, with the real profile handler.
class SocialServiceFixture : public FrontEndFixture {
  protected:
    /// Installs service and the handler until TearDown.
    void serve(SocialProfileService& service) {
        // A plain pointer to the caller's object is installed, so service must live until TearDown
        // has put nullptr back. The derived fixtures keep it as a member, which outlives TearDown.
        SocialProfileService::setShared(&service);
        ProfileEventDispatcher::shared().addEventHandler(&handler);
    }
    void TearDown() override {
        // The handler is a member of this fixture and the dispatcher is shared by all tests, so it
        // must be taken out before the fixture is destroyed.
        ProfileEventDispatcher::shared().removeEventHandler(&handler);
        SocialProfileService::setShared(nullptr);
        // Settings are shared as well; a page address set by one test would otherwise reach the
        // next one's posts.
        ServiceSettings::setCurrent({});
        FrontEndFixture::TearDown();
    }
    ProfileEventHandler handler;
};

class SocialSharingTest : public SocialServiceFixture {
  protected:
    void SetUp() override {
        SocialServiceFixture::SetUp();
        serve(social);
    }
    // The menu, then Social sharing, then the network at `network`.
    void openNetwork(Vec2 network) {
        // Starts again from the menu on each call, so a test can call it repeatedly from any
        // screen. A failed ASSERT returns from this helper alone; the calling test carries on.
        start(MenuScene::scene());
        tap({425, 145});
        ASSERT_NE(screen<SocialSharingScene>(), nullptr);
        tap(network);
        ASSERT_NE(screen<SocialSharingDetailScene>(), nullptr);
    }
    // Returns the names of the visible items in the order of the table below, whatever their
    // places on screen, so results can be compared with a fixed list.
    static std::vector<std::string> shownItems(SocialSharingDetailScene* s) {
        std::vector<std::string> shown;
        const std::pair<const char*, MenuItem*> items[] = {{"Login", s->loginItem},
                                                           {"Post Message", s->postMessageItem},
                                                           {"Post Story", s->postStoryItem},
                                                           {"Logout", s->logoutItem},
                                                           {"Home", s->homeItem}};
        for (const auto& [name, item] : items) {
            // Visible and enabled have to change together: a hidden item that stayed enabled could
            // still be tapped, and a visible one that was disabled would do nothing.
            EXPECT_EQ(item->isVisible(), item->isEnabled()) << name;
            if (item->isVisible())
                shown.push_back(name);
        }
        return shown;
    }

    StandInSocial social;
};

using Names = std::vector<std::string>;

TEST_F(SocialSharingTest, EachNetworkStoresItsNumberAndUsesItsProvider) {
    struct Case {
        Vec2 at;
        int stored;
        SocialProvider provider;
        const char* name;
    };
    const Case cases[] = {{{120, 160}, 1, SocialProvider::Facebook, "facebook"},
                          {{240, 160}, 2, SocialProvider::Twitter, "twitter"},
                          {{360, 160}, 3, SocialProvider::Google, "google"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        social.asked.clear();
        social.calls.clear();
        openNetwork(c.at);
        EXPECT_EQ(stored("social"), c.stored);
        EXPECT_EQ(screen<SocialSharingDetailScene>()->provider, c.provider);
        // The list must hold exactly one name: opening the screen asks once, and asks only about
        // the chosen network.
        EXPECT_EQ(social.asked, Names{c.name});
        tap(kLogin);
        EXPECT_EQ(social.calls, Names{std::string("login ") + c.name});
        // Home, Home: back at the main menu.
        tap(kHome);
        EXPECT_NE(screen<SocialSharingScene>(), nullptr);
        tap(kHome);
        EXPECT_NE(screen<MenuScene>(), nullptr);
    }
}

TEST_F(SocialSharingTest, HomeIsShownLoggedInOrOutAndHomeAndBackAlwaysLeave) {
    openNetwork({240, 160});
    auto* actions = screen<SocialSharingDetailScene>();
    EXPECT_EQ(shownItems(actions), (Names{"Login", "Home"}));
    tap(kLogin);
    // Nothing changes before the service reports the finished login.
    EXPECT_EQ(shownItems(actions), (Names{"Login", "Home"}));
    finishLogin(SocialProvider::Twitter);
    EXPECT_EQ(shownItems(actions), (Names{"Post Message", "Post Story", "Logout", "Home"}));
    tap(kLogout);
    EXPECT_EQ(social.calls, (Names{"login twitter", "logout twitter"}));
    EXPECT_EQ(shownItems(actions), (Names{"Post Message", "Post Story", "Logout", "Home"}));
    finishLogout(SocialProvider::Twitter);
    EXPECT_EQ(shownItems(actions), (Names{"Login", "Home"}));
    press(Key::Escape);
    EXPECT_NE(screen<SocialSharingScene>(), nullptr);

    // Logged in, Home and Back leave alike: the session stays the service's.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Home");
        openNetwork({240, 160});
        finishLogin(SocialProvider::Twitter);
        if (byKey)
            press(Key::Escape);
        else
            tap(kHome);
        EXPECT_NE(screen<SocialSharingScene>(), nullptr);
    }
}

TEST_F(SocialSharingTest, PostsSendExactlyTheTextsWithoutReward) {
    ServiceSettings settings;
    settings.portfolioPageUrl = "http://maker.test/portfolio.html";
    settings.storyPictureUrl = "http://maker.test/facebook/Velkaro.png";
    // Put in place before the screen opens, so the addresses are there whether they are read on
    // opening or on posting. The link and picture at the end of the expected story come from here.
    ServiceSettings::setCurrent(settings);
    openNetwork({120, 160});
    finishLogin(SocialProvider::Facebook);
    tap(kPostMessage);
    tap(kPostStory);
    // Stops the test before the indexing below if a post is missing, and also fails if one tap
    // sent two.
    ASSERT_EQ(social.calls.size(), 2u);
    // The full text is compared, so a reward would show as a trailing " +reward". The same holds
    // for the story.
    EXPECT_EQ(social.calls[0], "status facebook I like the game Velkaro!, try it");
    // Message and name carry the same title, so it appears twice before the caption. Then come the
    // description, the link and the picture, the last two taken from the settings above.
    EXPECT_EQ(social.calls[1],
              "story facebook The story of Velkaro|The story of Velkaro|Velkaro Story|"
              "Velkaro is a simple and very intuitive game for all age group. Car Jumping game "
              "with different types of Ramp placed at random position to create more fun. More "
              "fun is to spin the car while jumping for extreme challenge and additional score. "
              "Gaining points will help to unlock different types of vehicles and have different "
              "driving experiance.|http://maker.test/portfolio.html|"
              "http://maker.test/facebook/Velkaro.png");
}

TEST_F(SocialSharingTest, AnIsLoggedInErrorShowsTheErrorBox) {
    // Must be set before openNetwork(), since the screen asks about the session while it opens and
    // the box is expected straight after.
    social.isLoggedInError = "The network cannot be reached";
    openNetwork({120, 160});
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Error");
    EXPECT_EQ(backend.messageBoxes()[0].message, "The network cannot be reached");
}

TEST_F(SocialSharingTest, AlreadyLoggedInIsLoggedButTheScreenStartsLoggedOut) {
    social.loggedIn = true;
    // Opened before the screen, because the line is written while the screen is being opened.
    LogCapture log;
    openNetwork({120, 160});
    EXPECT_TRUE(log.contains("already logged in to facebook"));
    // The service's yes changes no buttons. Login and Home still show, since the items follow the
    // finished-login event, which was not sent here.
    EXPECT_EQ(shownItems(screen<SocialSharingDetailScene>()), (Names{"Login", "Home"}));
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(SocialSharingTest, NotificationsWithoutTheScreenChangeNothing) {
    openNetwork({120, 160});
    // Exactly one observer while the screen is open; a second would make the screen react twice to
    // one login.
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLoginFinishedNotification), 1u);
    tap(kHome);
    // Lets the scene change settle, so the old screen has gone and given up its observers before
    // they are counted.
    frames(2);
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLoginFinishedNotification), 0u);
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLogoutFinishedNotification), 0u);
    // With the handler still registered, both events are still posted as notifications. This
    // checks that nothing tries to update the screen that has gone.
    finishLogin(SocialProvider::Facebook);
    finishLogout(SocialProvider::Facebook);
    EXPECT_NE(screen<SocialSharingScene>(), nullptr);
}

TEST_F(SocialSharingTest, RatingAsksTheService) {
    start(MenuScene::scene());
    tap({55, 55});
    EXPECT_EQ(social.calls, Names{"rating"});
}

// The desktop service through the real handler and screens.
class DesktopSocialTest : public SocialServiceFixture {
  protected:
    void SetUp() override {
        SocialServiceFixture::SetUp();
        serve(desktop);
    }
    DesktopSocialProfileService desktop;
};

TEST_F(DesktopSocialTest, ALocalSessionAndPostsThroughTheSharePages) {
    // 1 is the number the Facebook button stores, so the detail screen can be started directly
    // without going through the menu.
    store("social", 1);
    start(SocialSharingDetailScene::scene());
    auto* actions = screen<SocialSharingDetailScene>();
    LogCapture log;
    // No finishLogin() is needed here: the desktop service reports the start and the end of the
    // login by itself, and the empty brackets in the lines are its empty payload.
    tap(kLogin);
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> Login to facebook has started ()"));
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> onLoginFinished ()"));
    EXPECT_TRUE(actions->logoutItem->isVisible());
    tap(kPostMessage);
    ASSERT_EQ(backend.openedUrls().size(), 1u);
    // The text goes into the query percent-encoded: a space becomes %20, the exclamation mark %21
    // and the comma %2C. Left as they are, such characters could break the address.
    EXPECT_EQ(backend.openedUrls()[0],
              "https://www.facebook.com/sharer/sharer.php?u=&quote="
              "I%20like%20the%20game%20Velkaro%21%2C%20try%20it");
    EXPECT_TRUE(log.contains(
        "ProfileEventHandler >>> Social action UPDATE_STATUS on facebook has finished ()"));
    tap(kPostStory);
    ASSERT_EQ(backend.openedUrls().size(), 2u);
    // Checks the form only, an http or https address with a host, and leaves the story's exact
    // address open.
    EXPECT_TRUE(isWebAddress(backend.openedUrls()[1]));
    tap(kLogout);
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> Logout from facebook has finished"));
    EXPECT_TRUE(actions->homeItem->isVisible());
}

TEST_F(DesktopSocialTest, PostsThatCannotBeMadeFail) {
    struct Case {
        SocialProvider provider;
        bool logIn;
        std::string line;
    };
    // Two separate reasons to fail: Google is refused even with a session, while Twitter is
    // refused because this pass does not log in.
    const Case cases[] = {
        {SocialProvider::Google, true,
         "ProfileEventHandler >>> Social action UPDATE_STATUS on google has FAILED: "
         "Google+ has been shut down; nothing can be posted there ()"},
        {SocialProvider::Twitter, false,
         "ProfileEventHandler >>> Social action UPDATE_STATUS on twitter has FAILED: not logged "
         "in to twitter ()"},
    };
    start(MenuScene::scene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        if (c.logIn)
            desktop.login(c.provider, error);
        // Starts after the login, so the lines it holds come from the post and not from the
        // preparation.
        LogCapture log;
        desktop.updateStatus(c.provider, "x", nullptr, error);
        // One frame passes before the check, so a result that is reported on the next frame is
        // seen too.
        frames(1);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_TRUE(backend.openedUrls().empty());
    }
}

// Google+ is gone: the desktop's screen offers the two networks a post can
// reach, spread across the row, and the focus walks only them and Home.
TEST_F(DesktopSocialTest, TheSharingScreenOffersOnlyTheNetworksThatCanWork) {
    start(SocialSharingScene::scene());
    std::vector<std::pair<std::string, Vec2>> shown;
    for (Node* child : screen<SocialSharingScene>()->getChildren()) {
        auto* menu = dynamic_cast<Menu*>(child);
        for (Node* node : menu ? menu->getChildren() : std::vector<Node*>{}) {
            auto* item = dynamic_cast<MenuItemSprite*>(node);
            auto* picture = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
            for (const char* frame : {"Facebook1.png", "Twitter1.png", "Googleplus1.png"}) {
                if (picture && picture->isFrameDisplayed(
                                   SpriteFrameCache::getInstance()->spriteFrameByName(frame)))
                    shown.emplace_back(frame, item->getPosition());
            }
        }
    }
    const std::vector<std::pair<std::string, Vec2>> want = {{"Facebook1.png", {160, 160}},
                                                            {"Twitter1.png", {320, 160}}};
    EXPECT_EQ(shown, want);
    auto* focus = childOf<MenuFocus>(screen<SocialSharingScene>());
    ASSERT_NE(focus, nullptr);
    std::set<MenuItem*> stops;
    for (int i = 0; i < 6; ++i) {
        press(Key::Tab);
        stops.insert(focus->getFocusedItem());
    }
    EXPECT_EQ(stops.size(), 3u);
    tap({320, 160});
    EXPECT_EQ(stored("social"), SocialSharingScene::kTwitter);
}

TEST_F(DesktopSocialTest, RatingOpensTheStorePageOnlyWhenSet) {
    start(MenuScene::scene());
    std::string error;
    desktop.openAppRatingPage(error);
    // A missing store page is reported through the error string, and no address is opened. The
    // second half repeats the call with a page set.
    EXPECT_EQ(error, "no store page set");
    EXPECT_TRUE(backend.openedUrls().empty());
    ServiceSettings settings;
    settings.storePageUrl = "https://store.test/velkaro";
    ServiceSettings::setCurrent(settings);
    LogCapture log;
    desktop.openAppRatingPage(error);
    frames(1);
    EXPECT_EQ(backend.openedUrls(), Names{"https://store.test/velkaro"});
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> Market rating page has opened"));
}

}  // namespace
