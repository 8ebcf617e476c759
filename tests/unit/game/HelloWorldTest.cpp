#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/scene/Scene.h"
#include "support/SoftAssertWatch.h"
#include "vehicles/VehicleSpecs.h"

namespace {

struct SplitCase {
    std::string text;
    const char* delim;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, KeepsEmptyPieces) {
    const SplitCase& c = GetParam();
    // The vector starts with an entry to show that split() appends to it and does not clear it.
    std::vector<std::string> out{"before"};
    HelloWorld::split(c.text, c.delim, out);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(out, expected);
}

// A text with n delimiters gives n + 1 pieces, so the four commas in ",a,,b," yield five, three of
// them empty. An empty text gives one empty piece, and a delimiter of two characters is matched as
// a whole.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTest,
                         ::testing::Values(SplitCase{"object=Ground,objectparams=x",
                                                     ",",
                                                     {"object=Ground", "objectparams=x"}},
                                           SplitCase{"object", "=", {"object"}},
                                           SplitCase{"", ",", {""}},
                                           SplitCase{",a,,b,", ",", {"", "a", "", "b", ""}},
                                           SplitCase{"a==b", "==", {"a", "b"}}));

class HelloWorldTest : public GameSceneTest {};

TEST_F(HelloWorldTest, CreationBuildsWorldBatchesAndBackgrounds) {
    auto layer = makeLayer();
    ASSERT_TRUE(layer);
    b2World* world = layer->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, -10));
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_EQ(layer->velocityIterations, 9);
    EXPECT_EQ(layer->positionIterations, 1);
    EXPECT_EQ(layer->run.phase, RunPhase::Entering);
    // No stored number: vehicle 1.
    ASSERT_NE(layer->hero, nullptr);
    EXPECT_STREQ(layer->hero->className(), "Truck");
    EXPECT_EQ(layer->hero->getTag(), HelloWorld::kVehicleTag);
    // Higher orders are drawn later, so scene pictures at 10 cover the platforms at 5, and the
    // three backgrounds lie behind both, from -9 back to -11.
    EXPECT_EQ(layer->getSceneBatch()->getLocalZOrder(), 10);
    EXPECT_EQ(layer->getPlatformBatch()->getLocalZOrder(), 5);
    EXPECT_TRUE(layer->getPlatformBatch()->getTexture()->isRepeat());
    ASSERT_NE(layer->farBackground, nullptr);
    EXPECT_EQ(layer->farBackground->getParent()->getLocalZOrder(), -9);
    EXPECT_EQ(layer->midBackground->getParent()->getLocalZOrder(), -10);
    EXPECT_EQ(layer->distantBackground->getParent()->getLocalZOrder(), -11);
}

TEST_F(HelloWorldTest, TheStoredNumberPicksTheVehicle) {
    std::vector<std::pair<int, const char*>> cases = {
        {1, "Truck"},  {2, "Truck1"}, {3, "Truck2"}, {4, "Truck3"}, {5, "Truck4"},
        {6, "Truck5"}, {7, "Truck6"}, {0, "Truck"},  {-1, "Truck"}, {vehicleCount() + 1, "Truck"},
    };
    // A vehicle added to the table is picked by its number too.
    for (int number = 8; number <= vehicleCount(); ++number)
        cases.emplace_back(number, vehicleSpec(number).className);
    for (const auto& [number, vehicle] : cases) {
        engine::Settings::getInstance().setIntegerForKey("number", number);
        auto layer = makeLayer();
        ASSERT_NE(layer->hero, nullptr) << number;
        EXPECT_STREQ(layer->hero->className(), vehicle) << number;
    }
}

TEST_F(HelloWorldTest, SceneHoldsTheGameLayer) {
    engine::RefPtr<engine::Scene> scene(HelloWorld::scene());
    // The order matters as well as the count, since the HUD tests take the first child to be the
    // game layer.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_STREQ(scene->getChildren()[0]->className(), "HelloWorld");
    EXPECT_STREQ(scene->getChildren()[1]->className(), "HUD");
    EXPECT_STREQ(scene->screenName(), "HelloWorld");
}

TEST_F(HelloWorldTest, EnteredStepReadsTheBalanceThen) {
    engine::Settings::getInstance().setIntegerForKey("Score", 100);
    auto layer = makeLayer();
    // The balance changes between creation and entry. Finding 1200 and not 100 afterwards shows
    // that it is read on entry.
    engine::Settings::getInstance().setIntegerForKey("Score", 1200);
    EXPECT_EQ(layer->run.phase, RunPhase::Entering);
    // The layer is in no running scene, so the test makes the entry calls itself, in the order the
    // engine would, and pairs them with onExit() at the end.
    layer->onEnter();
    layer->onEnterTransitionDidFinish();
    EXPECT_EQ(layer->run.phase, RunPhase::Running);
    EXPECT_EQ(layer->run.tokenBalance, 1200);
    layer->onExit();
}

TEST_F(HelloWorldTest, SameBodyQueuedTwiceIsDestroyedOnce) {
    auto layer = makeLayer();
    b2World* world = layer->getWorld();
    b2Body* body = makeBody(world, b2_dynamicBody, {1, 1});
    // The test's own reference keeps the node alive after layer and batch have released it, so
    // that its cleared fields can be read.
    engine::RefPtr<BodyNode> node(addNode(layer, body));
    const int bodies = world->GetBodyCount();
    const unsigned refs = node->referenceCount();

    layer->removeB2Body(body);
    // The second request must not add another entry, or the pass would destroy the same body
    // twice, using a pointer that is already dead.
    layer->removeB2Body(body);
    layer->removeB2Bodies();

    EXPECT_EQ(world->GetBodyCount(), bodies - 1);
    EXPECT_EQ(node->body, nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    // Released once by the layer, once more by the batch it left.
    EXPECT_EQ(node->referenceCount(), refs - 2);
    EXPECT_EQ(layer->pendingRemovals(), 0u);
}

TEST_F(HelloWorldTest, EmptyPassChangesNothing) {
    auto layer = makeLayer();
    const int bodies = layer->getWorld()->GetBodyCount();
    layer->removeB2Bodies();
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), bodies);
}

TEST_F(HelloWorldTest, OverflowIsReportedAndStillHonouredNextPass) {
    auto layer = makeLayer();
    b2World* world = layer->getWorld();
    std::vector<b2Body*> bodies;
    // Twelve bodies go into a queue whose single pass handles ten.
    for (int i = 0; i < 12; ++i)
        bodies.push_back(makeBody(world, b2_staticBody, {float(i) * 3, 20}));
    const int before = world->GetBodyCount();

    engine::test::ExpectSoftAsserts expected;
    engine::LogCapture log;
    for (b2Body* b : bodies)
        layer->removeB2Body(b);
    layer->removeB2Body(bodies[11]);  // already waiting: not destroyed twice
    // The eleventh and twelfth bodies and the repeated request each trip the assert, which makes
    // three. Only the first two of these are added to what waits, so the total is 12.
    EXPECT_EQ(log.count("Assert failed: removalCount < kMaxNodesToBeRemoved"), 3u);
    EXPECT_EQ(layer->pendingRemovals(), 12u);

    // The first pass destroys ten bodies and the second the two left over: an overflow delays a
    // removal but does not lose it.
    layer->removeB2Bodies();
    EXPECT_EQ(world->GetBodyCount(), before - 10);
    layer->removeB2Bodies();
    EXPECT_EQ(world->GetBodyCount(), before - 12);
    EXPECT_EQ(layer->pendingRemovals(), 0u);
}

TEST_F(HelloWorldTest, RemovingTheVehicleForgetsIt) {
    auto layer = makeLayer();
    b2Body* body = makeBody(layer->getWorld(), b2_dynamicBody, {3.75f, 3});
    BodyNode* vehicle = BodyNode::actionWithBody(body, layer);
    vehicle->parentKind = BodyNode::kSceneBatch;
    vehicle->setDisplayFrame(
        engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
    // This takes over from the vehicle that creation put in place, so hero now points at a node
    // whose body the test can remove.
    layer->adoptVehicle(vehicle);
    EXPECT_EQ(layer->hero, vehicle);
    EXPECT_EQ(vehicle->getTag(), HelloWorld::kVehicleTag);
    layer->removeB2Body(body);
    layer->removeB2Bodies();
    EXPECT_EQ(layer->hero, nullptr);
    // With no hero left the camera has nothing to follow; the call must return without reaching
    // for the old vehicle.
    layer->updateCamera();
}

// One way in which a body may or may not drive its node. withNode false cuts the link from the
// body to the node before the update.
struct SyncCase {
    const char* name;
    bool fixedRotation;
    int followsBody;
    bool withNode;
};

class SpriteSyncTest : public GameSceneTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SpriteSyncTest, FollowsTheBody) {
    const SyncCase& c = GetParam();
    auto layer = makeLayer();
    b2Body* body = makeBody(layer->getWorld(), b2_dynamicBody, {2, 3});
    BodyNode* node = addNode(layer, body);
    // The body moves after its node was made at (2, 3), so a node that is not updated can be told
    // apart by its old place.
    body->SetTransform({2.5f, -1.25f}, 0.5f);
    body->SetFixedRotation(c.fixedRotation);
    node->followsBody = c.followsBody;
    // An arbitrary starting angle shows whether the update wrote the rotation or left it alone.
    node->setRotation(12);
    if (!c.withNode)
        body->GetUserData().pointer = 0;

    layer->updateSprites();

    const bool follows = c.withNode && c.followsBody;
    // One physics unit is 40 pixels: (2.5, -1.25) becomes (100, -50), and the starting place (2,
    // 3) is (80, 120).
    EXPECT_EQ(node->getPosition(), follows ? engine::Vec2(100, -50) : engine::Vec2(80, 120));
    // Box2D angles are radians counted counterclockwise, while node rotation is in degrees
    // clockwise, hence the factor and the minus: 0.5 gives about -28.65. A body of fixed rotation
    // still moves its node but leaves the 12 in place.
    const float rotation = follows && !c.fixedRotation ? -0.5f * 57.29578f : 12.0f;
    EXPECT_FLOAT_EQ(node->getRotation(), rotation);
    // The link is put back so that the layer's teardown meets the body in the state it was made
    // in.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}

INSTANTIATE_TEST_SUITE_P(Bodies, SpriteSyncTest,
                         ::testing::Values(SyncCase{"Rotating", false, 1, true},
                                           SyncCase{"FixedRotation", true, 1, true},
                                           SyncCase{"NotFollowing", false, 0, true},
                                           SyncCase{"NoNode", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelloWorldTest, CameraKeepsTheVehicleAHundredPixelsIn) {
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    auto layer = makeLayer();
    engine::RefPtr<engine::Node> hud(engine::Node::create());
    scene->addChild(layer, 0);
    scene->addChild(hud, 10);
    layer->setPositionY(7);
    b2Body* body = makeBody(layer->getWorld(), b2_staticBody, {25, 3});
    BodyNode* vehicle = BodyNode::actionWithBody(body, layer);
    vehicle->parentKind = BodyNode::kSceneBatch;
    vehicle->setDisplayFrame(
        engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
    layer->adoptVehicle(vehicle);

    layer->updateSprites();
    layer->updateCamera();

    // The body at x 25 puts the vehicle at 25 * 40 = 1000, and the layer moves to 100 - 1000 =
    // -900. Its y of 7 stays as it was, and the sibling standing in for the HUD does not scroll
    // along.
    EXPECT_EQ(vehicle->getPosition().x, 1000);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(-900, 7));
    EXPECT_EQ(hud->getPosition(), engine::Vec2(0, 0));
}

TEST_F(HelloWorldTest, AddBodyNodeAttachesByParentKind) {
    auto layer = makeLayer();
    b2Body* body = makeBody(layer->getWorld(), b2_staticBody, {0, 0});
    BodyNode* node = BodyNode::actionWithBody(body, layer);
    node->setDisplayFrame(
        engine::SpriteFrameCache::getInstance()->spriteFrameByName("platform.png"));
    {
        engine::LogCapture log;
        // No parentKind has been set yet, so the layer logs the node and leaves it without a
        // parent. Once a kind is chosen the same call attaches it to the matching batch with the
        // order given.
        layer->addBodyNode(node, 0);
        EXPECT_TRUE(log.contains("default unsupported"));
        EXPECT_EQ(node->getParent(), nullptr);
    }
    node->parentKind = BodyNode::kPlatformBatch;
    layer->addBodyNode(node, 3);
    EXPECT_EQ(node->getParent(), layer->getPlatformBatch());
    EXPECT_EQ(node->getLocalZOrder(), 3);
}

TEST_F(HelloWorldTest, ContactQueuesAreDestroyedRightAfterTheStep) {
    struct Popper : BodyNode {
        bool initWithBody(b2Body* b, HelloWorld* g) override {
            if (!BodyNode::initWithBody(b, g))
                return false;
            // The mask asks for begin-contact calls. Mask, parent kind and picture are set only
            // after the base has bound the node to its body.
            contactMask = kBeginContact;
            parentKind = kSceneBatch;
            setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName("Tyre.png"));
            return true;
        }
        // Box2D locks the world during a step, so a body cannot be destroyed from inside a contact
        // callback. The removal is queued instead and carried out once the step is over.
        void beginContact(b2Contact*) override { game->removeB2Body(body); }
        static Popper* make(b2Body* b, HelloWorld* g) { return createWithBody<Popper>(b, g); }
    };
    auto layer = makeLayer();
    b2World* world = layer->getWorld();
    // The floor's top edge is at -20 + 2 = -18 and the falling box's lower edge at -17.45 - 0.5 =
    // -17.95. The gap of 0.05 closes within about a tenth of a second under gravity of 10.
    makeBody(world, b2_staticBody, {0, -20}, 2);
    b2Body* falling = makeBody(world, b2_dynamicBody, {0, -17.45f});
    engine::RefPtr<Popper> node(Popper::make(falling, layer));
    layer->addBodyNode(node, 0);
    layer->keepBodyNode(node);

    // Stops as soon as the body is gone; sixty steps, one second of play, is the limit if contact
    // does not come.
    for (int i = 0; i < 60 && node->body; ++i)
        layer->update(1.0f / 60);

    EXPECT_EQ(node->body, nullptr);
    EXPECT_EQ(node->getParent(), nullptr);
    // An empty queue here shows that the update in which the contact arose also carried out the
    // removal.
    EXPECT_EQ(layer->pendingRemovals(), 0u);
}

TEST_F(HelloWorldTest, DestructionReleasesEveryKeptNode) {
    engine::RefPtr<BodyNode> node;
    {
        auto layer = makeLayer();
        node = addNode(layer, makeBody(layer->getWorld(), b2_dynamicBody, {0, 0}));
        // Draining while the layer lives drops the references held by the pool, so that those of
        // the layer and its batch are what its destruction has to release.
        engine::AutoreleasePool::instance().drain();
    }
    engine::AutoreleasePool::instance().drain();
    // The one reference left is the test's own. The node's body pointer must be null too, since
    // the world that owned the body went with the layer.
    EXPECT_EQ(node->referenceCount(), 1u);
    EXPECT_EQ(node->body, nullptr);
}

}  // namespace
