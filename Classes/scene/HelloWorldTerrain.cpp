#include <algorithm>
#include <numeric>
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
// Pickups float 100 to 119 pixels into their piece, at the world's height.
constexpr float kPickupLead = 100.0f;
constexpr long kPickupSpread = 20;
constexpr float kRampY = 85.0f;  // pixels
constexpr int kRampZ = 1;

// The extras in the order of TerrainMix::extraWeights.
enum class Extra { Fuel, Tyre, Water, Ramp };

// Which extra a draw of below(sum of the weights) gives: the weights laid end
// to end, in order. The city's four equal weights give draw n the n-th extra.
Extra extraOf(const TerrainMix& mix, long draw) {
    for (std::size_t i = 0; i < mix.extraWeights.size(); ++i) {
        draw -= mix.extraWeights[i];
        if (draw < 0)
            return static_cast<Extra>(i);
    }
    return Extra::Ramp;
}

long weightSum(const TerrainMix& mix) {
    return std::accumulate(mix.extraWeights.begin(), mix.extraWeights.end(), 0L);
}

// The ramp kind a draw of below(number of allowed kinds) gives: the draw-th
// allowed one.
std::size_t rampOf(const TerrainMix& mix, long draw) {
    for (std::size_t kind = 0; kind < mix.ramps.size(); ++kind) {
        if (mix.ramps[kind] && draw-- == 0)
            return kind;
    }
    return 0;
}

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
    const WorldSpec& land = playedWorld();
    rectangle1* piece =
        rectangle1::actionWithBody(body, this, height, width, false, land.groundFriction);
    addBodyNode(piece, 0);
    keepBodyNode(piece);
    groundPieces.push_back(GroundPiece{.index = index, .ground = piece, .extras = {}});
    if (!withExtra)
        return;

    const TerrainMix& mix = land.terrain;
    const Extra kind = extraOf(mix, random.below(weightSum(mix)));
    if (kind == Extra::Ramp) {
        addramp(index);
        return;
    }
    const float x = static_cast<float>(index) * kGroundPieceWidth + kPickupLead +
                    static_cast<float>(random.below(kPickupSpread));
    b2Body* pickupBody = staticBodyAt(world.get(), x / kPixelsPerMetre, mix.pickupHeight);
    BodyNode* pickup = nullptr;
    switch (kind) {
        case Extra::Fuel:
            pickup = Gas::actionWithBody(pickupBody, this);
            break;
        case Extra::Tyre:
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
    const TerrainMix& mix = playedWorld().terrain;
    const auto allowed = static_cast<long>(std::count(mix.ramps.begin(), mix.ramps.end(), true));
    const std::string name = rampNames[rampOf(mix, random.below(allowed))];
    const float centre = static_cast<float>(index) * kGroundPieceWidth + kGroundPieceWidth / 2;
    const float halfGap = mix.halfGap + static_cast<float>(random.below(mix.halfGapSpread));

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
                                   lastGroundPiece % playedWorld().terrain.extraEvery == 0);
    }
}
