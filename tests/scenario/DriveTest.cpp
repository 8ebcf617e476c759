#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

class DriveScenario : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        backend.init(engine::BackendConfig{});
        director()->reset();
        director()->setBackend(&backend);
        director()->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::ShowAll);
        director()->setContentScaleFactor(2.0f);
        engine::AudioEngine::getInstance()->setDevice(&backend.recordedAudio());
        engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
        settingsPath = std::filesystem::temp_directory_path() /
                       ("velkaro-drive-" + std::to_string(::getpid()) + ".plist");
        engine::Settings::getInstance().setFilePath(settingsPath.string());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(
            {"Buttons.plist", "Scene-1.plist", "Scene.plist", "platforms.plist"});
    }
    void TearDown() override {
        director()->reset();
        engine::AudioEngine::getInstance()->setDevice(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::Settings::getInstance().reset();
        std::filesystem::remove(settingsPath);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Starts a run with vehicle number; the game layer of it.
    HelloWorld* startRun(int number) {
        engine::Settings::getInstance().setIntegerForKey("number", number);
        engine::Scene* scene = HelloWorld::scene();
        director()->runWithScene(scene);
        director()->mainLoop(1.0f / 60);
        return dynamic_cast<HelloWorld*>(scene->getChildren().front());
    }
    void holdForward() {
        backend.queueTouch(engine::InputEvent::Type::TouchBegan, 7,
                           JoystickCar::buttonCentre(JoystickCar::kForward));
    }

    engine::HeadlessBackend backend;
    std::filesystem::path settingsPath;
};

TEST_P(DriveScenario, ForwardHeldForTwentySecondsGainsGround) {
    HelloWorld* game = startRun(GetParam());
    ASSERT_NE(game, nullptr);
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(game->hud, nullptr);
    EXPECT_EQ(game->hud->pad->getParent(), game->hud);
    const float startX = vehicle->getPosition().x;
    holdForward();
    for (int frame = 0; frame < 20 * 60; ++frame)
        director()->mainLoop(1.0f / 60);
    EXPECT_TRUE(game->hud->pad->isButtonPressed(JoystickCar::kForward));
    EXPECT_GT(vehicle->getPosition().x - startX, 400.0f) << "pixels in 20 s";
    EXPECT_TRUE(std::isfinite(vehicle->chassisBody->GetPosition().y));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, DriveScenario, ::testing::Range(1, 8));

}  // namespace
