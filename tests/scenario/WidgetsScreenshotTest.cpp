// One scene with every drawing widget in the game's own art, rendered headless
// and saved as /tmp/velkaro-widgets.png for a look. The checks read pixels at
// places whose colour each widget decides.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessGameFixture.h"

namespace engine {
namespace {

struct Rgba {
    int r, g, b, a;
};

class WidgetsScreenshotTest : public HeadlessGameFixture {
  protected:
    Rgba at(Vec2 design) const {
        const std::uint8_t* p = pixel(design);
        return {p[0], p[1], p[2], p[3]};
    }

    static ProgressTimer* gauge(const char* frame, Vec2 at, float percentage) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName(frame));
        timer->setType(ProgressTimerType::Radial);
        timer->setMidpoint({0.5f, 0.5f});
        timer->setBarChangeRate({0, 1});
        timer->setPercentage(percentage);
        timer->setPosition(at);
        return timer;
    }
};

TEST_F(WidgetsScreenshotTest, EveryWidgetShowsInOneScene) {
    LogCapture logs;
    Scene* scene = Scene::create();
    scene->addChild(LayerGradient::create({47, 119, 255, 255}, {153, 200, 255, 255}), -20);

    // A scrolled game layer with the nearest city strip in its parallax node:
    // the layer is 300 points left, the strip only 90.
    Layer* world = Layer::create();
    world->setPosition(-300, 0);
    scene->addChild(world, -10);
    ParallaxNode* parallax = ParallaxNode::create();
    world->addChild(parallax, -9);
    Node* strip = Node::create();
    for (float x : {0.0f, 320.0f}) {
        Sprite* tile = Sprite::create("Distant City-1.png");
        tile->setAnchorPoint({0, 0});
        tile->setPosition(x, 0);
        strip->addChild(tile);
    }
    parallax->addChild(strip, -10, {0.3f, 1}, {0, 0});

    Node* hud = Node::create();
    scene->addChild(hud, 10);
    hud->addChild(gauge("Timer.png", {120, 250}, 60), 1);
    hud->addChild(gauge("Gascylinder.png", {200, 250}, 25), 1);
    hud->addChild(gauge("Wheel.png", {280, 250}, 100), 1);
    hud->addChild(gauge("Watercontainer.png", {360, 250}, 0), 1);

    LabelBMFont* countdown = LabelBMFont::create("09", "MainFont.fnt");
    countdown->setPosition(121, 180);
    countdown->setScale(0.65f);
    hud->addChild(countdown, 10);
    LabelBMFont* caption = LabelBMFont::create("Total Spin 3", "MainFont.fnt");
    caption->setPosition(240, 130);
    caption->setColor({255, 230, 80});
    hud->addChild(caption, 100);
    LabelBMFont* lines = LabelBMFont::create("Tokens :\n0042", "MainFont.fnt");
    lines->setPosition(80, 80);
    lines->setScale(0.5f);
    lines->setOpacity(160);
    hud->addChild(lines, 20);

    ParticleSmoke* smoke = ParticleSmoke::create();
    smoke->setTexture(TextureCache::getInstance()->addImage("fire.png"));
    smoke->setPosition(380, 60);
    scene->addChild(smoke, 10);

    director()->runWithScene(scene);
    frames(120);
    ASSERT_TRUE(screenshot("widgets"));
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();

    // The sky is the gradient: its start colour at the top, paler lower down.
    const Rgba top = at({470, 318}), middle = at({470, 170});
    EXPECT_NEAR(top.r, 47, 4);
    EXPECT_NEAR(top.b, 255, 4);
    EXPECT_GT(middle.r, top.r + 30);

    // The strip moved with 0.3 of the layer: its origin is at -90 on screen.
    EXPECT_FLOAT_EQ(strip->convertToWorldSpace({0, 0}).x, -90);

    // The 60 % timer shows its right side and lower left, not its upper left;
    // the empty water gauge shows nothing but the sky.
    auto differsFromSky = [&](Vec2 p, Vec2 sky) {
        const Rgba a = at(p), b = at(sky);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40;
    };
    EXPECT_TRUE(differsFromSky({128, 250}, {128, 300}));
    EXPECT_FALSE(differsFromSky({111, 258}, {100, 258}));
    EXPECT_FALSE(differsFromSky({360, 250}, {340, 250}));

    EXPECT_GT(smoke->getParticleCount(), 50u);
    EXPECT_GT(caption->getContentSize().width, 100);
}

}  // namespace
}  // namespace engine
