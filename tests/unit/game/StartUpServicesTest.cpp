// The online services' wiring at start-up, through stand-ins: what each is
// handed, the handlers registered until the end, and the promotion download
// that never holds start-up for long.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/services/HttpClient.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "services/CloudSyncService.h"
#include "services/Downloadurl.h"
#include "services/InterstitialAdsBridge.h"
#include "services/ProfileEventHandler.h"
#include "services/ServiceSettings.h"
#include "support/StandInSocial.h"
#include "support/TestHttpServer.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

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
