// The library as an Android activity drives it, in a real GLES 2 context
// (Mesa's llvmpipe, off-screen): the entry points start the game, take its
// touches and keys, pause and resume it, lose and re-create its context, and
// the frames read back from GL match the headless backend's picture of the
// same draw queue.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EglContext.h"
#include "FrameCompare.h"
#include "VelkaroJni.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/gles/GlesBackend.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/GameLogoScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "hud/HUD.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "unit/engine/TempDir.h"
#include "vehicles/JoystickCar.h"

using namespace engine;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr std::int64_t kFrameNanos = 16'666'667;

constexpr Vec2 kMenuPlay{240, 160};
constexpr Vec2 kSelectionPlay{430, 50};
// The city's card on the world picker.
constexpr Vec2 kPickerCity{130, 202};
constexpr Vec2 kSelectionHome{40, 40};
constexpr Vec2 kPauseButton{40, 280};
constexpr Vec2 kResume{240, 40};

Director* director() {
    return Director::getInstance();
}

template <class T>
T* screen() {
    Scene* scene = director()->getRunningScene();
    if (!scene || scene->getChildren().empty())
        return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("TEST_UNDECLARED_OUTPUTS_DIR");
    return std::string(dir ? dir : "/tmp") + "/velkaro-gles-" + name + ".png";
}

class GlesHost : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!egl.create(kWidth, kHeight))
            GTEST_SKIP() << "no off-screen GLES 2 context: " << egl.error();
        FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
        FileUtils::getInstance().setWritablePath(scratch.path());
        Settings::getInstance().setFilePath(scratch.file("settings.plist"));
        // The run lays the same ground every time, so a failure can be repeated.
        RunSeeds::seed(851401618);
        JNI_OnLoad(nullptr, nullptr);
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(nullptr, nullptr, kWidth,
                                                                     kHeight);
    }

    void TearDown() override { RunSeeds::reset(); }

    static GlesBackend* backend() { return dynamic_cast<GlesBackend*>(director()->getBackend()); }

    /// Frames 1/60 s apart, as a 60 Hz display calls them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock += kFrameNanos;
            Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeRender(nullptr, nullptr, clock);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    /// The surface pixel a finger touches to hit a design point.
    static Vec2 surfacePixel(Vec2 design) { return designToWindow(backend()->viewport(), design); }
    void touchDown(Vec2 design, int id = 0) {
        const Vec2 p = surfacePixel(design);
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchBegan(nullptr, nullptr, id,
                                                                           p.x, p.y);
    }
    void touchUp(Vec2 design, int id = 0) {
        const Vec2 p = surfacePixel(design);
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchEnded(nullptr, nullptr, id,
                                                                           p.x, p.y);
    }
    void tap(Vec2 design) {
        touchDown(design);
        frames(1);
        touchUp(design);
        frames(2);
    }

    /// The last frame as GL holds it, and its difference from the headless
    /// picture of the same queue. Both are written out when they are further
    /// apart than farPixels allows, or always with VELKARO_KEEP_FRAMES set.
    PictureDifference compareLastFrame(const std::string& name, HeadlessReference& headless,
                                       double farPixels = kFarPixels) {
        const Size size = backend()->windowSize();
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        PixelBuffer gles;
        EXPECT_TRUE(backend()->renderer().readPixels(w, h, gles));
        const PixelBuffer& expected = headless.draw(director()->getRenderQueue());
        const PictureDifference d = compare(gles, expected);
        if (d.farFraction > farPixels || std::getenv("VELKARO_KEEP_FRAMES")) {
            savePng(gles, outputPath(name), false);
            savePng(expected, outputPath(name + "-headless"), false);
        }
        return d;
    }
    PictureDifference compareLastFrame(const std::string& name) {
        return compareLastFrame(name, reference);
    }

    // Edges of sprites at fractional positions are filtered a little
    // differently by GL and by SDL's software renderer; anything more is a fault.
    static constexpr double kFarPixels = 0.01;
    static constexpr double kMeanChannel = 1.0;

    EglContext egl;
    test::TempDir scratch;
    HeadlessReference reference{kWidth, kHeight};
    std::int64_t clock = 1'000'000'000;
};

TEST_F(GlesHost, TouchesAloneGoFromTheLogoToARunAndItsResultDrawnAsHeadless) {
    // What a player does, step by step, with the screen each step must show.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<bool()> shown;
    };
    const Vec2 forward = JoystickCar::buttonCentre(JoystickCar::kForward);
    float startX = 0;
    const auto run = [] { return screen<HelloWorld>(); };
    const Step steps[] = {
        {"logo", [&] { seconds(1); }, [] { return screen<LogoScene>() != nullptr; }},
        {"menu", [&] { seconds(12.2); }, [] { return screen<MenuScene>() != nullptr; }},
        {"selection", [&] { tap(kMenuPlay); },
         [] { return screen<CharacterselectionScene>() != nullptr; }},
        {"run",
         [&] {
             tap(kSelectionPlay);
             tap(kPickerCity);
             seconds(1);
             startX = run()->hero->body->GetPosition().x;
             touchDown(forward, 1);
             seconds(2);
         },
         [&] {
             return run() && run()->hud->pad->button(JoystickCar::kForward).pressed &&
                    run()->hero->body->GetPosition().x > startX + 1;
         }},
        {"pause",
         [&] {
             touchUp(forward, 1);
             tap(kPauseButton);
         },
         [&] { return run() && run()->hud->runState() == HUD::RunState::Paused; }},
        {"result",
         [&] {
             tap(kResume);
             EXPECT_EQ(run()->hud->runState(), HUD::RunState::Playing);
             // Rolling out, then the countdown of a vehicle standing still.
             for (int s = 0; s < 30 && run()->hud->runState() != HUD::RunState::GameOver; ++s)
                 seconds(1);
         },
         [&] { return run() && run()->hud->runState() == HUD::RunState::GameOver; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_TRUE(step.shown()) << step.name << " not reached";
        const PictureDifference d = compareLastFrame(step.name);
        std::printf("%s: %s\n", step.name, d.describe().c_str());
        EXPECT_LE(d.farFraction, kFarPixels) << d.describe();
        EXPECT_LE(d.meanChannel, kMeanChannel) << d.describe();
    }
}

TEST_F(GlesHost, ALostContextIsDrawnAgainFromTheFilesUnderNewHandles) {
    seconds(13.2);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    const std::size_t textures = backend()->renderer().textureCount();
    int foregrounds = 0;
    NotificationCenter::getInstance()->addObserver(&foregrounds, "event_come_to_foreground",
                                                   [&](Ref*) { ++foregrounds; });

    // The activity's context goes away; a new one comes with a new surface.
    egl.destroy();
    ASSERT_TRUE(egl.create(kWidth, kHeight)) << egl.error();
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeInit(nullptr, nullptr, kWidth, kHeight);
    EXPECT_EQ(foregrounds, 1);
    // Every picture again, and none of the old ones kept.
    EXPECT_EQ(backend()->renderer().textureCount(), textures);
    EXPECT_EQ(backend()->renderer().uploadedCount(), textures);
    frames(1);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    const PictureDifference d = compareLastFrame("menu-new-context");
    EXPECT_LE(d.farFraction, kFarPixels) << d.describe();
    EXPECT_LE(d.meanChannel, kMeanChannel) << d.describe();
    NotificationCenter::getInstance()->removeAllObservers(&foregrounds);
}

TEST_F(GlesHost, PauseStopsTheFrameLoopAndResumeStartsItAgain) {
    seconds(1);
    const std::uint64_t frameCount = director()->getTotalFrames();
    const double gameTime = director()->getGameTime();
    int foregrounds = 0;
    NotificationCenter::getInstance()->addObserver(&foregrounds, "event_come_to_foreground",
                                                   [&](Ref*) { ++foregrounds; });

    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnPause(nullptr, nullptr);
    seconds(5);
    EXPECT_EQ(director()->getTotalFrames(), frameCount);
    EXPECT_EQ(director()->getGameTime(), gameTime);

    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeOnResume(nullptr, nullptr);
    frames(1);
    EXPECT_EQ(director()->getTotalFrames(), frameCount + 1);
    // Five seconds in the background are one frame interval of game time.
    EXPECT_NEAR(director()->getGameTime(), gameTime + 1.0 / 60, 1e-6);
    frames(59);
    EXPECT_EQ(director()->getTotalFrames(), frameCount + 60);
    // Coming back is not a new context.
    EXPECT_EQ(foregrounds, 0);
    NotificationCenter::getInstance()->removeAllObservers(&foregrounds);
}

// Sees every key that no screen consumed.
class UnhandledKeys : public KeyHandler {
  public:
    bool keyPressed(Key key, bool) override {
        seen.push_back(key);
        return false;
    }
    std::vector<Key> seen;
};

TEST_F(GlesHost, TheBackKeyArrivesAsItsOwnKeyThatNoScreenHandles) {
    UnhandledKeys unhandled;
    director()->getKeyDispatcher()->addHandler(&unhandled, 1 << 30, nullptr);
    const auto back = [&] {
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyDown(nullptr, nullptr, 4);
        frames(1);
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyUp(nullptr, nullptr, 4);
        frames(1);
    };
    // Escape pauses a run and is the back of the other screens; the Android
    // back key on the same screens changes nothing.
    seconds(13.2);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    const Scene* menu = director()->getRunningScene();
    back();
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_EQ(director()->sceneStackSize(), 1u);

    tap(kMenuPlay);
    tap(kSelectionPlay);
    tap(kPickerCity);
    ASSERT_NE(screen<HelloWorld>(), nullptr);
    back();
    EXPECT_EQ(screen<HelloWorld>()->hud->runState(), HUD::RunState::Playing);
    EXPECT_FALSE(director()->isPaused());

    // Other key codes (here the menu key) do not reach the game at all.
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeKeyDown(nullptr, nullptr, 82);
    frames(1);
    EXPECT_EQ(unhandled.seen, (std::vector<Key>{Key::AndroidBack, Key::AndroidBack}));
    director()->getKeyDispatcher()->removeHandler(&unhandled);
}

TEST_F(GlesHost, TouchesAndPicturesFollowTheShowAllViewportOfAnySurface) {
    seconds(13.2);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    struct Surface {
        int width, height;
        double farPixels;
    };
    // 3:2, wider (bars left and right), square (bars above and below), a
    // long phone, a small one. Where the art is scaled, GL's filter and the
    // software renderer's differ along every edge: a few percent of the
    // pixels; a design area two pixels out is twice that and more.
    const Surface surfaces[] = {{960, 640, kFarPixels},
                                {1280, 720, 0.05},
                                {720, 720, 0.05},
                                {2400, 1080, 0.05},
                                {480, 320, 0.05}};
    for (const Surface& surface : surfaces) {
        SCOPED_TRACE(std::to_string(surface.width) + "x" + std::to_string(surface.height));
        ASSERT_TRUE(egl.resize(surface.width, surface.height)) << egl.error();
        Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeResize(
            nullptr, nullptr, surface.width, surface.height);
        frames(1);
        HeadlessReference headless(surface.width, surface.height);
        const std::string name =
            "menu-" + std::to_string(surface.width) + "x" + std::to_string(surface.height);
        const PictureDifference d = compareLastFrame(name, headless, surface.farPixels);
        EXPECT_LE(d.farFraction, surface.farPixels) << d.describe();

        // A finger on a bar, level with Play, misses it; one on Play hits it.
        const ShowAllViewport& vp = backend()->viewport();
        if (vp.offset.x >= 2) {
            const Vec2 onBar{vp.offset.x / 2, surfacePixel(kMenuPlay).y};
            Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchBegan(nullptr, nullptr, 0,
                                                                               onBar.x, onBar.y);
            frames(1);
            Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchEnded(nullptr, nullptr, 0,
                                                                               onBar.x, onBar.y);
            frames(2);
            EXPECT_NE(screen<MenuScene>(), nullptr);
        }
        tap(kMenuPlay);
        EXPECT_NE(screen<CharacterselectionScene>(), nullptr);
        tap(kSelectionHome);
        ASSERT_NE(screen<MenuScene>(), nullptr);
    }
}

TEST_F(GlesHost, ACancelledTouchPressesNothing) {
    seconds(13.2);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    touchDown(kMenuPlay);
    frames(1);
    const Vec2 p = surfacePixel(kMenuPlay);
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchMoved(nullptr, nullptr, 0, p.x,
                                                                       p.y + 1);
    Java_com_tolvanegames_velkarogame_VelkaroRenderer_nativeTouchCancelled(nullptr, nullptr, 0, p.x,
                                                                           p.y + 1);
    frames(2);
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

}  // namespace
