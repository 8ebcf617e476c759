#include "app/GameApplication.h"

#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"
#include "vehicles/Autopilot.h"

using namespace engine;

bool GameApplication::applicationDidFinishLaunching() {
    // The online services are wired here, before the screen geometry is fixed.
    setUpScreen();
    loadSharedAssets();
    // The interstitial ads start and the promotion download runs here, before
    // the first scene.
    Director::getInstance()->runWithScene(firstScene());
    return true;
}

void GameApplication::applicationDidLoseFocus() {
    if (HUD* hud = HUD::ofRunningScene())
        hud->pauseForFocusLoss();
}

void GameApplication::setUpScreen() {
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
    FileUtils::getInstance().setSearchPaths({"hd"});
    // Art is made for 960 x 640 whatever the screen: always scale 2.
    director->setContentScaleFactor(2.0f);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
}

void GameApplication::loadSharedAssets() {
    // Their textures are decoded in parallel; the frames are registered in order.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
        std::vector<std::string>(std::begin(kAtlases), std::end(kAtlases)));
    for (const char* effect : kEffects)
        AudioEngine::getInstance()->preloadEffect(effect);
}

Scene* GameApplication::firstScene() {
    if (playVehicle_ >= 1 && playVehicle_ <= 7) {
        Settings::getInstance().setIntegerForKey("number", playVehicle_);
        Settings::getInstance().flush();
        Scene* run = HelloWorld::scene();
        if (autopilot_ && run && !run->getChildren().empty())
            if (auto* game = dynamic_cast<HelloWorld*>(run->getChildren().front()))
                run->addChild(Autopilot::create(game), 0);
        return run;
    }
    return skipIntro_ ? MenuScene::scene() : LogoScene::scene();
}
