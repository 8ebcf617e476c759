/*
 * Exercises the node tree: how transforms combine from child to world, in which order nodes are
 * drawn, how visibility and opacity pass down, and who holds a child alive. Drawing is observed
 * through nodes that leave a coloured quad in a render queue, which is then read back. Nodes are
 * created autoreleased, so a test that counts references drains the pool first. Tests of entering
 * and leaving need a running scene, and that takes a frame to start.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/SoftAssertWatch.h"

using namespace engine;

namespace {

// Compares with a tolerance because rotations go through sine and cosine, which do not give exact
// zeros in floats.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

// A node that draws one coloured quad tagged by its own tag in the red channel,
// so the queue shows the order nodes were drawn in.
class Marker : public Node {
  public:
    static Marker* create(int tag) {
        auto* m = createAutoreleased<Marker>();
        m->setTag(tag);
        return m;
    }
    void draw(RenderQueue& q, const AffineTransform& t, float opacity) override {
        // A unit square in the node's own space, taken through the transform corner by corner.
        const Vec2 c[4] = {t.apply({0, 0}), t.apply({1, 0}), t.apply({1, 1}), t.apply({0, 1})};
        // Half is added before the cast, which cuts off decimals. An opacity of 128 / 255 could
        // otherwise come back as 127. Tags have to fit into 0 to 255 to survive the red channel.
        q.addColorQuad(c, {static_cast<std::uint8_t>(getTag()), 0, 0,
                           static_cast<std::uint8_t>(opacity * 255 + 0.5f)});
    }
};

// Returns the tags in drawing order. Every marker adds exactly four vertices, so the first of each
// group of four identifies its node; a node of another kind in the tree would upset the grouping.
std::vector<int> drawOrder(Node* root) {
    RenderQueue q;
    root->visit(q, AffineTransform::identity(), 1);
    std::vector<int> order;
    for (std::size_t i = 0; i < q.vertices().size(); i += 4)
        order.push_back(q.vertices()[i].color.r);
    return order;
}

}  // namespace

using SceneGraphTest = EngineTest;

TEST_F(SceneGraphTest, TransformComposesPositionRotationScaleAndAnchor) {
    struct Case {
        Vec2 position;
        float rotation;  // degrees clockwise
        Vec2 scale;
        Vec2 anchor;
        Size size;
        // The point local, in the node's own space, must land on expectedParent.
        Vec2 local, expectedParent;
    };
    const Case cases[] = {
        {{10, 20}, 0, {1, 1}, {0, 0}, {0, 0}, {1, 2}, {11, 22}},
        // Anchor in the middle of a 100 x 50 box: its centre sits at the position.
        {{100, 100}, 0, {1, 1}, {0.5f, 0.5f}, {100, 50}, {50, 25}, {100, 100}},
        // 90 degrees clockwise turns local +x into parent -y.
        {{0, 0}, 90, {1, 1}, {0, 0}, {0, 0}, {10, 0}, {0, -10}},
        {{5, 5}, 0, {2, 3}, {0, 0}, {0, 0}, {1, 1}, {7, 8}},
        // Scale pivots on the anchor.
        {{50, 50}, 0, {2, 2}, {0.5f, 0.5f}, {10, 10}, {10, 10}, {60, 60}},
    };
    for (const Case& c : cases) {
        auto* n = Node::create();
        n->setPosition(c.position);
        n->setRotation(c.rotation);
        n->setScaleX(c.scale.x);
        n->setScaleY(c.scale.y);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        expectNear(n->nodeToParentTransform().apply(c.local), c.expectedParent);
        // The way back must invert the whole chain. The node has no parent here, so world space
        // and parent space are the same.
        expectNear(n->convertToNodeSpace(c.expectedParent), c.local);
    }
}

TEST_F(SceneGraphTest, WorldTransformWalksTheParents) {
    auto* root = Node::create();
    auto* mid = Node::create();
    auto* leaf = Node::create();
    root->setPosition(100, 0);
    mid->setScale(2);
    mid->setPosition(0, 10);
    leaf->setPosition(3, 4);
    root->addChild(mid);
    mid->addChild(leaf);
    // From the leaf outwards: (3, 4) doubled is (6, 8), moved by (0, 10) it is (6, 18), and moved
    // by (100, 0) it is (106, 18).
    expectNear(leaf->convertToWorldSpace({0, 0}), {106, 18});
    expectNear(leaf->convertToNodeSpace({106, 18}), {0, 0});
}

TEST_F(SceneGraphTest, LayersPlaceTheirOriginButPivotOnTheirCentre) {
    auto* layer = Layer::create();
    layer->setPosition(10, 10);
    // The position places the bottom-left corner, while for a plain node it places the anchor
    // point.
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 10});
    layer->setScale(0.5f);
    // The centre of the 480 x 320 layer stays where it was.
    expectNear(layer->convertToWorldSpace({240, 160}), {250, 170});
}

TEST_F(SceneGraphTest, DrawOrderIsZThenInsertionWithNegativeZBelowTheParent) {
    auto* root = Marker::create(1);
    root->addChild(Marker::create(10), 2);
    root->addChild(Marker::create(11), 0);
    root->addChild(Marker::create(12), -1);
    root->addChild(Marker::create(13), 0);
    root->addChild(Marker::create(14), 2);
    // 12 has a negative z and comes before its parent, 1. Then 11 and 13 at z 0 and 10 and 14 at z
    // 2 follow, equal values in the order they were added.
    EXPECT_EQ(drawOrder(root), (std::vector<int>{12, 1, 11, 13, 10, 14}));

    // With z 5 the node 11 moves behind both nodes at z 2, and the others keep their order among
    // themselves.
    root->reorderChild(root->getChildByTag(11), 5);
    EXPECT_EQ(drawOrder(root), (std::vector<int>{12, 1, 13, 10, 14, 11}));
}

TEST_F(SceneGraphTest, HiddenNodesDrawNeitherThemselvesNorChildren) {
    auto* root = Marker::create(1);
    auto* hidden = Marker::create(2);
    hidden->addChild(Marker::create(3));
    root->addChild(hidden);
    hidden->setVisible(false);
    EXPECT_EQ(drawOrder(root), (std::vector<int>{1}));
}

TEST_F(SceneGraphTest, OpacityCascadesOnlyWhereAsked) {
    auto* parent = Marker::create(1);
    auto* child = Marker::create(2);
    parent->addChild(child);
    parent->setOpacity(128);
    RenderQueue q;
    parent->visit(q, AffineTransform::identity(), 1);
    // Vertex 0 belongs to the parent's quad and vertex 4 to the child's, as the child is drawn
    // second at z 0.
    EXPECT_EQ(q.vertices()[0].color.a, 128);
    EXPECT_EQ(q.vertices()[4].color.a, 255);
    parent->setCascadeOpacity(true);
    // Without clearing, the second pass would be appended and index 4 would still show the first
    // one.
    q.clear();
    parent->visit(q, AffineTransform::identity(), 1);
    EXPECT_EQ(q.vertices()[4].color.a, 128);
}

TEST_F(SceneGraphTest, ChildrenAreHeldByTheirParent) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    // Drops the pool's reference to both nodes, so the counts below show only the RefPtrs and the
    // parent.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(child->referenceCount(), 1u);
    parent->addChild(child.get(), 0, 7);
    EXPECT_EQ(child->referenceCount(), 2u);
    EXPECT_EQ(parent->getChildByTag(7), child.get());
    EXPECT_EQ(child->getParent(), parent.get());
    // The parent's reference goes away, from 2 to 1. The child survives because the RefPtr still
    // holds it.
    child->removeFromParent();
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
}

// Every form of addChild refuses a null child with a soft assertion; the short
// forms read the child's tag and z before they reach the checking one.
TEST_F(SceneGraphTest, AddingANullChildIsRefusedByEveryForm) {
    RefPtr<Node> parent = Node::create();
    const struct {
        const char* form;
        // A plain function pointer is enough because the lambdas capture nothing; the parent is
        // passed in.
        void (*add)(Node*);
    } cases[] = {
        {"child", [](Node* p) { p->addChild(nullptr); }},
        {"child, z", [](Node* p) { p->addChild(nullptr, 3); }},
        {"child, z, tag", [](Node* p) { p->addChild(nullptr, 3, 7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        LogCapture log;
        {
            // The expectation lives only as long as this inner block, so it covers the one call
            // and nothing around it.
            test::ExpectSoftAsserts expected;
            c.add(parent.get());
        }
        EXPECT_TRUE(log.contains("addChild: child is null"));
        EXPECT_TRUE(parent->getChildren().empty());
    }
}

TEST_F(SceneGraphTest, AddingToARunningSceneEntersTheChild) {
    // Logs after the base class on the way in and before it on the way out, so each entry is made
    // while the base part is entered.
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            Node::onEnter();
            log->push_back("enter");
        }
        void onEnterTransitionDidFinish() override {
            Node::onEnterTransitionDidFinish();
            log->push_back("entered");
        }
        void onExit() override {
            log->push_back("exit");
            Node::onExit();
        }
    };
    std::vector<std::string> events;
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    // The scene must be running before the child is added, or there would be nothing for the child
    // to enter yet.
    frames(1);
    auto* probe = createAutoreleased<Probe>();
    // Has to be set before addChild, because onEnter runs inside that call and writes through this
    // pointer.
    probe->log = &events;
    scene->addChild(probe);
    EXPECT_TRUE(probe->isRunning());
    probe->removeFromParent();
    // Both entering callbacks come at once, since the scene has already finished its own entrance.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "entered", "exit"}));
}

TEST(AutoreleasePoolTest, ReleasesAtDrainNotBefore) {
    struct Counted : Ref {
        bool init() { return true; }
        int* alive = nullptr;
        // Counts itself out on destruction. The pointer must therefore be set before the object
        // can be released.
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    auto* kept = createAutoreleased<Counted>();
    auto* dropped = createAutoreleased<Counted>();
    kept->alive = dropped->alive = &alive;
    alive = 2;
    // Raises the count to 2. The drain takes one away and leaves kept alive with 1, while dropped
    // goes from 1 to 0 and is destroyed.
    kept->retain();
    EXPECT_TRUE(AutoreleasePool::instance().contains(kept));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}
