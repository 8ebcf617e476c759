#include <string>
#include <vector>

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
    addBodyNode(piece, 0);
    keepBodyNode(piece);
    groundPieces.push_back(GroundPiece{.index = index, .ground = piece, .extras = {}});
    if (!withExtra)
        return;

    const long kind = random.below(kExtraKinds);
    if (kind == kExtraKinds - 1) {
        addramp(index);
        return;
    }
    const float x = static_cast<float>(index) * kGroundPieceWidth + kPickupLead +
                    static_cast<float>(random.below(kPickupSpread));
    b2Body* pickupBody = staticBodyAt(world.get(), x / kPixelsPerMetre, kPickupY);
    BodyNode* pickup = nullptr;
    switch (kind) {
        case 0:
            pickup = Gas::actionWithBody(pickupBody, this);
            break;
        case 1:
            pickup = Tyre::actionWithBody(pickupBody, this);
            break;
        default:
            pickup = Water::actionWithBody(pickupBody, this);
            break;
    }
    if (!pickup) {
        world->DestroyBody(pickupBody);
        return;
    }
    layExtra(pickup, 0);
}

void HelloWorld::addramp(int index) {
    const std::string name = rampNames[static_cast<std::size_t>(random.below(rampNames.size()))];
    const float centre = static_cast<float>(index) * kGroundPieceWidth + kGroundPieceWidth / 2;
    const float halfGap = kRampHalfGap + static_cast<float>(random.below(kRampGapSpread));

    struct Half {
        const char* suffix;
        float x;
    };
    const Half halves[] = {{"-a", centre - halfGap}, {"-b", centre + halfGap}};
    for (const Half& half : halves) {
        b2Body* body =
            staticBodyAt(world.get(), half.x / kPixelsPerMetre, kRampY / kPixelsPerMetre);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, name + half.suffix);
        BodyNode* node = BodyNode::actionWithBody(body, this);
        node->setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
            name + half.suffix + ".png"));
        node->parentKind = BodyNode::kSceneBatch;
        layExtra(node, kRampZ);
    }
}

void HelloWorld::layExtra(BodyNode* node, int z) {
    addBodyNode(node, z);
    keepBodyNode(node);
    // Laid with the newest piece, it goes with it.
    if (!groundPieces.empty())
        groundPieces.back().extras.emplace_back(node);
}

void HelloWorld::updateDynamicNode() {
    if (!hero)
        return;
    // The pieces from six behind the newest on go, with what was laid on them.
    // The vehicle is never among them, whatever its tag.
    const int retired = lastGroundPiece - kPiecesKept;
    for (const GroundPiece& piece : groundPieces) {
        if (piece.index > retired)
            continue;
        for (const engine::RefPtr<BodyNode>& extra : piece.extras)
            removeB2Body(extra->body);
        removeB2Body(piece.ground->body);
    }
    std::erase_if(groundPieces,
                  [retired](const GroundPiece& piece) { return piece.index <= retired; });

    const int newest = lastGroundPiece;
    if (hero->getPosition().x >
        static_cast<float>(newest) * kGroundPieceWidth - kGroundPieceWidth / 2) {
        lastGroundPiece = newest + 1;
        dynamicSnakePathUpperNodes(lastGroundPiece, kGroundPieceHeight, kGroundPieceWidth,
                                   lastGroundPiece % 2 == 0);
    }
}
