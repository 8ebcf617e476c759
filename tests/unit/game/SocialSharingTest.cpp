// The social screens against a stand-in social-profile service, the event
// handlers' log lines, the desktop services, the promotion popup dialog and
// the online services' wiring at start-up.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "services/CloudSyncService.h"
#include "services/CoreEventHandler.h"
#include "services/DesktopPopupDialog.h"
#include "services/DesktopSocialProfileService.h"
#include "services/Downloadurl.h"
#include "services/InterstitialAdsBridge.h"
#include "services/ProfileEventHandler.h"
#include "services/ServiceSettings.h"
#include "services/SocialSharingDetailScene.h"
#include "services/SocialSharingScene.h"
#include "support/TestHttpServer.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

constexpr Vec2 kLogin{240, 100}, kPostMessage{120, 160}, kPostStory{240, 160}, kLogout{360, 160},
    kHome{50, 50};

// Records what the screens ask; events are sent by the test.
class StandInSocial : public SocialProfileService {
  public:
    void initialize(const ValueDict& params) override { initParams = params; }
    bool isLoggedIn(SocialProvider provider, std::string& error) override {
        asked.push_back(providerName(provider));
        error = isLoggedInError;
        return loggedIn;
    }
    void login(SocialProvider provider, std::string&) override {
        calls.push_back(std::string("login ") + providerName(provider));
    }
    void logout(SocialProvider provider, std::string&) override {
        calls.push_back(std::string("logout ") + providerName(provider));
    }
    void updateStatus(SocialProvider provider, const std::string& text, const SocialReward* reward,
                      std::string&) override {
        calls.push_back(std::string("status ") + providerName(provider) + " " + text +
                        (reward ? " +reward" : ""));
    }
    void updateStory(SocialProvider provider, const SocialStory& s, const SocialReward* reward,
                     std::string&) override {
        calls.push_back(std::string("story ") + providerName(provider) + " " + s.message + "|" +
                        s.name + "|" + s.caption + "|" + s.description + "|" + s.link + "|" +
                        s.picture + (reward ? " +reward" : ""));
    }
    void openAppRatingPage(std::string&) override { calls.push_back("rating"); }

    ValueDict initParams;
    std::vector<std::string> asked;
    std::vector<std::string> calls;
    std::string isLoggedInError;
    bool loggedIn = false;
};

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
        SocialProfileService::setShared(&service);
        ProfileEventDispatcher::shared().addEventHandler(&handler);
    }
    void TearDown() override {
        ProfileEventDispatcher::shared().removeEventHandler(&handler);
        SocialProfileService::setShared(nullptr);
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
        start(MenuScene::scene());
        tap({425, 145});
        ASSERT_NE(screen<SocialSharingScene>(), nullptr);
        tap(network);
        ASSERT_NE(screen<SocialSharingDetailScene>(), nullptr);
    }
    static std::vector<std::string> shownItems(SocialSharingDetailScene* s) {
        std::vector<std::string> shown;
        const std::pair<const char*, MenuItem*> items[] = {{"Login", s->loginItem},
                                                           {"Post Message", s->postMessageItem},
                                                           {"Post Story", s->postStoryItem},
                                                           {"Logout", s->logoutItem},
                                                           {"Home", s->homeItem}};
        for (const auto& [name, item] : items) {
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
    ServiceSettings::setCurrent(settings);
    openNetwork({120, 160});
    finishLogin(SocialProvider::Facebook);
    tap(kPostMessage);
    tap(kPostStory);
    ASSERT_EQ(social.calls.size(), 2u);
    EXPECT_EQ(social.calls[0], "status facebook I like the game Velkaro!, try it");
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
    social.isLoggedInError = "The network cannot be reached";
    openNetwork({120, 160});
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Error");
    EXPECT_EQ(backend.messageBoxes()[0].message, "The network cannot be reached");
}

TEST_F(SocialSharingTest, AlreadyLoggedInIsLoggedButTheScreenStartsLoggedOut) {
    social.loggedIn = true;
    LogCapture log;
    openNetwork({120, 160});
    EXPECT_TRUE(log.contains("already logged in to facebook"));
    EXPECT_EQ(shownItems(screen<SocialSharingDetailScene>()), (Names{"Login", "Home"}));
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(SocialSharingTest, NotificationsWithoutTheScreenChangeNothing) {
    openNetwork({120, 160});
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLoginFinishedNotification), 1u);
    tap(kHome);
    frames(2);
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLoginFinishedNotification), 0u);
    EXPECT_EQ(NotificationCenter::getInstance()->observerCount(kLogoutFinishedNotification), 0u);
    finishLogin(SocialProvider::Facebook);
    finishLogout(SocialProvider::Facebook);
    EXPECT_NE(screen<SocialSharingScene>(), nullptr);
}

TEST_F(SocialSharingTest, RatingAsksTheService) {
    start(MenuScene::scene());
    tap({55, 55});
    EXPECT_EQ(social.calls, Names{"rating"});
}

TEST(ProfileEventHandlerLog, EveryEventHasItsLine) {
    ProfileEventHandler h;
    RefPtr<SocialUserProfile> profile(
        createAutoreleased<SocialUserProfile>(SocialProvider::Twitter, "7", "Ada", "Byron"));
    const auto tw = SocialProvider::Twitter;
    const auto story = SocialActionType::UpdateStory;
    struct Case {
        std::function<void()> event;
        Names lines;
    };
    const std::vector<Case> cases = {
        {[&] { h.onProfileInitialized(); },
         {"ProfileEventHandler >>> Profile module has initialized"}},
        {[&] { h.onUserRatingEvent(); }, {"ProfileEventHandler >>> Market rating page has opened"}},
        {[&] { h.onLoginStarted(tw, "p"); },
         {"ProfileEventHandler >>> Login to twitter has started (p)"}},
        {[&] { h.onLoginFinished(profile, "p"); }, {"ProfileEventHandler >>> onLoginFinished (p)"}},
        {[&] { h.onLoginFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Login to twitter has failed: no (p)"}},
        {[&] { h.onLoginCancelledEvent(tw, "p"); },
         {"ProfileEventHandler >>> Login to twitter has cancelled (p)"}},
        {[&] { h.onLogoutStarted(tw); },
         {"ProfileEventHandler >>> Logout from twitter has started"}},
        {[&] { h.onLogoutFinished(tw); },
         {"ProfileEventHandler >>> Logout from twitter has finished"}},
        {[&] { h.onLogoutFailed(tw, "no"); },
         {"ProfileEventHandler >>> Logout from twitter has failed: no"}},
        {[&] { h.onUserProfileUpdatedEvent(profile); },
         {"ProfileEventHandler >>> onUserProfileUpdatedEvent"}},
        {[&] { h.onSocialActionStartedEvent(tw, story, "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STORY on twitter has started (p)"}},
        {[&] { h.onSocialActionFinishedEvent(tw, SocialActionType::UpdateStatus, "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STATUS on twitter has finished (p)"}},
        {[&] { h.onSocialActionFailedEvent(tw, story, "no", "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STORY on twitter has FAILED: no (p)"}},
        {[&] { h.onGetContactsStarted(tw, "p"); },
         {"ProfileEventHandler >>> Get contacts from twitter has started (p)"}},
        {[&] {
             h.onGetContactsFinished(tw, {profile, profile}, "p");
         },
         {"ProfileEventHandler >>> Get contacts from twitter has finished (p)",
          "ProfileEventHandler >>> CONTACT Ada Byron",
          "ProfileEventHandler >>> CONTACT Ada Byron"}},
        {[&] { h.onGetContactsFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Get contacts from twitter has FAILED: no (p)"}},
        {[&] { h.onGetFeedStarted(tw, "p"); },
         {"ProfileEventHandler >>> Get feed from twitter has started (p)"}},
        {[&] {
             h.onGetFeedFinished(tw, {"one", "two"}, "p");
         },
         {"ProfileEventHandler >>> Get feed from twitter has finished (p)",
          "ProfileEventHandler >>> FEED one", "ProfileEventHandler >>> FEED two"}},
        {[&] { h.onGetFeedFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Get feed from twitter has FAILED: no (p)"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.event();
        EXPECT_EQ(log.lines(), c.lines);
    }
}

TEST(ProfileEventHandlerLog, ThreeEventsPostTheirNotifications) {
    ProfileEventHandler h;
    RefPtr<SocialUserProfile> profile(
        createAutoreleased<SocialUserProfile>(SocialProvider::Google, "7", "Ada", "Byron"));
    std::vector<std::pair<std::string, Ref*>> posted;
    int tag = 0;
    for (const char* name :
         {kLoginFinishedNotification, kLogoutFinishedNotification, kProfileUpdatedNotification}) {
        NotificationCenter::getInstance()->addObserver(
            &tag, name, [&posted, name](Ref* object) { posted.emplace_back(name, object); });
    }
    h.onLoginFinished(profile, "");
    h.onLogoutFinished(SocialProvider::Google);
    h.onUserProfileUpdatedEvent(profile);
    h.onLoginStarted(SocialProvider::Google, "");
    NotificationCenter::getInstance()->removeAllObservers(&tag);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0],
              std::make_pair(std::string(kLoginFinishedNotification), (Ref*)profile.get()));
    EXPECT_EQ(posted[1], std::make_pair(std::string(kLogoutFinishedNotification), (Ref*)nullptr));
    EXPECT_EQ(posted[2],
              std::make_pair(std::string(kProfileUpdatedNotification), (Ref*)profile.get()));
}

TEST(CoreEventHandlerLog, EveryEventHasItsLine) {
    CoreEventHandler h;
    LogCapture log;
    h.onRewardGivenEvent("Gold");
    h.onRewardTakenEvent("Gold");
    h.onCustomEvent("jump", {});
    EXPECT_EQ(log.lines(), (Names{"CoreEventHandler >>> Reward Gold was given",
                                  "CoreEventHandler >>> Reward Gold was taken",
                                  "CoreEventHandler >>> Custom event received jump"}));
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
    store("social", 1);
    start(SocialSharingDetailScene::scene());
    auto* actions = screen<SocialSharingDetailScene>();
    LogCapture log;
    tap(kLogin);
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> Login to facebook has started ()"));
    EXPECT_TRUE(log.contains("ProfileEventHandler >>> onLoginFinished ()"));
    EXPECT_TRUE(actions->logoutItem->isVisible());
    tap(kPostMessage);
    ASSERT_EQ(backend.openedUrls().size(), 1u);
    EXPECT_EQ(backend.openedUrls()[0],
              "https://www.facebook.com/sharer/sharer.php?u=&quote="
              "I%20like%20the%20game%20Velkaro%21%2C%20try%20it");
    EXPECT_TRUE(log.contains(
        "ProfileEventHandler >>> Social action UPDATE_STATUS on facebook has finished ()"));
    tap(kPostStory);
    ASSERT_EQ(backend.openedUrls().size(), 2u);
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
        LogCapture log;
        desktop.updateStatus(c.provider, "x", nullptr, error);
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

class PopupDialogTest : public FrontEndFixture {};

TEST_F(PopupDialogTest, OkOpensOnlyWebLinksAndBothButtonsClose) {
    struct Case {
        std::string link;
        bool ok;
        Names opened;
    };
    const Case cases[] = {
        {"https://maker.test/game", true, {"https://maker.test/game"}},
        {"javascript:alert(1)", true, {}},
        {"mailto:a@b.test", true, {}},
        {"https://maker.test/game", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        start(MenuScene::scene());
        const std::size_t before = backend.openedUrls().size();
        DesktopPopupDialog* dialog = DesktopPopupDialog::show("New", "Try", "Later", "Get", c.link);
        ASSERT_NE(dialog, nullptr);
        frames(1);
        const Vec2 at = (c.ok ? dialog->okItem() : dialog->cancelItem())->getPosition();
        tap(at);
        EXPECT_EQ(Names(backend.openedUrls().begin() + before, backend.openedUrls().end()),
                  c.opened);
        EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
        // The menu beneath took none of it.
        EXPECT_NE(screen<MenuScene>(), nullptr);
    }
}

TEST_F(PopupDialogTest, APopupWithoutLinksShowsNothing) {
    start(MenuScene::scene());
    PopupBridge::record().title = "New";
    PopupBridge::show();
    EXPECT_EQ(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
    PopupBridge::record().links = {"https://maker.test/game"};
    PopupBridge::show();
    EXPECT_NE(childOf<DesktopPopupDialog>(director()->getRunningScene()), nullptr);
}

// What start-up hands the services, through stand-ins.
class StandInSync : public CloudSyncService {
  public:
    void initialize(const std::string& game, const std::string& env) override {
        calls.push_back("init " + game + " " + env);
    }
    void setCommonParams(const ValueDict& params) override { common = params; }
    Names calls;
    ValueDict common;
};

class StandInAds : public InterstitialAdsBridge {
  public:
    void setAppId(const std::string& id) override { calls.push_back("id " + id); }
    void setAppSignature(const std::string& s) override { calls.push_back("signature " + s); }
    void start() override { calls.push_back("start"); }
    void cacheInterstitial(const std::string& l) override { calls.push_back("cache " + l); }
    Names calls;
};

class StartUpTest : public FrontEndFixture {
  protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries)
            unsetenv(entry.variable);
        SocialProfileService::setShared(&social);
        CloudSyncService::setShared(&sync);
        InterstitialAdsBridge::setShared(&ads);
        Downloadurl::shared()->clear();
    }
    void TearDown() override {
        SocialProfileService::setShared(nullptr);
        CloudSyncService::setShared(nullptr);
        InterstitialAdsBridge::setShared(nullptr);
        ServiceSettings::setCurrent({});
        Downloadurl::shared()->clear();
        HttpClient::getInstance()->setMaxResponseSize(HttpClient::kDefaultMaxResponseSize);
        FrontEndFixture::TearDown();
    }
    // Start-up with the promotion endpoint given, returning what it printed.
    static std::string launch(GameApplication& app, std::optional<std::string> url) {
        app.setPromotionUrl(std::move(url));
        testing::internal::CaptureStdout();
        app.applicationDidFinishLaunching();
        return testing::internal::GetCapturedStdout();
    }
    StandInSocial social;
    StandInSync sync;
    StandInAds ads;
};

TEST_F(StartUpTest, TheServicesGetTheirSettingsAndTheHandlersAreRegisteredUntilTheEnd) {
    std::string file = "<plist version=\"1.0\"><dict>";
    for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries)
        file += std::string("<key>") + entry.key + "</key><string>" + entry.key + "</string>";
    scratch.write(ServiceSettings::kSettingsFile, file + "</dict></plist>");
    const ProfileEventHandlerBase* profileHandler = nullptr;
    {
        GameApplication app;
        profileHandler = app.profileHandler.get();
        // The file's endpoint is replaced for this run: nothing is downloaded.
        EXPECT_EQ(launch(app, ""), "");
        EXPECT_EQ(sync.calls, Names{"init syncGameKey syncEnvKey"});
        EXPECT_EQ(sync.common, (ValueDict{{"customSecret", "serviceCustomSecret"}}));
        const ValueDict expected{
            {"twitter", ValueDict{{"consumerKey", "twitterConsumerKey"},
                                  {"consumerSecret", "twitterConsumerSecret"}}},
            {"google", ValueDict{{"clientId", "googleClientId"}}}};
        EXPECT_EQ(Value(social.initParams), Value(expected));
        EXPECT_EQ(ads.calls,
                  (Names{"id adsAppId", "signature adsAppSignature", "start", "cache Default"}));
        EXPECT_TRUE(ProfileEventDispatcher::shared().isRegistered(app.profileHandler.get()));
        EXPECT_TRUE(CoreEventDispatcher::shared().isRegistered(app.coreHandler.get()));
        EXPECT_EQ(app.promotionConfigUrl, "");
        EXPECT_EQ(ServiceSettings::current().portfolioPageUrl, "portfolioPageUrl");
        frames(1);
        EXPECT_NE(screen<LogoScene>(), nullptr);
    }
    EXPECT_FALSE(ProfileEventDispatcher::shared().isRegistered(profileHandler));
}

// On the desktop the game starts with logo screens a key goes past.
TEST_F(StartUpTest, TheDesktopsLogoGoesOnToTheMenuAtAKey) {
    GameApplication app;
    EXPECT_EQ(launch(app, ""), "");
    frames(1);
    ASSERT_NE(screen<LogoScene>(), nullptr);
    press(engine::Key::Space);
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

TEST_F(StartUpTest, AnEmptyOrOneCharacterEndpointSkipsTheDownload) {
    test::TestHttpServer server(test::TestHttpServer::respond(200, "x"));
    for (const char* url : {"", "x"}) {
        SCOPED_TRACE(url);
        GameApplication app;
        EXPECT_EQ(launch(app, url), "");
        EXPECT_EQ(app.promotionConfigUrl, url);
        EXPECT_FALSE(std::filesystem::exists(scratch.file(Downloadurl::kLocalFile)));
        EXPECT_EQ(PopupBridge::record().pictureUrl, "");
        director()->reset();
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(StartUpTest, ASilentServerHoldsStartUpAtMostFiveSeconds) {
    test::TestHttpServer server(test::TestHttpServer::neverAnswer());
    GameApplication app;
    const auto began = std::chrono::steady_clock::now();
    const std::string out =
        launch(app, server.url("/custompopup/android/velkaro/Downloadurl.plist").substr(7));
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(out, "[ Downloadurl ] synchronization error: code 28\n");
    // Generous above the limit: the point is that start-up goes on by itself.
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_EQ(server.connections(), 1);
    frames(1);
    EXPECT_NE(screen<LogoScene>(), nullptr);
    EXPECT_EQ(PopupBridge::record().title, "");
}

}  // namespace
