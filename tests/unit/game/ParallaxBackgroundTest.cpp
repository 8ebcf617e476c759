/*
 * Checks how a strip of two 640-pixel tiles rearranges itself as its parent moves. The tests place
 * the parent, call update by hand with a zero time step and read the tile positions, which are
 * relative to the strip. One more test sends the game layer through a render visit and reads where
 * its strip lands in the world.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "engine/render/RenderQueue.h"
#include "scene/ParallaxBackground.h"

namespace {

struct TileCase {
    float origin;  // the strip's origin in world coordinates, pixels
    float tileA, tileB;
};

class ParallaxBackgroundTest : public GameSceneTest,
                               public ::testing::WithParamInterface<TileCase> {};

TEST_P(ParallaxBackgroundTest, TilesCoverTheScreenFromTheOrigin) {
    const TileCase& c = GetParam();
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::RefPtr<ParallaxBackground> strip(ParallaxBackground::actionWithBody());
    ASSERT_TRUE(strip);
    parent->addChild(strip);
    // The strip sits at its parent's origin, so moving the parent sets the strip's world origin.
    parent->setPosition(c.origin, 0);
    strip->update(0);
    EXPECT_EQ(strip->tileA->getPosition(), engine::Vec2(c.tileA, 0));
    EXPECT_EQ(strip->tileB->getPosition(), engine::Vec2(c.tileB, 0));
    EXPECT_EQ(strip->lastOrigin, engine::Vec2(c.origin, 0));
}

// At -639 tile A still shows its last pixel column and stays at 0; at -640 it has left the screen
// and moves behind B, to 1280. At -1280 B has left too and goes to 1920. A positive origin of 700
// gives the same tiles as -700.
INSTANTIATE_TEST_SUITE_P(Origins, ParallaxBackgroundTest,
                         ::testing::Values(TileCase{-15, 0, 640}, TileCase{-700, 1280, 640},
                                           TileCase{-640, 1280, 640}, TileCase{-1280, 1280, 1920},
                                           TileCase{-639, 0, 640}, TileCase{700, 1280, 640},
                                           TileCase{300, 0, 640}));

using ParallaxStripTest = GameSceneTest;

TEST_F(ParallaxStripTest, StillViewLeavesTilesAlone) {
    engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::RefPtr<ParallaxBackground1> strip(ParallaxBackground1::actionWithBody());
    parent->addChild(strip);
    parent->setPosition(-700, 0);
    strip->update(0);
    // An odd position that the tiling would not produce; it survives the second update only if an
    // unchanged origin skips the placement.
    strip->tileA->setPosition(5, 5);
    strip->update(0);
    EXPECT_EQ(strip->tileA->getPosition(), engine::Vec2(5, 5));
}

TEST_F(ParallaxStripTest, StripsStartAsTwoTilesOfTheirPicture) {
    for (ParallaxStrip* strip :
         {static_cast<ParallaxStrip*>(ParallaxBackground::actionWithBody()),
          static_cast<ParallaxStrip*>(ParallaxBackground1::actionWithBody()),
          static_cast<ParallaxStrip*>(ParallaxBackground2::actionWithBody())}) {
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->tileA->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(strip->tileB->getPosition(), engine::Vec2(640, 0));
        EXPECT_EQ(strip->tileA->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(strip->tileA->getContentSize().width, 640);
    }
}

TEST_F(ParallaxStripTest, NearestStripScrollsAtItsRatioInTheGameLayer) {
    auto layer = makeLayer();
    engine::Node* strip = layer->farBackground;
    layer->setPosition(-2000, 0);
    engine::RefPtr<engine::Node> root(engine::Node::create());
    root->addChild(layer);
    engine::RenderQueue queue;
    root->visit(queue, engine::AffineTransform::identity(), 1);
    // A layer at -2000 and a ratio of 0.3 give -600.
    EXPECT_FLOAT_EQ(strip->convertToWorldSpace({0, 0}).x, -600);
}

}  // namespace
