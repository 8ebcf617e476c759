#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/HeadlessGameFixture.h"

using namespace engine;

namespace {

// The small test atlases rather than the game's.
class SpriteTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useBackend();
        FileUtils::getInstance().setAssetRoots({VELKARO_FIXTURES_DIR "/atlas"});
    }
    static RenderQueue drawn(Node* n) {
        RenderQueue q;
        n->visit(q, AffineTransform::identity(), 1);
        return q;
    }
};

}  // namespace

TEST_F(SpriteTest, AtlasFramesAreInPointsAtContentScaleTwo) {
    LogCapture logs;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist"));
    SpriteFrame* red = SpriteFrameCache::getInstance()->spriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(red->getOriginalSize(), Size(16, 16));
    Sprite* trimmed = Sprite::createWithSpriteFrameName("blue-trimmed.png");
    EXPECT_EQ(trimmed->getContentSize(), Size(16, 16));
    // A frame whose rectangle leaves the texture, and one that does not parse, are skipped.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("outside.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("garbage.png"));
    EXPECT_TRUE(logs.contains("outside.png"));
}

TEST_F(SpriteTest, TrimmedFrameIsDrawnAtItsOffsetWithItsTextureCoordinates) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("blue-trimmed.png");
    s->setAnchorPoint({0, 0});
    const RenderQueue q = drawn(s);
    ASSERT_EQ(q.vertices().size(), 4u);
    // 16 x 8 points of picture, lifted 4 points by the offset to the top half.
    EXPECT_EQ(q.vertices()[0].position, Vec2(0, 8));
    EXPECT_EQ(q.vertices()[2].position, Vec2(16, 16));
    EXPECT_FLOAT_EQ(q.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices()[2].u, 1.0f);
    EXPECT_FLOAT_EQ(q.vertices()[0].v, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices()[2].v, 0.0f);
}

TEST_F(SpriteTest, MissingPicturesLogOnceAndDrawAPlaceholder) {
    LogCapture logs;
    Sprite* a = Sprite::createWithSpriteFrameName("nothing.png");
    Sprite* b = Sprite::createWithSpriteFrameName("nothing.png");
    Sprite* c = Sprite::create("nofile.png");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(logs.count("nothing.png"), 1u);
    EXPECT_EQ(a->getTexture(), TextureCache::getInstance()->placeholder());
    EXPECT_EQ(c->getTexture(), TextureCache::getInstance()->placeholder());
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    EXPECT_EQ(drawn(a).drawCalls(), 1);
}

TEST_F(SpriteTest, SpritesOfOneAtlasUnderABatchAreOneDrawCall) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist");
    auto* scene = Scene::create();
    auto* batch = SpriteBatchNode::createWithTexture(
        SpriteFrameCache::getInstance()->spriteFrameByName("red.png")->getTexture());
    scene->addChild(batch);
    for (int i = 0; i < 200; ++i) {
        batch->addChild(Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "blue-trimmed.png"));
    }
    EXPECT_EQ(drawn(scene).drawCalls(), 1);
    // A sprite without the batch's texture is refused; a placeholder for a
    // missing picture is let in at the cost of a call.
    LogCapture logs;
    batch->addChild(Sprite::create());
    EXPECT_TRUE(logs.contains("child refused"));
    batch->addChild(Sprite::create("nofile.png"));
    EXPECT_EQ(batch->getChildrenCount(), 201u);
    EXPECT_EQ(drawn(scene).drawCalls(), 2);
}

TEST_F(SpriteTest, RepeatTextureRectBeyondTheTextureIsDrawnAsTiles) {
    Texture* t = TextureCache::getInstance()->addImage("tiny.png");  // 32 x 16 points
    ASSERT_NE(t, nullptr);
    t->setRepeat(true);
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 80, 16));
    s->setAnchorPoint({0, 0});
    const RenderQueue q = drawn(s);
    // 32 + 32 + 16 points: three tiles, the last one half wide, one draw call.
    ASSERT_EQ(q.vertices().size(), 12u);
    EXPECT_EQ(q.drawCalls(), 1);
    EXPECT_EQ(q.vertices()[8].position, Vec2(64, 0));
    EXPECT_EQ(q.vertices()[10].position, Vec2(80, 16));
    EXPECT_FLOAT_EQ(q.vertices()[10].u, 0.5f);
}
