/*
 * Runs the HelloWorld scene headless with extra SVG bodies read into its Box2D world. One test
 * lets loose objects fall and compares bodies with their nodes; the other measures how many
 * vertices very wide ground adds to a frame. In both, the extras go through SVGParser and the
 * layer's physics callback after the scene is built and before runWithScene, so they are in place
 * from the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/runtime/Director.h"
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
    // Only children without a tag are counted, so tagged nodes in either batch do not affect the
    // totals. A class that never turns up reads as 0 from the map and fails its check below.
    for (engine::Node* batch : {static_cast<engine::Node*>(layer->getPlatformBatch()),
                                static_cast<engine::Node*>(layer->getSceneBatch())})
        for (engine::Node* child : batch->getChildren())
            if (child->getTag() == engine::Node::kInvalidTag)
                ++levelNodes[child->className()];
    EXPECT_EQ(levelNodes["Ground"], 2);
    EXPECT_EQ(levelNodes["rectangle"], 1);
    EXPECT_EQ(levelNodes["circle"], 1);
    EXPECT_EQ(levelNodes["Fruit"], 2);

    // Remembers the level's bodies by address, so that those read in next can be told apart. This
    // relies on no body being destroyed in between, as Box2D could reuse its memory for a new one.
    std::set<b2Body*> before;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        before.insert(b);

    SVGParser reader(world, SVGParserSettings{}, [layer](b2Body* body, std::string data) {
        layer->physicsCallbackWithBody(body, data);
    });
    // SVG y grows downwards: the first rect ends at y 40 and the ledge top is at 94, which leaves
    // it 54 units to fall.
    ASSERT_TRUE(reader.parseSVGText(kDroppedObjects));
    std::vector<b2Body*> dropped;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !before.count(b))
            dropped.push_back(b);
    ASSERT_EQ(dropped.size(), 3u);
    // Kept in the same order as dropped, so startY[i] belongs to dropped[i].
    std::vector<float> startY;
    for (b2Body* b : dropped)
        startY.push_back(b->GetPosition().y);

    director()->runWithScene(scene);
    frames(599);
    screenshot("game-scene");

    EXPECT_EQ(layer->run.phase, RunPhase::Running);
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        b2Body* b = dropped[i];
        // World y grows upwards, so a smaller value than at the start means the object fell.
        EXPECT_LT(b->GetPosition().y, startY[i]) << i;
        // Resting on something: still above the bottom of the screen, not moving.
        EXPECT_GT(b->GetPosition().y, 0.0f) << i;
        EXPECT_LT(b->GetLinearVelocity().Length(), 0.05f) << i;
    }
    int followed = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        BodyNode* node = BodyNode::fromBody(b);
        // Bodies without a node have nothing to compare; the count after the loop keeps the test
        // from passing when too few have one.
        if (!node)
            continue;
        ++followed;
        EXPECT_EQ(node->body, b);
        EXPECT_NEAR(node->getPosition().x, b->GetPosition().x * kPixelsPerMetre, 1e-3);
        EXPECT_NEAR(node->getPosition().y, b->GetPosition().y * kPixelsPerMetre, 1e-3);
        const b2Rot q = b->GetTransform().q;
        // The node turns clockwise in degrees, the body anticlockwise in radians: a body at 0.5
        // rad expects about -28.65.
        EXPECT_NEAR(node->getRotation(), -std::atan2(q.s, q.c) * 57.29578f, 1e-2);
    }
    EXPECT_GE(followed, 8);  // the level's six objects and the two dropped platforms
}

// The most vertices any of 60 frames queues with extra level bodies read into
// the game scene (none when extra is empty); the cap must never be reached.
std::size_t mostVerticesInAFrame(const std::string& extra) {
    engine::Scene* scene = HelloWorld::scene();
    auto* layer = static_cast<HelloWorld*>(scene->getChildren().at(0));
    if (!extra.empty()) {
        SVGParser reader(layer->getWorld(), SVGParserSettings{},
                         [layer](b2Body* body, std::string data) {
                             layer->physicsCallbackWithBody(body, data);
                         });
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(
            reader.parseSVGText(R"(<svg width="1600" height="320"><g inkscape:label="physics">)" +
                                extra + "</g></svg>"));
    }
    engine::LogCapture log;
    engine::Director::getInstance()->runWithScene(scene);
    std::size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        most = std::max(most, engine::Director::getInstance()->getRenderQueue().vertices().size());
    }
    // The streamed message is evaluated only on failure, when the log holds at least the matching
    // line, so front() has something to return.
    EXPECT_FALSE(log.contains("reached the cap")) << log.lines().front();
    return most;
}

struct WideGroundCase {
    const char* name;
    const char* rect;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name.
void PrintTo(const WideGroundCase& c, std::ostream* os) {
    *os << c.name;
}

class WideGround : public HeadlessGameFixture,
                   public ::testing::WithParamInterface<WideGroundCase> {};

TEST_P(WideGround, QueuesAtMostAScreenOfTilesMoreThanAPlainFrame) {
    const std::size_t plain = mostVerticesInAFrame("");
    // Both measurements use the one Director singleton, so it is reset before the second scene is
    // built.
    engine::Director::getInstance()->reset();
    // "<rect" is five characters long, so the attribute lands right after the tag name; each
    // case's rect must start with exactly that.
    const std::size_t wide = mostVerticesInAFrame(
        std::string(GetParam().rect).insert(5, R"( game_data="object=Ground" )"));
    // The platform texture is 480 x 256 points: the screen shows at most 3 x 3 of its tiles.
    EXPECT_LE(wide, plain + 4 * 9);
}

// The first case is huge in x only, the second in both directions (y -1000000 to 300), and the
// third is just one tile wide.
INSTANTIATE_TEST_SUITE_P(
    Platforms, WideGround,
    ::testing::Values(
        WideGroundCase{"HundredKilometresUnderTheStart",
                       R"(<rect x="-2000000" y="250" width="4000000" height="40"/>)"},
        WideGroundCase{"HundredKilometresEachWay",
                       R"(<rect x="-2000000" y="-1000000" width="4000000" height="1000300"/>)"},
        WideGroundCase{"AScreenWide", R"(<rect x="0" y="250" width="480" height="40"/>)"}));

}  // namespace
