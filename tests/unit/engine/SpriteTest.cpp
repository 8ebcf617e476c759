/*
 * Checks which quads sprites queue for drawing, and with what positions, texture coordinates and
 * draw calls, by reading the RenderQueue instead of a screen. Pictures come from small atlases and
 * files through the frame and texture caches, and drawn() visits a node into a fresh queue. Each
 * quad takes four vertices; in an unrotated sprite the first is the lower left corner and the
 * third the upper right. Sizes are in points at two pixels each, while v runs down the texture
 * from its top.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/HeadlessGameFixture.h"
#include "unit/engine/TempDir.h"

using namespace engine;

namespace {

// The small test atlases rather than the game's.
class SpriteTest : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        // Calls EngineTest directly, so a set-up step added to HeadlessGameFixture would not run
        // here.
        EngineTest::SetUp();
        useBackend();
        FileUtils::getInstance().setAssetRoots({VELKARO_FIXTURES_DIR "/atlas"});
    }
    static RenderQueue drawn(Node* n) {
        // No viewport is set, so nothing is left out for being off screen.
        RenderQueue q;
        n->visit(q, AffineTransform::identity(), 1);
        return q;
    }
};

// The PNG chunk checksum over the chunk's type and data.
std::uint32_t crc32(const std::string& type, const std::string& data) {
    std::uint32_t c = 0xffffffffu;
    for (const char ch : type + data) {
        // The cast keeps bytes of 0x80 and above from being sign-extended, which would disturb the
        // upper bits of the checksum.
        c ^= static_cast<std::uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

}  // namespace

TEST_F(SpriteTest, AtlasFramesAreInPointsAtContentScaleTwo) {
    LogCapture logs;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist"));
    SpriteFrame* red = SpriteFrameCache::getInstance()->spriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 16, 16));
    EXPECT_EQ(red->getOriginalSize(), Size(16, 16));
    Sprite* trimmed = Sprite::createWithSpriteFrameName("blue-trimmed.png");
    // The kept part is only 8 points high; the content size still covers the untrimmed picture.
    EXPECT_EQ(trimmed->getContentSize(), Size(16, 16));
    // A frame whose rectangle leaves the texture, and one that does not parse, are skipped.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("outside.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("garbage.png"));
    EXPECT_TRUE(logs.contains("outside.png"));
}

TEST_F(SpriteTest, TrimmedFrameIsDrawnAtItsOffsetWithItsTextureCoordinates) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("blue-trimmed.png");
    // Puts the node's origin at the lower left corner of the whole picture, so vertex positions
    // read directly as offsets in it.
    s->setAnchorPoint({0, 0});
    const RenderQueue q = drawn(s);
    ASSERT_EQ(q.vertices().size(), 4u);
    // 16 x 8 points of picture, lifted 4 points by the offset to the top half.
    EXPECT_EQ(q.vertices()[0].position, Vec2(0, 8));
    EXPECT_EQ(q.vertices()[2].position, Vec2(16, 16));
    // The frame covers points 16 to 32 of a texture 32 wide, hence u from 0.5 to 1, and the upper
    // 8 of its 16 points, hence v from 0.5 at the bottom to 0 at the top.
    EXPECT_FLOAT_EQ(q.vertices()[0].u, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices()[2].u, 1.0f);
    EXPECT_FLOAT_EQ(q.vertices()[0].v, 0.5f);
    EXPECT_FLOAT_EQ(q.vertices()[2].v, 0.0f);
}

TEST_F(SpriteTest, MissingPicturesLogOnceAndDrawAPlaceholder) {
    LogCapture logs;
    Sprite* a = Sprite::createWithSpriteFrameName("nothing.png");
    Sprite* b = Sprite::createWithSpriteFrameName("nothing.png");
    Sprite* c = Sprite::create("nofile.png");
    // A missing picture still gives a usable sprite, never null.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(logs.count("nothing.png"), 1u);
    EXPECT_EQ(a->getTexture(), TextureCache::getInstance()->placeholder());
    EXPECT_EQ(c->getTexture(), TextureCache::getInstance()->placeholder());
    EXPECT_EQ(a->getContentSize(), Size(32, 32));
    EXPECT_EQ(drawn(a).drawCalls(), 1);
}

TEST_F(SpriteTest, SpritesOfOneAtlasUnderABatchAreOneDrawCall) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tiny.plist");
    auto* scene = Scene::create();
    auto* batch = SpriteBatchNode::createWithTexture(
        SpriteFrameCache::getInstance()->spriteFrameByName("red.png")->getTexture());
    scene->addChild(batch);
    for (int i = 0; i < 200; ++i) {
        // Alternates two frames of the same texture, which must not split the batch.
        batch->addChild(Sprite::createWithSpriteFrameName(i % 2 ? "red.png" : "blue-trimmed.png"));
    }
    EXPECT_EQ(drawn(scene).drawCalls(), 1);
    // A sprite without the batch's texture is refused; a placeholder for a
    // missing picture is let in at the cost of a call.
    LogCapture logs;
    batch->addChild(Sprite::create());
    EXPECT_TRUE(logs.contains("child refused"));
    batch->addChild(Sprite::create("nofile.png"));
    // The 200 atlas sprites and the placeholder; the refused sprite is not counted.
    EXPECT_EQ(batch->getChildrenCount(), 201u);
    EXPECT_EQ(drawn(scene).drawCalls(), 2);
}

TEST_F(SpriteTest, RepeatTextureRectBeyondTheTextureIsDrawnAsTiles) {
    Texture* t = TextureCache::getInstance()->addImage("tiny.png");  // 32 x 16 points
    ASSERT_NE(t, nullptr);
    // Tiling needs the repeat flag, since the rectangle is wider than the texture.
    t->setRepeat(true);
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 80, 16));
    s->setAnchorPoint({0, 0});
    const RenderQueue q = drawn(s);
    // 32 + 32 + 16 points: three tiles, the last one half wide, one draw call.
    ASSERT_EQ(q.vertices().size(), 12u);
    EXPECT_EQ(q.drawCalls(), 1);
    // Vertex 8 opens the third quad, after two tiles of 32 points. That quad is 16 points wide, so
    // its u ends at 16 / 32 = 0.5.
    EXPECT_EQ(q.vertices()[8].position, Vec2(64, 0));
    EXPECT_EQ(q.vertices()[10].position, Vec2(80, 16));
    EXPECT_FLOAT_EQ(q.vertices()[10].u, 0.5f);
}

TEST_F(SpriteTest, ATrimmedPictureKeepsItsWholeSizeAndAnOpaqueOneIsNotBlended) {
    // 4 x 2 pixels kept from an 8 x 8 picture, starting at (2, 5): an opaque
    // strip of it, the rest transparent.
    test::TempDir dir;
    const std::string file = dir.path() + "/trimmed.png";
    PixelBuffer px{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
    ASSERT_TRUE(savePng(px, file, false));
    std::string png;
    {
        // The stream closes with this block, before the same file is written again below.
        std::ifstream in(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The length counts the data alone, while the checksum covers type and data.
    const auto chunk = [&](const char* type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data +
               be32(crc32(type, data));
    };
    // Offset 33 is just past the header: an 8-byte signature, then the IHDR chunk of 4 + 4 + 13 +
    // 4 bytes. The added chunks give the whole size, 8 x 8, and the offset, (2, 5).
    png.insert(33,
               chunk("vpAg", be32(8) + be32(8) + '\0') + chunk("oFFs", be32(2) + be32(5) + '\0'));
    // The temporary stream is closed at the end of the statement, so the sprite reads a complete
    // file.
    std::ofstream(file, std::ios::binary) << png;

    Sprite* s = Sprite::create(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(4, 4)) << "the whole picture, in points";
    EXPECT_TRUE(s->isOpaquePicture());
    s->setAnchorPoint({0, 0});
    RenderQueue q = drawn(s);
    ASSERT_EQ(q.vertices().size(), 4u);
    // Pixels 2..6 across and 5..7 down of 8: points 1..3 across, 0.5..1.5 up.
    EXPECT_EQ(q.vertices()[0].position, Vec2(1, 0.5f));
    EXPECT_EQ(q.vertices()[2].position, Vec2(3, 1.5f));
    // The transparent margin is not part of the quad, so it does not force blending.
    EXPECT_EQ(q.batches()[0].blend, BlendMode::Opaque);
    s->setOpacity(200);
    q = drawn(s);
    EXPECT_EQ(q.batches()[0].blend, BlendMode::Alpha) << "a faded picture blends";
}

namespace {

// A repeat-wrapped sprite drawn into a queue whose viewport is the design screen.
struct TiledCase {
    const char* name;
    Rect rect;  // texture rect, points; tiny.png is 32 x 16
    Vec2 position;
    float rotation;
    // Both bounds are inclusive. They differ where a tile that only touches the screen's edge may
    // be kept or dropped.
    std::size_t minQuads, maxQuads;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes.
void PrintTo(const TiledCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteTiles : public SpriteTest, public ::testing::WithParamInterface<TiledCase> {};

}  // namespace

TEST_P(SpriteTiles, OnlyTilesThatCanBeOnScreenAreQueued) {
    const TiledCase& c = GetParam();
    Texture* t = TextureCache::getInstance()->addImage("tiny.png");
    ASSERT_NE(t, nullptr);
    t->setRepeat(true);
    Sprite* s = Sprite::createWithTexture(t, c.rect);
    s->setAnchorPoint({0, 1});  // hangs from its top-left corner, as a level platform does
    s->setPosition(c.position);
    s->setRotation(c.rotation);
    RenderQueue q;
    const Rect screen(0, 0, 480, 320);
    // Must come before the visit, because tiles are chosen while the sprite is being queued.
    q.setViewport(screen);
    s->visit(q, AffineTransform::identity(), 1);
    const std::size_t quads = q.vertices().size() / 4;
    EXPECT_GE(quads, c.minQuads);
    EXPECT_LE(quads, c.maxQuads);
    for (std::size_t i = 0; i < quads; ++i) {
        // The bounds start inverted, so the first vertex replaces all four.
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (std::size_t k = 4 * i; k < 4 * i + 4; ++k) {
            const Vec2 p = q.vertices()[k].position;
            x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x);
            y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
        }
        // Touching an edge counts as on screen. For a rotated tile this tests the box around it,
        // which is looser than the tile itself.
        EXPECT_TRUE(x1 >= screen.minX() && x0 <= screen.maxX() && y1 >= screen.minY() &&
                    y0 <= screen.maxY())
            << "quad " << i << " at " << x0 << ", " << y0 << " is off screen";
    }
}

// Tiles are 32 x 16 points, so 480 / 32 = 15 fit across and 320 / 16 = 20 down. Seen from far
// along, a tile edge falls at x = 7: one tile ends there and 15 more reach past 480, making 16.
// The small platform needs 80 / 32 = 2.5, so 3.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SpriteTiles,
    ::testing::Values(
        // 100 km of platform: one screen of tiles, 15 across and a part of one.
        TiledCase{"FourMillionPointsWide", Rect(0, 0, 4e6f, 16), {0, 100}, 0, 15, 16},
        TiledCase{"SeenFromFarAlong", Rect(0, 0, 4e6f, 16), {-2e6f + 7, 100}, 0, 16, 16},
        TiledCase{"TallAndWide", Rect(0, 0, 4e6f, 4e6f), {-1e6f, 1e6f}, 0, 15 * 20, 17 * 21},
        TiledCase{"Rotated", Rect(0, 0, 4e6f, 16), {240, 160}, 30, 8, 18},
        TiledCase{"WhollyOffScreen", Rect(0, 0, 4e6f, 16), {0, -100}, 0, 0, 0},
        TiledCase{"SmallerThanTheScreen", Rect(0, 0, 80, 16), {10, 100}, 0, 3, 3}));

TEST_F(SpriteTest, AFullQueueKeepsWhatFitsAndLogsOnceNamingTheElement) {
    Texture* t = TextureCache::getInstance()->addImage("tiny.png");
    ASSERT_NE(t, nullptr);
    t->setRepeat(true);
    // Two rows of 125000 tiles, a million vertices, which is more than the queue accepts.
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 4e6f, 32));
    s->setTag(7);
    LogCapture log;
    RenderQueue q;  // no viewport: every tile of 100 km is asked for
    for (int frame = 0; frame < 3; ++frame) {
        q.clear();
        s->visit(q, AffineTransform::identity(), 1);
        EXPECT_EQ(q.vertices().size(), RenderQueue::kMaxVertices);
        EXPECT_GT(q.refusedItems(), 0u);
    }
    // Three frames overflow, but clearing the queue between them must not bring the message back.
    EXPECT_EQ(log.count("RenderQueue: a frame reached the cap"), 1u);
    EXPECT_TRUE(log.contains("while drawing Sprite (tag 7)")) << log.lines().front();
    q.clear();
    EXPECT_EQ(q.refusedItems(), 0u);
}

TEST_F(SpriteTest, PrefetchedAtlasesArriveByThemselvesOrWhenAskedFor) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->prefetch({"tiny.plist"});
    // Asked for before its texture is in: the lookup waits for it.
    ASSERT_NE(cache->spriteFrameByName("red.png"), nullptr);
    EXPECT_FALSE(TextureCache::getInstance()->isPrefetching());

    // Both caches are emptied, or the second prefetch would find the atlas already there and prove
    // nothing.
    cache->removeAll();
    TextureCache::getInstance()->removeAllTextures();
    cache->prefetch({"tiny.plist"});
    // Polls with hasSpriteFrame(), as spriteFrameByName() would finish the loading itself. The
    // sleeps add up to about one second at most before the test gives up.
    for (int i = 0; i < 500 && !cache->hasSpriteFrame("red.png"); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(cache->hasSpriteFrame("red.png")) << "registered at the start of a frame";
    // Adding an atlas that is already registered also reports success.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("tiny.plist"));
}
