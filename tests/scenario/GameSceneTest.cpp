#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "level/SVGParser.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"

namespace {

// Loose objects dropped on the level's ledge (x 820 to 1040, top at y 94) and
// on the start wall (x −60 to 20, top at y −6).
constexpr const char* kDroppedObjects = R"(<svg width="1600" height="320">
  <g inkscape:groupmode="layer" inkscape:label="physics">
    <rect x="880" y="20" width="60" height="20" physics="density=1" game_data="object=Ground"/>
    <rect x="960" y="-40" width="30" height="30" physics="density=1" game_data="object=Ground"/>
    <rect x="-40" y="-80" width="20" height="20" physics="density=1"/>
  </g>
</svg>)";

class GameSceneScenario : public HeadlessGameFixture {};

TEST_F(GameSceneScenario, LooseObjectsSettleOnTheLevelAndSpritesStayOnTheirBodies) {
    engine::Scene* scene = HelloWorld::scene();
    ASSERT_NE(scene, nullptr);
    auto* layer = static_cast<HelloWorld*>(scene->getChildren().at(0));
    b2World* world = layer->getWorld();
    std::map<std::string, int> levelNodes;
    for (engine::Node* batch : {static_cast<engine::Node*>(layer->getPlatformBatch()),
                                static_cast<engine::Node*>(layer->getSceneBatch())})
        for (engine::Node* child : batch->getChildren())
            if (child->getTag() == engine::Node::kInvalidTag)
                ++levelNodes[child->className()];
    EXPECT_EQ(levelNodes["Ground"], 2);
    EXPECT_EQ(levelNodes["rectangle"], 1);
    EXPECT_EQ(levelNodes["circle"], 1);
    EXPECT_EQ(levelNodes["Fruit"], 2);

    std::set<b2Body*> before;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        before.insert(b);

    SVGParser reader(world, SVGParserSettings{}, [layer](b2Body* body, std::string data) {
        layer->physicsCallbackWithBody(body, data);
    });
    ASSERT_TRUE(reader.parseSVGText(kDroppedObjects));
    std::vector<b2Body*> dropped;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !before.count(b))
            dropped.push_back(b);
    ASSERT_EQ(dropped.size(), 3u);
    std::vector<float> startY;
    for (b2Body* b : dropped)
        startY.push_back(b->GetPosition().y);

    director()->runWithScene(scene);
    frames(599);
    screenshot("game-scene");

    EXPECT_EQ(layer->phase, 2);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        b2Body* b = dropped[i];
        EXPECT_LT(b->GetPosition().y, startY[i]) << i;
        // Resting on something: still above the bottom of the screen, not moving.
        EXPECT_GT(b->GetPosition().y, 0.0f) << i;
        EXPECT_LT(b->GetLinearVelocity().Length(), 0.05f) << i;
    }
    int followed = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        BodyNode* node = BodyNode::fromBody(b);
        if (!node)
            continue;
        ++followed;
        EXPECT_EQ(node->body, b);
        EXPECT_NEAR(node->getPosition().x, b->GetPosition().x * kPixelsPerMetre, 1e-3);
        EXPECT_NEAR(node->getPosition().y, b->GetPosition().y * kPixelsPerMetre, 1e-3);
        const b2Rot q = b->GetTransform().q;
        EXPECT_NEAR(node->getRotation(), -std::atan2(q.s, q.c) * 57.29578f, 1e-2);
    }
    EXPECT_GE(followed, 8);  // the level's six objects and the two dropped platforms
}

}  // namespace
