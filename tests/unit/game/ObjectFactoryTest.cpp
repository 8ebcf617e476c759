/*
 * Hands game-data strings to the layer's physicsCallbackWithBody and checks which node, if any,
 * the body carries afterwards and what was logged. A row of the table at the end supplies the
 * string and both expectations, and the single test body runs once per row. The node is looked up
 * through BodyNode::fromBody, so the link from body to node is tested along with the creation.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameSceneFixture.h"
#include "engine/base/Log.h"

namespace {

struct FactoryCase {
    const char* name;
    const char* gameData;
    const char* nodeClass;  // null: the body keeps no node
    const char* message;    // null: nothing logged
};

class ObjectFactoryTest : public GameSceneTest,
                          public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(ObjectFactoryTest, CreatesTheNamedClass) {
    const FactoryCase& c = GetParam();
    auto layer = makeLayer();
    b2BodyDef def;
    def.position = b2Vec2(4, 2);
    b2Body* body = layer->getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 0.5f, b2Vec2(1, -0.5f), 0);
    body->CreateFixture(&box, 0);

    // Capturing starts after the layer exists, so messages from its setup cannot break the check
    // for an empty log below.
    engine::LogCapture log;
    layer->physicsCallbackWithBody(body, c.gameData);

    BodyNode* node = BodyNode::fromBody(body);
    if (!c.nodeClass) {
        EXPECT_EQ(node, nullptr);
    } else {
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->className(), c.nodeClass);
        EXPECT_NE(node->getParent(), nullptr);
        EXPECT_EQ(node->getTag(), engine::Node::kInvalidTag);
        // The batch's reference and the layer's.
        EXPECT_EQ(node->referenceCount(), 3u);
        // The third reference is the autorelease pool's; draining drops the count from 3 to 2.
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(node->referenceCount(), 2u);
    }
    if (c.message)
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines()[0]);
    else
        EXPECT_TRUE(log.lines().empty());
}

// ParamsFirst expects neither a node nor a message, so a string that begins with objectparams
// passes silently, unlike an unknown key. NoValue is treated as an empty class name, hence the
// message that ends after the colon.
INSTANTIATE_TEST_SUITE_P(
    GameData, ObjectFactoryTest,
    ::testing::Values(FactoryCase{"Ground", "object=Ground,objectparams=x", "Ground", nullptr},
                      FactoryCase{"Post", "object=rectangle", "rectangle", nullptr},
                      FactoryCase{"ParamsFirst", "objectparams=x,object=Ground", nullptr, nullptr},
                      FactoryCase{"Empty", "", nullptr, nullptr},
                      FactoryCase{"UnknownClass", "object=Tree", nullptr,
                                  "HelloWorld: WARNING: Don't know how to create class: Tree"},
                      FactoryCase{"CaseMatters", "object=ground", nullptr,
                                  "HelloWorld: WARNING: Don't know how to create class: ground"},
                      FactoryCase{"NoValue", "object", nullptr,
                                  "HelloWorld: WARNING: Don't know how to create class: "},
                      FactoryCase{"UnknownKey", "thing=Ground", nullptr,
                                  "Game Scene callback: unrecognized key: thing"},
                      FactoryCase{"Fruit", "object=Fruit", "Fruit", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
