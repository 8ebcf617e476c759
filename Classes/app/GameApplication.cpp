#include "app/GameApplication.h"

#include <string>
#include <vector>

#include "app/GameSounds.h"
#include "app/SettingsKeys.h"
#include "app/StartupFiles.h"
#include "engine/base/Log.h"
#include "engine/resources/DataFolderLock.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MessageBox.h"
#include "frontend/FrameRateCounter.h"
#include "frontend/FrontEndInput.h"
#include "frontend/GameOptions.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "frontend/WorldBoardView.h"
#include "hud/HUD.h"
#include "online/BoardClient.h"
#include "scene/HelloWorld.h"
#include "scene/ParallaxBackground.h"
#include "scene/WorldSpecs.h"
#include "services/CloudSyncService.h"
#include "services/DesktopLeaderboardScene.h"
#include "services/Downloadurl.h"
#include "services/InterstitialAdsBridge.h"
#include "services/SocialProfileService.h"
#include "vehicles/Autopilot.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

// The new-run hook and the dispatchers are shared and can outlive this object. The body runs
// before the members are destroyed, so both handlers are unregistered while they still exist.
GameApplication::~GameApplication() {
    HelloWorld::setNewRunHook(nullptr);
    ProfileEventDispatcher::shared().removeEventHandler(profileHandler.get());
    CoreEventDispatcher::shared().removeEventHandler(coreHandler.get());
}

bool GameApplication::applicationDidFinishLaunching() {
    cleanUpStoppedSaves();
    ServiceSettings settings = ServiceSettings::load();
    if (promotionUrl_)
        settings.promotionConfigUrl = *promotionUrl_;
    ServiceSettings::setCurrent(settings);
    // The online services are wired here, before the screen geometry is fixed.
    wireServices(settings);
    setUpScreen();
    if (!checkStartupFiles())
        return false;
    tellAboutSaves();
    loadSharedAssets();
    applyOptions();
    // The interstitial ads start and the promotion download runs here, before
    // the first scene.
    startAdsAndPromotion(settings);
    if (boardUrl_)
        online::overrideBoardUrl(boardUrl_);
    // Runs the board could not be reached for go out now; a watched run
    // sends nothing.
    if (!watching_)
        online::flushQueue();
    Director::getInstance()->runWithScene(firstScene());
    return true;
}

void GameApplication::wireServices(const ServiceSettings& settings) {
    CloudSyncService& sync = CloudSyncService::shared();
    sync.initialize(settings.syncGameKey, settings.syncEnvKey);
    sync.setCommonParams({{"customSecret", settings.serviceCustomSecret}});
    CoreEventDispatcher::shared().addEventHandler(coreHandler.get());

    const ValueDict twitter{{"consumerKey", settings.twitterConsumerKey},
                            {"consumerSecret", settings.twitterConsumerSecret}};
    const ValueDict google{{"clientId", settings.googleClientId}};
    // A dictionary of dictionaries: each provider's name leads to its own keys, and the whole is
    // handed over in one call.
    const ValueDict providers{{providerName(SocialProvider::Twitter), twitter},
                              {providerName(SocialProvider::Google), google}};
    // Registered before initialize, so an event raised during it finds its handler.
    ProfileEventDispatcher::shared().addEventHandler(profileHandler.get());
    SocialProfileService::shared().initialize(providers);
}

void GameApplication::startAdsAndPromotion(const ServiceSettings& settings) {
    InterstitialAdsBridge& ads = InterstitialAdsBridge::shared();
    ads.setAppId(settings.adsAppId);
    ads.setAppSignature(settings.adsAppSignature);
    ads.start();
    ads.cacheInterstitial(InterstitialAdsBridge::kDefaultLocation);

    Downloadurl* download = Downloadurl::shared();
    promotionConfigUrl = settings.promotionConfigUrl;
    // The picture the title screen fetches is outside input too: bounded.
    HttpClient::getInstance()->setMaxResponseSize(kMaxPromotionPictureBytes);
    // An empty address, or one of a single character, counts as none: the download is not started.
    if (promotionConfigUrl.size() > 1)
        download->initWithUrl(promotionConfigUrl.c_str());
}

void GameApplication::applicationDidLoseFocus() {
    if (HUD* hud = HUD::ofRunningScene())
        hud->pauseForFocusLoss();
}

bool GameApplication::isPlayingFrame() const {
    const HUD* hud = HUD::ofRunningScene();
    return hud && hud->runState() == HUD::RunState::Playing;
}

void GameApplication::useGameFolders() {
    FileUtils::getInstance().setSearchPaths({"hd"});
    Settings::getInstance().setOptionKeys(
        [](const std::string& key) { return settings_keys::isOption(key); });
}

void GameApplication::wireScreens() {
    DesktopLeaderboardScene::setWorldView([]() -> Node* { return WorldBoardView::create(); });
}

void GameApplication::setUpScreen() {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
    useGameFolders();
    wireScreens();
    // Art is made for 960 x 640 whatever the screen: always scale 2.
    director->setContentScaleFactor(2.0f);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
}

void GameApplication::applyOptions() {
    // Every start, not only the menu's: a run started from the command line
    // plays at the stored volumes too.
    game_options::applySound();
    Director::getInstance()->setStatsOverlay(FrameRateCounter::create());
    game_options::applyDisplay();
}

bool GameApplication::checkStartupFiles() {
    // All problems are collected and logged before start-up stops, so one attempt shows every
    // missing file.
    const std::vector<std::string> problems =
        missingStartupFiles(std::vector<std::string>(std::begin(kAtlases), std::end(kAtlases)));
    for (const std::string& problem : problems)
        log("Velkaro cannot start: %s", problem.c_str());
    return problems.empty();
}

bool GameApplication::holdDataFolder() {
    return DataFolderLock::getInstance().lock(FileUtils::getInstance().getWritablePath()) !=
           DataFolderLock::State::InUse;
}

void GameApplication::tellAboutSaves() {
    SaveReport::getInstance().setTeller(
        [](const std::string& message) { showMessageBox(message, "Error"); });
    // A watched run saves nothing of its own: it hears of the folder only if
    // a save is refused.
    if (!holdDataFolder() && !watching_)
        SaveReport::getInstance().tell(SaveFailure::FolderInUse);
    const std::string& problem = Settings::getInstance().loadProblem();
    if (!problem.empty())
        showMessageBox(problem, "Error");
}

void GameApplication::prefetchSharedAssets(bool withRunBackgrounds) {
    // This is static and may run before applicationDidFinishLaunching, so it cannot count on
    // setUpScreen having set the search path.
    useGameFolders();
    SpriteFrameCache::getInstance()->prefetch(
        std::vector<std::string>(std::begin(kAtlases), std::end(kAtlases)));
    // A run that comes first then finds its backgrounds decoded.
    if (withRunBackgrounds)
        TextureCache::getInstance()->prefetch(std::vector<std::string>(
            std::begin(ParallaxStrip::kPictures), std::end(ParallaxStrip::kPictures)));
}

void GameApplication::loadSharedAssets() {
    // The logo needs only the first atlas: the others are still decoding on the
    // worker threads when its first frame is shown, and arrive during its ten
    // seconds. Any other first screen waits for all of them.
    prefetchSharedAssets(false);
    const bool logoFirst = firstSceneIsLogo();
    // With the logo first the range ends one past the start, so wanted holds just "Buttons.plist";
    // otherwise it holds all four atlases.
    std::vector<std::string> wanted(std::begin(kAtlases),
                                    logoFirst ? std::begin(kAtlases) + 1 : std::end(kAtlases));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(wanted);
    for (const char* effect : kEffects)
        AudioEngine::getInstance()->preloadEffect(effect);
    for (const char* effect : sounds::kPreloaded)
        AudioEngine::getInstance()->preloadEffect(effect);
    // The click is one of sounds::kPreloaded, so it is requested above before a button can ask for
    // it.
    MenuItem::setPressSound(sounds::kClick);
}

bool GameApplication::firstSceneIsLogo() const {
    return !(isVehicleNumber(playVehicle_)) && !skipIntro_;
}

Scene* GameApplication::firstScene() {
    // A watched run takes its vehicle from the recording, not the settings.
    if (watching_)
        return HelloWorld::scene();
    if (isVehicleNumber(playVehicle_)) {
        Settings::getInstance().setIntegerForKey(settings_keys::kVehicle, playVehicle_);
        Settings::getInstance().setIntegerForKey(settings_keys::kLastWorld,
                                                 isWorldNumber(playWorld_) ? playWorld_ : 1);
        Settings::getInstance().flush();
        return HelloWorld::scene();
    }
    if (skipIntro_)
        return MenuScene::scene();
    // A desktop player goes past the logo screens with any key or click.
    return onDesktop() ? LogoScene::skippableScene() : LogoScene::scene();
}

void GameApplication::setAutopilot(bool on) {
    if (!on) {
        HelloWorld::setNewRunHook(nullptr);
        return;
    }
    // The hook is static on HelloWorld and captures nothing from this object. Each new run gets
    // its own Autopilot as a child of its scene; a run made before this call gets none.
    HelloWorld::setNewRunHook(
        [](Scene* run, HelloWorld* game) { run->addChild(Autopilot::create(game), 0); });
}
