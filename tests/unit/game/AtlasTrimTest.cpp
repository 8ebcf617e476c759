// The shipped atlases store frames trimmed to their visible pixels. Every frame
// must still draw exactly where its untrimmed picture did, from the pixels it
// was packed at; otherwise buttons, panels and bodies would shift on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistGeometry.h"
#include "engine/resources/PlistReader.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessGameFixture.h"

using namespace engine;

namespace {

struct AtlasCase {
    const char* plist;
    bool trimmed;  // some of its frames are
};

void PrintTo(const AtlasCase& c, std::ostream* os) {
    *os << c.plist;
}

// Each case loads the atlas it reads, so none beforehand.
class AtlasTrimTest : public HeadlessGameFixture, public ::testing::WithParamInterface<AtlasCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useBackend();
        useGameAssets();
    }
};

}  // namespace

TEST_P(AtlasTrimTest, FramesDrawWhereTheirUntrimmedPicturesDid) {
    const AtlasCase c = GetParam();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.plist));
    const Value atlas = readPlistFile(FileUtils::getInstance().fullPathForFilename(c.plist));
    const Size texture = sizeFromString(atlas["metadata"]["size"].asString());
    ASSERT_GT(texture.width, 0);
    const float scale = 2.0f;  // pixels per point
    int trimmed = 0;
    for (const auto& [name, f] : atlas["frames"].asDict()) {
        SCOPED_TRACE(name);
        const Rect packed = rectFromString(f["frame"].asString());
        const Rect source = rectFromString(f["sourceColorRect"].asString());
        const Size whole = sizeFromString(f["sourceSize"].asString());
        ASSERT_EQ(packed.size, source.size);
        trimmed += packed.size != whole;

        Sprite* s = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(s, nullptr);
        s->setAnchorPoint({0, 0});
        RenderQueue q;
        s->visit(q, AffineTransform::identity(), 1);
        ASSERT_EQ(q.vertices().size(), 4u);
        EXPECT_EQ(s->getContentSize(), Size(whole.width / scale, whole.height / scale));
        // Node space is y up; the source rect counts from the picture's top.
        const Vec2 bottomLeft = q.vertices()[0].position;
        const Vec2 topRight = q.vertices()[2].position;
        EXPECT_FLOAT_EQ(bottomLeft.x, source.minX() / scale);
        EXPECT_FLOAT_EQ(bottomLeft.y, (whole.height - source.maxY()) / scale);
        EXPECT_FLOAT_EQ(topRight.x, source.maxX() / scale);
        EXPECT_FLOAT_EQ(topRight.y, (whole.height - source.minY()) / scale);
        EXPECT_FLOAT_EQ(q.vertices()[0].u, packed.minX() / texture.width);
        EXPECT_FLOAT_EQ(q.vertices()[0].v, packed.maxY() / texture.height);
        EXPECT_FLOAT_EQ(q.vertices()[2].u, packed.maxX() / texture.width);
        EXPECT_FLOAT_EQ(q.vertices()[2].v, packed.minY() / texture.height);
    }
    if (c.trimmed) {
        EXPECT_GT(trimmed, 0);
    } else {
        EXPECT_EQ(trimmed, 0);
    }
}

// The ground tile repeats, so it is never trimmed.
INSTANTIATE_TEST_SUITE_P(ShippedAtlases, AtlasTrimTest,
                         ::testing::Values(AtlasCase{"Buttons.plist", true},
                                           AtlasCase{"Scene-1.plist", true},
                                           AtlasCase{"Scene.plist", true},
                                           AtlasCase{"platforms.plist", false}));
