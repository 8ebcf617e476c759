/*
 * Lays the ground ahead of the vehicle and retires it behind. updateDynamicNode compares the
 * vehicle with the newest piece, lays at most one more per step, and queues for removal what
 * belongs to the piece that has fallen too far back. Even-numbered pieces laid this way also get a
 * pickup or a ramp, chosen at random. A piece and its extras are tied together by their tags
 * alone.
 */
#include <string>

#include <box2d/box2d.h>

#include "engine/resources/SpriteFrameCache.h"
#include "level/GB2ShapeCache-x.h"
#include "level/Gas.h"
#include "level/GroundStrip.h"
#include "level/Tyre.h"
#include "level/Water.h"
#include "level/rectangle1.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"

namespace {
// The pieces' bodies sit at their centre, in metres.
constexpr float kPieceCentreY = kGroundPieceCentreY / kPixelsPerMetre;
// Pieces behind the vehicle that stay; the one before them goes.
constexpr int kPiecesKept = 6;
// Tags of a piece's extras are the piece's index plus a multiple of this.
constexpr int kTagBlock = 1000;
constexpr int kLastTagBlock = 10;
// Each offset must be a multiple of kTagBlock, up to kLastTagBlock of them, or updateDynamicNode
// would not retire the extra with its piece. Water on piece 12 has tag 4012.
constexpr int kFuelTagOffset = 2000;
constexpr int kTyreTagOffset = 3000;
constexpr int kWaterTagOffset = 4000;
constexpr int kRampHalfBTagOffset = 8000;
constexpr int kRampHalfATagOffset = 9000;
// Pickups float 100 to 119 pixels into their piece, 220 pixels up.
constexpr float kPickupLead = 100.0f;
constexpr long kPickupSpread = 20;
constexpr float kPickupY = 5.5f;  // metres
// A ramp's halves stand 200 to 209 pixels either side of the piece's right edge.
constexpr float kRampHalfGap = 200.0f;
constexpr long kRampGapSpread = 10;
constexpr float kRampY = 85.0f;  // pixels
constexpr int kExtraKinds = 4;
constexpr int kRampZ = 1;

b2Body* staticBodyAt(b2World* world, float x, float y) {
    b2BodyDef def;
    def.position.Set(x, y);
    return world->CreateBody(&def);
}
}  // namespace

void HelloWorld::layFirstGroundPiece() {
    dynamicSnakePathUpperNodes(lastGroundPiece, kGroundPieceHeight, kGroundPieceWidth, false);
}

void HelloWorld::dynamicSnakePathUpperNodes(int index, float height, float width, bool withExtra) {
    b2Body* body =
        staticBodyAt(world.get(), static_cast<float>(index) * kGroundPieceWidth / kPixelsPerMetre,
                     kPieceCentreY);
    rectangle1* piece = rectangle1::actionWithBody(body, this, height, width, false);
    piece->setTag(index);
    addBodyNode(piece, 0);
    keepBodyNode(piece);
    if (!withExtra)
        return;

    // Draws 0 to 3: 3 means a ramp, the rest a pickup. The number and order of draws are part of a
    // replay, since one more or less would shift what later pieces get from the same seed.
    const long kind = random.below(kExtraKinds);
    if (kind == kExtraKinds - 1) {
        addramp(index);
        return;
    }
    const float x = static_cast<float>(index) * kGroundPieceWidth + kPickupLead +
                    static_cast<float>(random.below(kPickupSpread));
    b2Body* pickupBody = staticBodyAt(world.get(), x / kPixelsPerMetre, kPickupY);
    BodyNode* pickup = nullptr;
    int tagOffset = 0;
    switch (kind) {
        case 0:
            pickup = Gas::actionWithBody(pickupBody, this);
            tagOffset = kFuelTagOffset;
            break;
        case 1:
            pickup = Tyre::actionWithBody(pickupBody, this);
            tagOffset = kTyreTagOffset;
            break;
        default:
            pickup = Water::actionWithBody(pickupBody, this);
            tagOffset = kWaterTagOffset;
            break;
    }
    // No node has taken the body, so nothing would retire it later. It can be destroyed directly
    // because ground is laid outside the world step.
    if (!pickup) {
        world->DestroyBody(pickupBody);
        return;
    }
    pickup->setTag(index + tagOffset);
    addBodyNode(pickup, 0);
    keepBodyNode(pickup);
}

void HelloWorld::addramp(int index) {
    const std::string name = rampNames[static_cast<std::size_t>(random.below(rampNames.size()))];
    // This is the piece's right edge, as its body lies at its middle, so the halves straddle the
    // join with the next piece. One draw serves both: a draw of 4 puts them 204 pixels to either
    // side.
    const float centre = static_cast<float>(index) * kGroundPieceWidth + kGroundPieceWidth / 2;
    const float halfGap = kRampHalfGap + static_cast<float>(random.below(kRampGapSpread));

    struct Half {
        const char* suffix;
        float x;
        int tagOffset;
    };
    const Half halves[] = {{"-a", centre - halfGap, kRampHalfATagOffset},
                           {"-b", centre + halfGap, kRampHalfBTagOffset}};
    for (const Half& half : halves) {
        b2Body* body =
            staticBodyAt(world.get(), half.x / kPixelsPerMetre, kRampY / kPixelsPerMetre);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, name + half.suffix);
        BodyNode* node = BodyNode::actionWithBody(body, this);
        node->setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
            name + half.suffix + ".png"));
        // Set before addBodyNode, which picks the batch by it.
        node->parentKind = BodyNode::kSceneBatch;
        node->setTag(index + half.tagOffset);
        addBodyNode(node, kRampZ);
        keepBodyNode(node);
    }
}

void HelloWorld::updateDynamicNode() {
    if (!hero)
        return;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        BodyNode* node = BodyNode::fromBody(b);
        if (!node)
            continue;
        // The vehicle is known by its pointer: ground piece 999 carries the
        // vehicle's tag too, and the vehicle is never retired with the ground.
        if (node == hero) {
            // Piece n reaches from n - 0.5 to n + 0.5 widths, so the next is laid once the vehicle
            // passes the newest one's left edge. CreateBody puts new bodies at the head of the
            // list, which leaves this walk undisturbed.
            const int newest = lastGroundPiece;
            if (node->getPosition().x >
                static_cast<float>(newest) * kGroundPieceWidth - kGroundPieceWidth / 2) {
                lastGroundPiece = newest + 1;
                dynamicSnakePathUpperNodes(lastGroundPiece, kGroundPieceHeight, kGroundPieceWidth,
                                           lastGroundPiece % 2 == 0);
            }
            continue;
        }
        // With lastGroundPiece at 18, piece 12 is retired: tag 12 gives block 0 and tag 4012 gives
        // 4000, both multiples of 1000, while tag 13 gives 1 and stays.
        const int retired = lastGroundPiece - kPiecesKept;
        const int tag = node->getTag();
        if (retired < 0 || tag < retired)
            continue;
        const int block = tag - retired;
        // Queued rather than destroyed, since the loop still needs b to reach the next body;
        // removeB2Bodies destroys it in the next step.
        if (block % kTagBlock == 0 && block / kTagBlock <= kLastTagBlock)
            removeB2Body(b);
    }
}
