// Radial gauges: the drawn triangles must cover exactly the swept part of the
// picture, and every vertex must sample the texture where the sprite itself
// would at that point.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Slack in points for positions that lie on a dividing line or an edge. A vertex meant to be at x
// = 0 may come out a rounding below it and must still count as inside.
constexpr float kEps = 1e-3f;

class ProgressTimerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 256 x 256 pixel atlas; no backend, so the handle is made up.
        atlas = Texture::create(7, 256, 256, "atlas");
    }

    /// A 40 x 40 point picture packed at pixel (100, 60) of the atlas.
    Sprite* atlasSprite() {
        // The 80 x 80 pixels make 40 x 40 points, two pixels to a point. The areas below rest on
        // this: 40 * 40 = 1600 square points for the whole picture.
        return Sprite::createWithSpriteFrame(
            SpriteFrame::create(atlas, {100, 60, 80, 80}, false, {0, 0}, {80, 80}));
    }

    // Visits the node with an identity transform and full opacity, so the vertices come out in the
    // space the node is positioned in. The queue is returned unfinished, exactly as the node
    // filled it.
    static RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, AffineTransform::identity(), 1.0f);
        return q;
    }

    // Adds up triangle areas without regard to winding. Triangles that overlap are counted twice,
    // so an overlap shows as too much area, just as a hole shows as too little. Together with a
    // check on where the vertices lie, this pins down the covered shape.
    static float area(const RenderQueue& q) {
        float sum = 0;
        const auto& v = q.vertices();
        const auto& i = q.indices();
        // Written as k + 2 < size because size() - 3 would wrap around to a huge unsigned number
        // on an empty queue, which the 0 % case produces.
        for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
            const Vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
            sum += std::fabs((b - a).cross(c - a)) / 2;
        }
        return sum;
    }

    RefPtr<Texture> atlas;
};

// One gauge setting with the two things that must hold for it: how much is covered, and on which
// side of the midpoint every vertex lies. Neither is enough alone, since the wrong quarter has the
// right area.
struct SweepCase {
    const char* what;
    float percentage;
    Vec2 midpoint;
    bool reverse;
    float areaShare;                   // of the whole picture
    std::function<bool(Vec2)> inside;  // for every vertex, relative to the midpoint
};

TEST_F(ProgressTimerTest, RadialCoversTheSweptSector) {
    auto any = [](Vec2) { return true; };
    auto topRight = [](Vec2 p) { return p.x >= -kEps && p.y >= -kEps; };
    auto topLeft = [](Vec2 p) { return p.x <= kEps && p.y >= -kEps; };
    auto rightHalf = [](Vec2 p) { return p.x >= -kEps; };
    auto notTopLeft = [](Vec2 p) { return !(p.x < -kEps && p.y > kEps); };
    // Between straight up and the diagonal to the top-right corner, where y is at least x. The
    // sweep starts at twelve o'clock and runs clockwise unless reversed.
    auto firstEighth = [](Vec2 p) { return p.x >= -kEps && p.y >= p.x - kEps; };
    // The percentage measures the angle and not the area, so the two differ once the midpoint
    // leaves the centre. From (0.5, 0) a quarter turn spans everything right of x = 20, which is
    // 20 * 40 = 800 of 1600. From the corner (0, 0) the same quarter turn already takes in the
    // whole picture.
    const SweepCase cases[] = {
        {"0 % draws nothing", 0, {0.5f, 0.5f}, false, 0, any},
        {"12.5 % on a square reaches the corner", 12.5f, {0.5f, 0.5f}, false, 0.125f, firstEighth},
        {"25 % is the top-right quarter", 25, {0.5f, 0.5f}, false, 0.25f, topRight},
        {"50 % is the right half", 50, {0.5f, 0.5f}, false, 0.5f, rightHalf},
        {"75 % leaves the top-left quarter", 75, {0.5f, 0.5f}, false, 0.75f, notTopLeft},
        {"100 % is the whole picture", 100, {0.5f, 0.5f}, false, 1, any},
        {"reversed 25 % is the top-left quarter", 25, {0.5f, 0.5f}, true, 0.25f, topLeft},
        {"from the bottom edge 25 % is the right half", 25, {0.5f, 0}, false, 0.5f, rightHalf},
        {"from a corner 25 % is everything", 25, {0, 0}, false, 1, topRight},
    };
    for (const SweepCase& c : cases) {
        ProgressTimer* timer = ProgressTimer::create(atlasSprite());
        timer->setType(ProgressTimerType::Radial);
        // Puts the picture's bottom-left corner on the origin, so that midpoint * 40 below is the
        // midpoint's drawn position. With the default centre anchor every vertex would be off by
        // 20 points.
        timer->setAnchorPoint({0, 0});
        timer->setMidpoint(c.midpoint);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        const RenderQueue q = drawn(timer);
        // For 12.5 % the expected area is 0.125 * 1600 = 200: the triangle (20, 20), (20, 40),
        // (40, 40).
        EXPECT_NEAR(area(q), c.areaShare * 1600, 0.05f) << c.what;
        const Vec2 mid{c.midpoint.x * 40, c.midpoint.y * 40};
        for (const Vertex& v : q.vertices()) {
            EXPECT_TRUE(c.inside(v.position - mid))
                << c.what << ": vertex " << v.position.x << ", " << v.position.y;
            EXPECT_TRUE(Rect(0, 0, 40, 40).containsPoint(v.position)) << c.what;
        }
        // However many triangles the sweep needs, they share one batch. At 0 % the queue must stay
        // empty instead of receiving triangles without area.
        if (c.percentage > 0)
            EXPECT_EQ(q.drawCalls(), 1) << c.what;
        else
            EXPECT_TRUE(q.vertices().empty()) << c.what;
    }
}

struct FrameCase {
    const char* what;
    Rect rectInPixels;
    bool rotated;
    // Distance from the centre of the untrimmed picture to the centre of the trimmed one. In the
    // top-right case 40 x 40 pixels are moved by (20, 20) within 80 x 80: the centre is at 60, so
    // they span 40 to 80 on both axes.
    Vec2 offsetInPixels;
    Size originalInPixels;
    bool flipX;
};

// Whatever the frame, the gauge must sample the texture exactly where the
// sprite does: uv is the same affine function of the position for both.
TEST_F(ProgressTimerTest, SamplesTheFrameLikeTheSpriteDoes) {
    // The rotated case gives a 40 x 80 rectangle for an 80 x 40 picture, because the rectangle is
    // measured as the picture lies in the atlas.
    const FrameCase cases[] = {
        {"atlas sub-rectangle", {100, 60, 80, 80}, false, {0, 0}, {80, 80}, false},
        {"wider than high", {10, 20, 120, 60}, false, {0, 0}, {120, 60}, false},
        {"trimmed to its top right", {100, 60, 40, 40}, false, {20, 20}, {80, 80}, false},
        {"trimmed off centre", {30, 40, 50, 30}, false, {-6, 10}, {90, 70}, false},
        {"rotated in the atlas", {100, 60, 40, 80}, true, {0, 0}, {80, 40}, false},
        {"flipped", {100, 60, 80, 40}, false, {0, 0}, {80, 40}, true},
    };
    for (const FrameCase& c : cases) {
        for (float pct : {25.0f, 60.0f, 100.0f}) {
            SpriteFrame* frame = SpriteFrame::create(atlas, c.rectInPixels, c.rotated,
                                                     c.offsetInPixels, c.originalInPixels);
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            sprite->setFlipX(c.flipX);
            ProgressTimer* timer = ProgressTimer::create(sprite);
            timer->setPercentage(pct);
            EXPECT_EQ(timer->getContentSize(), sprite->getContentSize()) << c.what;
            // Both anchored at their centre on the origin.
            const RenderQueue s = drawn(sprite), t = drawn(timer);
            // Stops the test here because the corners are read by index next: 0 is bottom left, 1
            // bottom right and 3 top left.
            ASSERT_EQ(s.vertices().size(), 4u);
            const Vertex& bl = s.vertices()[0];
            const Vertex& br = s.vertices()[1];
            const Vertex& tl = s.vertices()[3];
            const Rect quad(bl.position,
                            Size(br.position.x - bl.position.x, tl.position.y - bl.position.y));
            for (const Vertex& v : t.vertices()) {
                // The quad is widened by kEps on every side, hence twice kEps in each dimension,
                // so that vertices on the border pass despite rounding.
                ASSERT_TRUE(Rect(quad.origin - Vec2(kEps, kEps),
                                 Size(quad.size.width + 2 * kEps, quad.size.height + 2 * kEps))
                                .containsPoint(v.position))
                    << c.what << " at " << pct << " %: vertex outside the picture";
                // Position within the sprite's quad as a share of its width and height, from 0 at
                // the bottom left to 1 at the far edges.
                const float sx = (v.position.x - bl.position.x) / quad.size.width;
                const float sy = (v.position.y - bl.position.y) / quad.size.height;
                // Both shares enter because u may change along the height as well as along the
                // width, as it does for the rotated frame. For an upright frame tl.u equals bl.u
                // and the second term vanishes.
                EXPECT_NEAR(v.u, bl.u + sx * (br.u - bl.u) + sy * (tl.u - bl.u), 1e-5f)
                    << c.what << " at " << pct;
                EXPECT_NEAR(v.v, bl.v + sx * (br.v - bl.v) + sy * (tl.v - bl.v), 1e-5f)
                    << c.what << " at " << pct;
            }
            // A full gauge covers the trimmed quad, not the untrimmed content size: 20 x 20 = 400
            // square points in the top-right case.
            if (pct == 100) {
                EXPECT_NEAR(area(t), quad.size.width * quad.size.height, 0.05f) << c.what;
            }
        }
    }
}

TEST_F(ProgressTimerTest, TrimmedPictureIsSweptAroundTheUntrimmedMidpoint) {
    // 40 x 40 points of which only the top-right quarter holds pixels.
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(atlas, {100, 60, 40, 40}, false, {20, 20}, {80, 80}));
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setAnchorPoint({0, 0});
    // The sweep turns around (20, 20), the corner of the visible quarter. Half of that quarter is
    // passed at 12.5 %, which gives 200, and all of it at 25 %, which gives 400. The rest of the
    // turn crosses only trimmed space and adds nothing.
    const struct {
        float percentage, area;
    } cases[] = {{12.5f, 200}, {25, 400}, {50, 400}, {90, 400}};
    for (const auto& c : cases) {
        timer->setPercentage(c.percentage);
        EXPECT_NEAR(area(drawn(timer)), c.area, 0.05f) << c.percentage;
    }
}

TEST_F(ProgressTimerTest, SettingsAreClampedAndKept) {
    ProgressTimer* timer = ProgressTimer::create(atlasSprite());
    EXPECT_EQ(timer->getType(), ProgressTimerType::Radial);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // NaN needs its own case: it compares false with both limits, so a plain range check would let
    // it through to the geometry.
    const struct {
        float in, out;
    } percentages[] = {{42, 42}, {-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& p : percentages) {
        timer->setPercentage(p.in);
        EXPECT_EQ(timer->getPercentage(), p.out) << p.in;
    }
    // The bar's rate is kept although the timer is still radial, so the settings may be made
    // before the type is chosen.
    timer->setBarChangeRate({0, 1});
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(0, 1));
    timer->setMidpoint({-1, 2});
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongItsRate) {
    ProgressTimer* timer = ProgressTimer::create(atlasSprite());
    timer->setAnchorPoint({0, 0});
    timer->setType(ProgressTimerType::Bar);
    timer->setMidpoint({0, 0.5f});
    // With a rate of 1 in x and 0 in y the bar grows in width only and has its full height from
    // the start. At 30 % it is 0.3 * 40 = 12 points wide, and the midpoint at x = 0 holds its left
    // edge in place.
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(30);
    const RenderQueue q = drawn(timer);
    EXPECT_NEAR(area(q), 0.3f * 1600, 0.05f);
    for (const Vertex& v : q.vertices())
        EXPECT_LE(v.position.x, 12 + kEps);
}

TEST_F(ProgressTimerTest, SpriteColourAndOpacityTint) {
    Sprite* sprite = atlasSprite();
    sprite->setColor({200, 100, 50});
    sprite->setOpacity(128);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setPercentage(50);
    const RenderQueue q = drawn(timer);
    // An empty queue would pass the colour loop unnoticed and leave no batch to look at below.
    ASSERT_FALSE(q.vertices().empty());
    for (const Vertex& v : q.vertices())
        EXPECT_EQ(v.color, (Color4B{200, 100, 50, 128}));
    // The handle given to the atlas in SetUp: the gauge draws with the texture of its sprite's
    // frame.
    EXPECT_EQ(q.batches()[0].texture, 7u);
}

}  // namespace
}  // namespace engine
