/*
 * Checks that a ParallaxNode places its children so that they appear to move by a fraction of what
 * the view moves. The children sit below a moving layer, so the node has to undo part of the
 * inherited movement in their local positions. It does this once when a child is added with a
 * ratio, and again during visit() if the node's place has changed. The tests therefore set
 * positions, draw, and then read the child's position.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParallaxNodeTest : public EngineTest {
  protected:
    // The queue is thrown away: visiting is what makes the parallax node update its children.
    static void draw(Node* root) {
        RenderQueue q;
        root->visit(q, AffineTransform::identity(), 1.0f);
    }
};

// With moved = layer + parallax, the rows follow world = moved * ratio + offset and local = world
// - moved. In "both move" moved is (-80, 10), so ratio (0.5, 2) gives world (-40, 20) and local
// (40, 10).
struct ParallaxCase {
    const char* what;
    Vec2 layer;     // the scrolling parent
    Vec2 parallax;  // the parallax node inside it
    Vec2 ratio, offset;
    Vec2 local;  // child position the parallax node sets
    Vec2 world;  // where the child's origin is on screen
};

TEST_F(ParallaxNodeTest, ChildrenMoveByTheirRatioOfTheParentsMovement) {
    const ParallaxCase cases[] = {
        // The game's nearest city strip, the vehicle at x 150: the layer is at
        // 100 - 150 and the strip's origin at 0.3 of that.
        {"start of a run", {-50, 0}, {0, 0}, {0.3f, 1}, {0, 0}, {35, 0}, {-15, 0}},
        {"far along", {-2400, 0}, {0, 0}, {0.3f, 1}, {0, 0}, {1680, 0}, {-720, 0}},
        {"slowest strip", {-2400, 0}, {0, 0}, {0.1f, 1}, {0, 0}, {2160, 0}, {-240, 0}},
        {"vertical ratio 1 follows the layer",
         {0, -30},
         {0, 0},
         {0.3f, 1},
         {0, 0},
         {0, 0},
         {0, -30}},
        {"ratio 0 stays on screen", {-300, 40}, {0, 0}, {0, 0}, {12, 8}, {312, -32}, {12, 8}},
        {"ratio 1 is a plain child", {-300, 40}, {0, 0}, {1, 1}, {12, 8}, {12, 8}, {-288, 48}},
        {"the parallax node's own position counts",
         {0, 0},
         {10, 20},
         {0.5f, 0.5f},
         {5, -5},
         {0, -15},
         {10, 5}},
        {"both move", {-100, 0}, {20, 10}, {0.5f, 2}, {0, 0}, {40, 10}, {-40, 20}},
        {"vehicle behind its start", {60, 0}, {0, 0}, {0.3f, 1}, {0, 0}, {-42, 0}, {18, 0}},
    };
    for (const ParallaxCase& c : cases) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        ParallaxNode* parallax = ParallaxNode::create();
        layer->addChild(parallax, -9);
        Node* strip = Node::create();
        parallax->addChild(strip, -10, c.ratio, c.offset);

        // The positions change after the child was added, so the placement made by addChild is out
        // of date and only the draw can correct it.
        layer->setPosition(c.layer);
        parallax->setPosition(c.parallax);
        draw(scene);
        EXPECT_NEAR(strip->getPosition().x, c.local.x, 1e-3f) << c.what;
        EXPECT_NEAR(strip->getPosition().y, c.local.y, 1e-3f) << c.what;
        // Checked apart from the local position, since this also runs through the layer's and the
        // parallax node's transforms.
        const Vec2 world = strip->convertToWorldSpace({0, 0});
        EXPECT_NEAR(world.x, c.world.x, 1e-3f) << c.what;
        EXPECT_NEAR(world.y, c.world.y, 1e-3f) << c.what;
        EXPECT_EQ(strip->getLocalZOrder(), -10) << c.what;
    }
}

TEST_F(ParallaxNodeTest, PlacesAtOnceAndOnlyWhenTheViewMoves) {
    Layer* layer = Layer::create();
    layer->setPosition(-100, 0);
    ParallaxNode* parallax = ParallaxNode::create();
    layer->addChild(parallax);
    Node* strip = Node::create();
    parallax->addChild(strip, 0, {0.5f, 1}, {0, 0});
    // Placed when added, before anything is drawn.
    EXPECT_EQ(strip->getPosition(), Vec2(50, 0));

    draw(layer);
    // A position the node would never compute here: another placement would bring back (50, 0) and
    // show that the draw did needless work.
    strip->setPosition(7, 7);
    draw(layer);  // nothing moved: the child is left alone
    EXPECT_EQ(strip->getPosition(), Vec2(7, 7));

    // Now moved is -200, so the child belongs at -100 on screen, which is -100 + 200 = 100
    // locally.
    layer->setPosition(-200, 0);
    draw(layer);
    EXPECT_EQ(strip->getPosition(), Vec2(100, 0));
}

TEST_F(ParallaxNodeTest, PlainAddScrollsWithTheNodeAndRemovedChildrenAreForgotten) {
    Layer* layer = Layer::create();
    ParallaxNode* parallax = ParallaxNode::create();
    layer->addChild(parallax);
    Node* plain = Node::create();
    plain->setPosition(5, 6);
    // This overload takes a z order and a tag but no ratio, so the child keeps its own local
    // position and scrolls fully with the layer.
    parallax->addChild(plain, 3, 42);
    EXPECT_EQ(parallax->getChildByTag(42), plain);

    Node* removed = Node::create();
    parallax->addChild(removed, 0, {0.5f, 0.5f}, {0, 0});
    // Holds a reference so that the node can still be inspected after its parent lets go of it.
    RefPtr<Node> keep = removed;
    parallax->removeChild(removed);
    layer->setPosition(-80, 0);
    draw(layer);
    EXPECT_EQ(plain->getPosition(), Vec2(5, 6));
    // Were the node still tracked, the layer at -80 would have put it at -40 + 80 = 40.
    EXPECT_EQ(removed->getPosition(), Vec2(0, 0));

    // The layer moves once more with no children left, so the draw would touch any entry that
    // outlived its child.
    parallax->removeAllChildrenWithCleanup(true);
    layer->setPosition(-90, 0);
    draw(layer);
    EXPECT_EQ(parallax->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
