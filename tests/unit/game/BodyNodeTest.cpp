/*
 * Checks the link between a BodyNode and its Box2D body, which can be followed from either side,
 * and the removal of a body's fixtures.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"

namespace {

class BodyNodeTest : public GameSceneTest {
  protected:
    b2World world{b2Vec2(0, -10)};
};

TEST_F(BodyNodeTest, StartsTiedToItsBody) {
    b2Body* body = makeBody(&world, b2_dynamicBody, {1.5f, -2});
    engine::RefPtr<BodyNode> node(BodyNode::actionWithBody(body, nullptr));
    ASSERT_TRUE(node);
    EXPECT_EQ(BodyNode::fromBody(body), node.get());
    EXPECT_EQ(node->body, body);
    EXPECT_EQ(node->contactMask, 0);
    EXPECT_EQ(node->parentKind, BodyNode::kNoBatch);
    EXPECT_EQ(node->followsBody, BodyNode::kFollowsBody);
    // Physics units become points at 40 to one: 1.5 * 40 = 60 and -2 * 40 = -80.
    EXPECT_EQ(node->getPosition(), engine::Vec2(60, -80));
    EXPECT_EQ(node->getTexture(), nullptr);
}

TEST_F(BodyNodeTest, GoingAwayUnlinksItsBody) {
    b2Body* body = makeBody(&world, b2_dynamicBody, {0, 0});
    BodyNode::actionWithBody(body, nullptr);
    // Nothing else holds the node, so draining the pool destroys it; the body lives on and must
    // not keep a pointer to it.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(BodyNode::fromBody(body), nullptr);
}

TEST_F(BodyNodeTest, DestroyAllFixtures) {
    // Three fixtures show that removal goes on after the first one is destroyed, and none that an
    // empty list is accepted.
    for (int fixtures : {0, 1, 3}) {
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (int i = 0; i < fixtures; ++i)
            body->CreateFixture(&circle, 1);
        BodyNode::destroyAllFixturesFromBody(body);
        EXPECT_EQ(body->GetFixtureList(), nullptr) << fixtures;
    }
}

}  // namespace
