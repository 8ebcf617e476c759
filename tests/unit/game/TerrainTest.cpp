#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StandInVehicle.h"
#include "level/GB2ShapeCache-x.h"

namespace {

/// The generated ground in the world: each piece by its number, and the
/// pickups and ramp halves by the piece they lie on, in the order laid.
struct Laid {
    std::map<int, BodyNode*> pieces;
    std::map<int, std::vector<BodyNode*>> extras;

    std::set<int> pieceNumbers() const {
        std::set<int> out;
        for (const auto& [number, piece] : pieces)
            out.insert(number);
        return out;
    }
};

class TerrainTest : public StandInVehicleTest {
  protected:
    /// What the world holds of the generated ground, told apart by place, not
    /// by the terrain's own list: a piece stands centred on 480 × its number,
    /// its extras between its centre and the next piece's. The vehicles and the
    /// level's objects are left out.
    Laid generated() const {
        static const std::set<std::string> extraKinds{"Gas", "Tyre", "Water"};
        Laid laid;
        std::vector<BodyNode*> extras;
        for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext()) {
            BodyNode* node = BodyNode::fromBody(b);
            if (!node || node == vehicleNode)
                continue;
            const float x = node->getPosition().x;
            const std::string kind = node->className();
            if (kind == "rectangle1")
                laid.pieces[static_cast<int>(std::lround(x / 480))] = node;
            // The ramps' halves are plain body nodes.
            else if (extraKinds.count(kind) || kind == "BodyNode")
                extras.push_back(node);
        }
        // The body list runs newest first.
        for (auto it = extras.rbegin(); it != extras.rend(); ++it)
            laid.extras[static_cast<int>(std::floor((*it)->getPosition().x / 480))].push_back(*it);
        return laid;
    }

    /// Drives from the start to x pixels in steps of step pixels.
    void driveTo(float x, float step = 20) {
        // The layer lays at most one piece a frame, so a single jump would leave the ground
        // behind. The loop stops short of x and the last frame lands exactly on it: for 2160 the
        // frames run 150, 170 … 2150, then 2160.
        for (float at = kStartX; at < x; at += step)
            frameAt(at);
        frameAt(x);
    }
};

TEST_F(TerrainTest, ANewSceneHasOnlyTheFirstPiece) {
    EXPECT_EQ(layer->lastGroundPiece, 0);
    const auto nodes = generated();
    ASSERT_EQ(nodes.pieces.size(), 1u);
    EXPECT_TRUE(nodes.extras.empty());
    BodyNode* piece = nodes.pieces.at(0);
    EXPECT_STREQ(piece->className(), "rectangle1");
    EXPECT_EQ(piece->getPosition(), engine::Vec2(0, 42));
    EXPECT_EQ(piece->getParent(), layer->getPlatformBatch());
    EXPECT_EQ(piece->body->GetType(), b2_staticBody);
    // 480 × 87 pixels: top surface at 85.5, edges at ±240.
    const b2AABB box = piece->body->GetFixtureList()->GetAABB(0);
    // Box2D pads polygons by its skin radius of 0.01 metres (0.4 pixels).
    EXPECT_NEAR(box.upperBound.y * kPixelsPerMetre, 85.5f, 0.5f);
    EXPECT_NEAR(box.lowerBound.x * kPixelsPerMetre, -240, 0.5f);
    EXPECT_NEAR(box.upperBound.x * kPixelsPerMetre, 240, 0.5f);
}

TEST_F(TerrainTest, PiecesAreLaidAsTheVehiclePassesTheNewestLeftEdge) {
    struct Step {
        float x;     // vehicle x, pixels
        int newest;  // lastGroundPiece after the frame
    };
    const std::vector<Step> steps{
        {kStartX, 1},               // past −240 at once: piece 1
        {240, 1},     {240.5f, 2},  // piece 2 past x = 240
        {241, 2},     {720, 2},    {721, 3},  {2160, 4},
        {2160, 5},    {2160, 5},  // one piece per frame, however far
        {2161, 6},    {5000, 7},   {5000, 8}, {1000, 8},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        frameAt(s.x);
        EXPECT_EQ(layer->lastGroundPiece, s.newest);
        const std::set<int> made = generated().pieceNumbers();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(*made.rbegin(), s.newest);
    }
}

TEST_F(TerrainTest, OldPiecesGoWithTheirExtrasAndOnlyEvenPiecesHaveOne) {
    layer->random.reseed(11);
    for (float x = kStartX; x < 40 * 480; x += 37) {
        frameAt(x);
        const int newest = layer->lastGroundPiece;
        const Laid nodes = generated();
        const std::set<int> made = nodes.pieceNumbers();
        // Pieces newest − 5 … newest; newest − 6 only while it waits for the
        // next removal pass.
        for (int p : made)
            EXPECT_TRUE(p >= newest - 6 && p <= newest) << "piece " << p << " at " << x;
        for (int p = std::max(0, newest - 5); p <= newest; ++p)
            EXPECT_TRUE(made.count(p)) << "piece " << p << " missing at " << x;

        for (const auto& [piece, extras] : nodes.extras)
            EXPECT_TRUE(made.count(piece)) << "an extra of piece " << piece << " outlives it";
        for (int p : made) {
            const auto extras = nodes.extras.find(p);
            const std::size_t count = extras == nodes.extras.end() ? 0 : extras->second.size();
            if (p % 2 == 1 || p == 0)
                EXPECT_EQ(count, 0u) << "piece " << p;
            else  // one pickup or the two halves of a ramp
                EXPECT_TRUE(count == 1 || count == 2) << "piece " << p;
        }
    }
    EXPECT_GE(layer->lastGroundPiece, 39);
}

TEST_F(TerrainTest, RetiringReachesThePieceSixBack) {
    driveTo(2160);
    ASSERT_EQ(layer->lastGroundPiece, 5);
    frameAt(2161);
    ASSERT_EQ(layer->lastGroundPiece, 6);
    EXPECT_EQ(layer->pendingRemovals(), 0u) << "the frame after piece 6 is laid retires piece 0";
    frameAt(2161);
    EXPECT_TRUE(generated().pieces.count(0)) << "queued, removed after the next physics step";
    EXPECT_GE(layer->pendingRemovals(), 1u);
    frameAt(2161);
    EXPECT_FALSE(generated().pieces.count(0));
    EXPECT_TRUE(generated().pieces.count(1));
}

TEST_F(TerrainTest, LevelObjectsAndTheParkedVehicleAreNeverRetired) {
    std::vector<BodyNode*> standing;
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (BodyNode* node = BodyNode::fromBody(b);
            node && std::string(node->className()) != "rectangle1")
            standing.push_back(node);
    driveTo(15 * 480, 60);
    for (BodyNode* node : standing)
        EXPECT_NE(node->body, nullptr) << node->className();
}

// Piece 999 is numbered like the vehicles' tag: the stand-in that drives and
// the layer's own vehicle, parked, both carry it. The piece goes with its ramp
// when it falls behind; neither vehicle goes with it.
TEST_F(TerrainTest, PieceNineHundredAndNinetyNineGoesWithItsRampAndNoVehicle) {
    BodyNode* parked = nullptr;
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (BodyNode* node = BodyNode::fromBody(b);
            node && node != vehicleNode && node->getTag() == HelloWorld::kVehicleTag)
            parked = node;
    ASSERT_NE(parked, nullptr);
    std::uint32_t seed = 1;
    while (RunRandom(seed).below(4) != 3)  // a ramp
        ++seed;
    layer->random.reseed(seed);
    layer->lastGroundPiece = 999;
    layer->dynamicSnakePathUpperNodes(999, 87, 480, true);
    ASSERT_EQ(generated().extras[999].size(), 2u) << "the ramp's two halves";
    frameAt(kStartX);
    EXPECT_EQ(layer->lastGroundPiece, 999) << "piece 999 lays no ground";

    for (int p = 1000; p <= 1004; ++p)
        layer->dynamicSnakePathUpperNodes(p, 87, 480, false);
    layer->lastGroundPiece = 1004;
    frameAt(1004 * 480);
    ASSERT_EQ(layer->lastGroundPiece, 1005);
    // Queued in the next frame, destroyed after the following physics step.
    frameAt(1004 * 480);
    frameAt(1004 * 480);
    const Laid left = generated();
    EXPECT_FALSE(left.pieces.count(999)) << "piece 999 retired";
    EXPECT_FALSE(left.extras.count(999)) << "its ramp with it";
    EXPECT_TRUE(left.pieces.count(1000));
    EXPECT_EQ(layer->hero, vehicleNode);
    EXPECT_EQ(vehicleNode->body, vehicle) << "the vehicle is never retired";
    EXPECT_NE(parked->body, nullptr) << "nor the parked one";
    EXPECT_EQ(vehicleNode->getTag(), HelloWorld::kVehicleTag);
    EXPECT_EQ(parked->getTag(), HelloWorld::kVehicleTag);
}

struct ExtraKind {
    const char* className;
    std::size_t parts;
};

// Kind drawn first, as the next value modulo 4.
const ExtraKind kExtraKinds[] = {{"Gas", 1}, {"Tyre", 1}, {"Water", 1}, {"BodyNode", 2}};

TEST_F(TerrainTest, ExtrasSitWhereAndAsTheyShould) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const ExtraKind& kind = kExtraKinds[RunRandom(seed).below(4)];
        layer->random.reseed(seed);
        constexpr int kPiece = 4;
        layer->dynamicSnakePathUpperNodes(kPiece, 87, 480, true);
        Laid nodes = generated();
        seen.insert(kind.className);
        const std::vector<BodyNode*>& extras = nodes.extras[kPiece];
        ASSERT_EQ(extras.size(), kind.parts) << kind.className;
        for (BodyNode* extra : extras)
            EXPECT_STREQ(extra->className(), kind.className);

        if (kind.parts == 2) {
            BodyNode* a = extras[0];
            BodyNode* b = extras[1];
            const float halfGap = (b->getPosition().x - a->getPosition().x) / 2;
            EXPECT_NEAR(a->getPosition().x + halfGap, 2160, 1e-2);
            EXPECT_GE(halfGap, 200 - 1e-2);
            EXPECT_LE(halfGap, 209 + 1e-2);
            for (BodyNode* half : {a, b}) {
                EXPECT_NEAR(half->getPosition().y, 85, 1e-3);
                EXPECT_EQ(half->body->GetType(), b2_staticBody);
                EXPECT_NE(half->body->GetFixtureList(), nullptr);
                EXPECT_EQ(half->getParent(), layer->getSceneBatch());
                EXPECT_EQ(half->getLocalZOrder(), 1);
            }
            // Both halves of one kind, shape and picture alike.
            bool matched = false;
            for (const char* name : HelloWorld::rampNames) {
                const std::string n(name);
                auto* frames = engine::SpriteFrameCache::getInstance();
                if (!a->isFrameDisplayed(frames->spriteFrameByName(n + "-a.png")))
                    continue;
                matched = true;
                EXPECT_TRUE(b->isFrameDisplayed(frames->spriteFrameByName(n + "-b.png")));
                const auto* shapeA =
                    GB2ShapeCache::sharedGB2ShapeCache()->bodyDefForShape(n + "-a");
                ASSERT_NE(shapeA, nullptr);
                int fixtures = 0;
                for (b2Fixture* f = a->body->GetFixtureList(); f; f = f->GetNext())
                    ++fixtures;
                EXPECT_EQ(fixtures, static_cast<int>(shapeA->fixtures.size()));
            }
            EXPECT_TRUE(matched) << "half a shows a ramp picture";
            layer->removeB2Body(a->body);
            layer->removeB2Body(b->body);
        } else {
            BodyNode* pickup = extras[0];
            EXPECT_GE(pickup->getPosition().x, 2020 - 1e-2);
            EXPECT_LE(pickup->getPosition().x, 2039 + 1e-2);
            EXPECT_NEAR(pickup->getPosition().y, 220, 1e-3);
            EXPECT_EQ(pickup->body->GetType(), b2_staticBody);
            EXPECT_EQ(pickup->getParent(), layer->getSceneBatch());
            layer->removeB2Body(pickup->body);
        }
        layer->removeB2Body(nodes.pieces.at(kPiece)->body);
        layer->removeB2Bodies();
    }
    EXPECT_EQ(seen.size(), 4u) << "every kind came up";
}

TEST_F(TerrainTest, AFuelCanOnPieceTwoLiesAhead) {
    for (std::uint32_t seed = 1;; ++seed) {
        if (RunRandom(seed).below(4) != 0)
            continue;
        layer->random.reseed(seed);
        layer->dynamicSnakePathUpperNodes(2, 87, 480, true);
        break;
    }
    const std::vector<BodyNode*> extras = generated().extras[2];
    ASSERT_EQ(extras.size(), 1u);
    BodyNode* can = extras[0];
    EXPECT_STREQ(can->className(), "Gas");
    EXPECT_GE(can->getPosition().x, 1060 - 1e-2);
    EXPECT_LE(can->getPosition().x, 1079 + 1e-2);
    EXPECT_NEAR(can->getPosition().y, 220, 1e-3);
}

}  // namespace
