/*
 * Checks the colours that LayerGradient gives its corner vertices, and the geometry it shares with
 * LayerColor. Each test visits a layer straight into a fresh RenderQueue through drawn, with no
 * scene running, and most then look vertices up by position with colorAt, so those checks do not
 * depend on vertex order. The y axis points up: the top left corner of a layer is at {0, height}.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class LayerGradientTest : public EngineTest {
  protected:
    // Starting from the identity transform leaves the node's own position as the only offset in
    // the vertices.
    static RenderQueue drawn(Node* node, float parentOpacity = 1) {
        RenderQueue q;
        node->visit(q, AffineTransform::identity(), parentOpacity);
        return q;
    }
    /// Colour of the drawn vertex at a corner of the layer.
    static Color4B colorAt(const RenderQueue& q, Vec2 corner) {
        for (const Vertex& v : q.vertices()) {
            // Exact float comparison; it works because the tests keep the corners at whole
            // numbers.
            if (v.position == corner)
                return v.color;
        }
        // FAIL() returns from a void function only, so the miss is recorded here and the caller
        // goes on with a default colour.
        ADD_FAILURE() << "no vertex at " << corner.x << ", " << corner.y;
        return {};
    }
};

constexpr Color4B kBlue{47, 119, 255, 255};
constexpr Color4B kPale{153, 200, 255, 255};

struct CornerCase {
    const char* what;
    Vec2 direction;  // zero: the default
    Color4B bottomLeft, bottomRight, topRight, topLeft;
};

TEST_F(LayerGradientTest, CornerColoursFollowTheDirection) {
    // Green is (119 + 200) / 2 = 159.5, which becomes 160; red is exactly (47 + 153) / 2 = 100.
    constexpr Color4B kMid{100, 160, 255, 255};  // halfway, rounded
    // The direction runs from the first colour to the second. Its length has no effect: {0, 3}
    // still gives pure end colours. For {1, 1} the two corners off the diagonal lie halfway.
    const CornerCase cases[] = {
        {"default: start at the top", {0, 0}, kPale, kPale, kBlue, kBlue},
        {"downwards, the same", {0, -1}, kPale, kPale, kBlue, kBlue},
        {"upwards", {0, 3}, kBlue, kBlue, kPale, kPale},
        {"to the right", {1, 0}, kBlue, kPale, kPale, kBlue},
        {"diagonal on a square", {1, 1}, kBlue, kMid, kPale, kMid},
    };
    for (const CornerCase& c : cases) {
        LayerGradient* layer = LayerGradient::create(kBlue, kPale, 200, 200);
        if (c.direction != Vec2())
            layer->setVector(c.direction);
        const RenderQueue q = drawn(layer);
        // Fatal, since the next line indexes the first batch and the lookups need the corners to
        // exist.
        ASSERT_EQ(q.vertices().size(), 4u) << c.what;
        EXPECT_EQ(q.batches()[0].texture, 0u) << c.what;
        EXPECT_EQ(colorAt(q, {0, 0}), c.bottomLeft) << c.what;
        EXPECT_EQ(colorAt(q, {200, 0}), c.bottomRight) << c.what;
        EXPECT_EQ(colorAt(q, {200, 200}), c.topRight) << c.what;
        EXPECT_EQ(colorAt(q, {0, 200}), c.topLeft) << c.what;
    }
}

TEST_F(LayerGradientTest, AnySizeDefaultIsTheScreenAndPositionMoves) {
    LayerGradient* screen = LayerGradient::create(kBlue, kPale);
    EXPECT_EQ(screen->getContentSize(), Size(480, 320));

    // The vehicle screen's layer: twice the screen high, so the screen shows its
    // lower half, whose top is the blend's middle.
    LayerGradient* tall = LayerGradient::create(kBlue, kPale, 1920, 640);
    // Shifts the left and right edges from 0 and 1920 to -10 and 1910.
    tall->setPosition(-10, 0);
    const RenderQueue q = drawn(tall);
    EXPECT_EQ(colorAt(q, {-10, 640}), kBlue);
    EXPECT_EQ(colorAt(q, {1910, 0}), kPale);
}

TEST_F(LayerGradientTest, AlphaBlendsAndOpacityScales) {
    LayerGradient* layer = LayerGradient::create({0, 0, 0, 200}, {255, 255, 255, 0}, 10, 10);
    layer->setOpacity(128);
    const RenderQueue q = drawn(layer);
    // Alpha is 200 * 128 / 255 = 100.4, so 100. Opacity leaves the colour channels alone, as the
    // fully transparent white corner below shows.
    EXPECT_EQ(colorAt(q, {0, 10}), (Color4B{0, 0, 0, 100}));
    EXPECT_EQ(colorAt(q, {0, 0}), (Color4B{255, 255, 255, 0}));
}

TEST_F(LayerGradientTest, EqualColoursDrawLikeOneColourLayer) {
    const Color4B c{81, 243, 154, 200};
    LayerGradient* gradient = LayerGradient::create(c, c, 120, 80);
    LayerColor* plain = LayerColor::create(c, 120, 80);
    const RenderQueue g = drawn(gradient, 0.5f), p = drawn(plain, 0.5f);
    // Vertices are compared index by index, so both layers must also emit them in the same order;
    // unequal sizes would run past the end of one list.
    ASSERT_EQ(g.vertices().size(), p.vertices().size());
    for (std::size_t i = 0; i < g.vertices().size(); ++i) {
        EXPECT_EQ(g.vertices()[i].position, p.vertices()[i].position);
        EXPECT_EQ(g.vertices()[i].color, p.vertices()[i].color);
    }
    EXPECT_EQ(g.indices(), p.indices());
}

}  // namespace
}  // namespace engine
