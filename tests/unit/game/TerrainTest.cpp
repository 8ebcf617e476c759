#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StandInVehicle.h"
#include "level/GB2ShapeCache-x.h"

namespace {

// An extra's tag is its offset plus its piece's number: 3004 is a tyre on piece 4, and 3004 % 1000
// gives the 4 back. That holds for piece numbers below 1000.
constexpr int kFuelTag = 2000;
constexpr int kTyreTag = 3000;
constexpr int kWaterTag = 4000;
constexpr int kRampBTag = 8000;
// Half a stands to the left of half b although its offset is the higher one.
constexpr int kRampATag = 9000;

class TerrainTest : public StandInVehicleTest {
  protected:
    /// Generated nodes by tag: ground pieces, pickups and ramp halves. The
    /// layer's own parked vehicle and the level's objects are left out.
    std::map<int, BodyNode*> generated() const {
        // Ramp halves are plain BodyNodes, so that name has to be in the set.
        static const std::set<std::string> kinds{"rectangle1", "Gas", "Tyre", "Water", "BodyNode"};
        std::map<int, BodyNode*> nodes;
        for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext()) {
            BodyNode* node = BodyNode::fromBody(b);
            if (node && node != vehicleNode && node->getTag() >= 0 &&
                kinds.count(node->className()))
                nodes[node->getTag()] = node;
        }
        return nodes;
    }

    static std::set<int> pieces(const std::map<int, BodyNode*>& nodes) {
        std::set<int> out;
        for (const auto& [tag, node] : nodes)
            if (tag < kFuelTag)
                out.insert(tag);
        return out;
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
    ASSERT_EQ(nodes.size(), 1u);
    BodyNode* piece = nodes.at(0);
    EXPECT_STREQ(piece->className(), "rectangle1");
    // The position is the piece's centre: 42 + 87 / 2 gives the top surface at 85.5.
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

// Piece p has its left edge at 480p − 240, and the vehicle must be strictly past the newest
// piece's edge before the next one is laid.
TEST_F(TerrainTest, PiecesAreLaidAsTheVehiclePassesTheNewestLeftEdge) {
    struct Step {
        float x;     // vehicle x, pixels
        int newest;  // lastGroundPiece after the frame
    };
    // At x = 2160 the edges of pieces 3 and 4 (1200 and 1680) are passed, giving pieces 4 and 5 in
    // two frames. Piece 5's edge is 2160 itself, so a third frame adds nothing until 2161. Driving
    // back to 1000 leaves the newest piece at 8.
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
        const std::set<int> made = pieces(generated());
        ASSERT_FALSE(made.empty());
        // The set is sorted, so its last entry is the highest piece really in the world, not just
        // the layer's counter.
        EXPECT_EQ(*made.rbegin(), s.newest);
    }
}

TEST_F(TerrainTest, OldPiecesGoWithTheirExtrasAndOnlyEvenPiecesHaveOne) {
    layer->random.reseed(11);
    // Steps of 37 pixels meet the edges at varying distances, yet are far shorter than a piece, so
    // one piece a frame is enough.
    for (float x = kStartX; x < 40 * 480; x += 37) {
        frameAt(x);
        const int newest = layer->lastGroundPiece;
        const auto nodes = generated();
        const std::set<int> made = pieces(nodes);
        // Pieces newest − 5 … newest; newest − 6 only while it waits for the
        // next removal pass.
        for (int p : made)
            EXPECT_TRUE(p >= newest - 6 && p <= newest) << "piece " << p << " at " << x;
        for (int p = std::max(0, newest - 5); p <= newest; ++p)
            EXPECT_TRUE(made.count(p)) << "piece " << p << " missing at " << x;

        std::map<int, int> extras;
        for (const auto& [tag, node] : nodes) {
            if (tag < kFuelTag)
                continue;
            // Both halves of a ramp on piece 4, 8004 and 9004, come down to 4 and are counted
            // together.
            const int piece = tag % 1000;
            ++extras[piece];
            EXPECT_TRUE(made.count(piece)) << "extra " << tag << " outlives its piece";
        }
        for (int p : made) {
            const int count = extras.count(p) ? extras[p] : 0;
            // Piece 0 is even but comes with the new scene and carries nothing.
            if (p % 2 == 1 || p == 0)
                EXPECT_EQ(count, 0) << "piece " << p;
            else  // one pickup or the two halves of a ramp
                EXPECT_TRUE(count == 1 || count == 2) << "piece " << p;
        }
    }
    // The run ends just short of 19200, well past piece 38's left edge at 18000, so piece 39 must
    // have been laid.
    EXPECT_GE(layer->lastGroundPiece, 39);
}

TEST_F(TerrainTest, RetiringReachesThePieceSixBack) {
    // Stops exactly on piece 5's left edge, so the next pixel lays piece 6 and makes piece 0 the
    // one six back.
    driveTo(2160);
    ASSERT_EQ(layer->lastGroundPiece, 5);
    frameAt(2161);
    ASSERT_EQ(layer->lastGroundPiece, 6);
    EXPECT_TRUE(generated().count(0)) << "queued, removed after the next physics step";
    EXPECT_GE(layer->pendingRemovals(), 1u);
    // Standing still lays nothing new, as piece 6's edge is at 2640, but it gives the queued
    // removal its frame.
    frameAt(2161);
    EXPECT_FALSE(generated().count(0));
    EXPECT_TRUE(generated().count(1));
}

TEST_F(TerrainTest, LevelObjectsAreNeverRetired) {
    // Gathered before the drive, so the same objects are looked at after it.
    std::vector<BodyNode*> untagged;
    for (b2Body* b = layer->getWorld()->GetBodyList(); b; b = b->GetNext())
        if (BodyNode* node = BodyNode::fromBody(b); node && node->getTag() < 0)
            untagged.push_back(node);
    driveTo(15 * 480, 60);
    for (BodyNode* node : untagged)
        EXPECT_NE(node->body, nullptr) << node->className();
}

TEST_F(TerrainTest, APieceTaggedLikeTheVehicleIsStillGround) {
    // Far down the track, piece 999 carries the vehicle's tag.
    layer->lastGroundPiece = 999;
    layer->dynamicSnakePathUpperNodes(999, 87, 480, false);
    // The vehicle at 150 is far short of piece 999's left edge at 479280. Were the piece taken for
    // the vehicle by its tag, its centre at 479520 would count as past that edge and lay piece
    // 1000.
    frameAt(kStartX);
    EXPECT_EQ(layer->lastGroundPiece, 999) << "piece 999 lays no ground";

    for (int p = 1000; p <= 1004; ++p)
        layer->dynamicSnakePathUpperNodes(p, 87, 480, false);
    layer->lastGroundPiece = 1004;
    // Past piece 1004's left edge at 481680, so piece 1005 is laid and piece 999 is six back.
    frameAt(1004 * 480);
    ASSERT_EQ(layer->lastGroundPiece, 1005);
    // Queued in this frame or the next (bodies met before the vehicle wait a
    // frame), destroyed after the following physics step.
    frameAt(1004 * 480);
    frameAt(1004 * 480);
    EXPECT_FALSE(generated().count(999)) << "piece 999 retired";
    EXPECT_EQ(layer->hero, vehicleNode);
    EXPECT_EQ(vehicleNode->body, vehicle) << "the vehicle is never retired";
    EXPECT_EQ(vehicleNode->getTag(), HelloWorld::kVehicleTag);
}

// What an extra looks like from outside. The ramp's row names half a; half b is looked up beside
// it.
struct ExtraKind {
    const char* className;
    int tagOffset;
};

// Kind drawn first, as the next value modulo 4.
const ExtraKind kExtraKinds[] = {
    {"Gas", kFuelTag}, {"Tyre", kTyreTag}, {"Water", kWaterTag}, {"BodyNode", kRampATag}};

TEST_F(TerrainTest, ExtrasSitWhereAndAsTheyShould) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // A second generator with the same seed foretells the kind, which works as long as the
        // kind is the layer's first draw after the reseed just below.
        const ExtraKind& kind = kExtraKinds[RunRandom(seed).below(4)];
        layer->random.reseed(seed);
        // An even piece with its centre at 1920 and its right edge at 2160.
        constexpr int kPiece = 4;
        layer->dynamicSnakePathUpperNodes(kPiece, 87, 480, true);
        const auto nodes = generated();
        seen.insert(kind.className);

        if (kind.tagOffset == kRampATag) {
            ASSERT_TRUE(nodes.count(kPiece + kRampATag) && nodes.count(kPiece + kRampBTag));
            BodyNode* a = nodes.at(kPiece + kRampATag);
            BodyNode* b = nodes.at(kPiece + kRampBTag);
            // Half the distance between the halves. Adding it to a's position gives the midpoint,
            // which must be piece 4's right edge; the halves stand 400 to 418 pixels apart.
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
            // Finds the kind from half a's picture, then holds half b and the fixture count to the
            // same name.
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
            const int tag = kPiece + kind.tagOffset;
            ASSERT_TRUE(nodes.count(tag)) << kind.className;
            BodyNode* pickup = nodes.at(tag);
            EXPECT_STREQ(pickup->className(), kind.className);
            // The centre at 1920 plus 100 to 119 pixels.
            EXPECT_GE(pickup->getPosition().x, 2020 - 1e-2);
            EXPECT_LE(pickup->getPosition().x, 2039 + 1e-2);
            EXPECT_NEAR(pickup->getPosition().y, 220, 1e-3);
            EXPECT_EQ(pickup->body->GetType(), b2_staticBody);
            EXPECT_EQ(pickup->getParent(), layer->getSceneBatch());
            layer->removeB2Body(pickup->body);
        }
        layer->removeB2Body(nodes.at(kPiece)->body);
        // Carries out the removals asked for above without a frame. The next seed lays piece 4
        // again, and generated() keeps one node per tag, so leftovers would be mixed up with the
        // new ones.
        layer->removeB2Bodies();
    }
    // Guards against seeds that happen to miss a kind and leave its branch untested.
    EXPECT_EQ(seen.size(), 4u) << "every kind came up";
}

TEST_F(TerrainTest, AFuelCanOnPieceTwoLiesAhead) {
    // Looks for the first seed whose first draw is 0, the fuel can; the loop has no other end.
    for (std::uint32_t seed = 1;; ++seed) {
        if (RunRandom(seed).below(4) != 0)
            continue;
        layer->random.reseed(seed);
        layer->dynamicSnakePathUpperNodes(2, 87, 480, true);
        break;
    }
    // Tag 2002 is fuel on piece 2, whose centre is at 960, so the can lies at 1060 to 1079. A
    // missing tag makes at() throw.
    BodyNode* can = generated().at(2002);
    EXPECT_STREQ(can->className(), "Gas");
    EXPECT_GE(can->getPosition().x, 1060 - 1e-2);
    EXPECT_LE(can->getPosition().x, 1079 + 1e-2);
    EXPECT_NEAR(can->getPosition().y, 220, 1e-3);
}

}  // namespace
