#pragma once

// A run of the whole game headless, watched as the player sees and hears it:
// the fixture of the run's end scenarios.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <filesystem>
#include <string>
#include <vector>
#include "app/GameApplication.h"
#include "engine/base/AtomicFile.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "replay/BestRuns.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

using engine::Vec2;
using State = HUD::RunState;

constexpr Vec2 kPauseButton{40, 280};
// Pause screen, in screen points (the panel fills the screen).
constexpr Vec2 kSoundSwitch{120, 40};
constexpr Vec2 kHomeOnPause{180, 40};
constexpr Vec2 kResume{240, 40};
constexpr Vec2 kHelp{300, 40};
constexpr Vec2 kPlayAgainOnPause{360, 40};
// Help pages.
constexpr Vec2 kPrevious{50, 160};
constexpr Vec2 kNext{430, 160};
constexpr Vec2 kBackToGame{240, 40};
// Game-over screen.
constexpr Vec2 kHomeOnResult{70, 60};
constexpr Vec2 kPlayAgainOnResult{170, 60};

constexpr int kFramesPerStep = 30;  // 0.5 s

class RunEndScenario : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        engine::Settings::getInstance().setIntegerForKey("number", 1);
    }

    // Runs a fresh game scene until its first frame has been entered.
    void startRun() {
        director()->runWithScene(HelloWorld::scene());
        frames(1);
        adoptRunningScene();
    }
    void adoptRunningScene() {
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        ASSERT_NE(game, nullptr);
        hud = game->hud;
        ASSERT_NE(hud, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        lastShown = hud->timerLabel->getString();
        shown.clear();
        shownAt.clear();
    }
    // Frames of 1/60 s; each time the timer changes its text, the text is noted.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (speed)
                setSpeed(*speed);
            director()->mainLoop(1.0f / 60);
            // Looked up again: play again replaces the HUD.
            const HUD* current = HUD::ofRunningScene();
            if (current && current->timerLabel->getString() != lastShown) {
                lastShown = current->timerLabel->getString();
                shown.push_back(lastShown);
                shownAt.push_back(director()->getTotalFrames());
            }
            const auto& played = backend.playedSounds();
            for (std::size_t s = heard.size(); s < played.size(); ++s)
                heard.push_back({played[s].name, director()->getTotalFrames()});
        }
    }
    void setSpeed(float metresPerSecond) {
        for (b2Body* b : {vehicle->chassisBody, vehicle->wheelBody1, vehicle->wheelBody2})
            b->SetLinearVelocity({metresPerSecond, 0});
    }
    void tap(Vec2 at) {
        backend.queueTouch(engine::InputEvent::Type::TouchBegan, 0, at);
        backend.queueTouch(engine::InputEvent::Type::TouchEnded, 0, at);
        frames(1);
    }
    void key(engine::Key k) {
        backend.queueKey(k, true);
        backend.queueKey(k, false);
        frames(1);
    }
    // Holds the vehicle still with its chassis x at the given pixel.
    void pinVehicleAt(float x, float angle = 0) {
        const float dx = x / 40.0f - vehicle->chassisBody->GetPosition().x;
        for (b2Body* b : {vehicle->chassisBody, vehicle->wheelBody1, vehicle->wheelBody2}) {
            b->SetType(b2_staticBody);
            b->SetTransform(b->GetPosition() + b2Vec2(dx, 0),
                            b == vehicle->chassisBody ? angle : 0);
        }
    }
    std::vector<std::uint64_t> framesOf(const std::string& sound) const {
        std::vector<std::uint64_t> out;
        for (const engine::PlayedSound& s : heard)
            if (s.name == sound)
                out.push_back(s.frame);
        return out;
    }
    // Not the fixture's screenshot(): these frames note what the timer shows.
    void shoot(const std::string& name) {
        backend.requestRaster();
        frames(1);
        ASSERT_TRUE(backend.saveScreenshot(screenshotPath(name)));
    }
    // The frame the timer first showed text, or 0.
    std::uint64_t frameShown(const std::string& text) const {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == text)
                return shownAt[i];
        return 0;
    }
    std::string rows() const {
        std::string out;
        for (const engine::LabelBMFont* label : hud->resultLabels)
            out += "[" + (label ? label->getString() : std::string("-")) + "]";
        return out;
    }
    // The frame name the result panel shows, of the two it can show.
    std::string panelFrame() const {
        for (const char* name : {"level cmplt-won.png", "level cmplt-failed.png"})
            if (hud->resultPanel &&
                hud->resultPanel->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)))
                return name;
        return "";
    }
    int storedScore() const { return engine::Settings::getInstance().getIntegerForKey("Score", 0); }

    HelloWorld* game = nullptr;
    HUD* hud = nullptr;
    VehicleRig* vehicle = nullptr;
    const float* speed = nullptr;
    std::string lastShown;
    std::vector<std::string> shown;
    std::vector<std::uint64_t> shownAt;
    // Sounds with the director's frame they were played in.
    std::vector<engine::PlayedSound> heard;
};
