/*
 * Checks how a finished render queue judges visibility: whether opaque quads fill the area without
 * a gap, and from which index drawing has to start because everything earlier is hidden. Each case
 * is a list of rectangles in drawing order, turned into a queue and finished against one fixed
 * area. A separate test checks that the blend mode of plain coloured quads follows their alpha.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {

constexpr Rect kArea{0, 0, 480, 320};

struct Item {
    TextureHandle texture;
    BlendMode blend;
    Rect rect;
    std::uint8_t alpha = 255;
};

// Adds the items as quads in list order, which is also back to front. The area is handed over in
// finish() after the last quad, since what is hidden depends on the quads that come later.
RenderQueue queueOf(const std::vector<Item>& items) {
    RenderQueue q;
    for (const Item& it : items) {
        const Color4B c{255, 255, 255, it.alpha};
        const Rect& r = it.rect;
        const Vertex v[4] = {{{r.minX(), r.minY()}, c, 0, 1},
                             {{r.maxX(), r.minY()}, c, 1, 1},
                             {{r.maxX(), r.maxY()}, c, 1, 0},
                             {{r.minX(), r.maxY()}, c, 0, 0}};
        q.addQuad(it.texture, it.blend, v);
    }
    q.finish(kArea);
    return q;
}

}  // namespace

TEST(RenderQueueTest, WhatLaterOpaqueQuadsCoverIsNeitherClearedNorDrawn) {
    constexpr auto A = BlendMode::Alpha;
    constexpr auto O = BlendMode::Opaque;
    // The tiles meet at x = 220 and together span -100 to 540, so they fill the 480 x 320 area
    // only as a pair. Neither does alone.
    const Rect tileA{-100, 0, 320, 320}, tileB{220, 0, 320, 320};
    struct Case {
        const char* name;
        std::vector<Item> items;
        bool covers;
        // Counts indices, six to a quad. The cover that follows three quads starts at 3 * 6 = 18,
        // and the one that follows a single quad at 6.
        std::uint32_t firstVisible;
        // Only visible batches count. Neighbouring quads with the same texture and blend mode
        // share one, so two tiles make one call.
        int drawCalls;
    };
    const std::vector<Case> cases = {
        {"two opaque tiles under blended art",
         {{1, O, tileA}, {1, O, tileB}, {2, A, {0, 0, 50, 50}}},
         true,
         0,
         2},
        {"a gap between the tiles",
         {{1, O, {-100, 0, 320, 320}}, {1, O, {230, 0, 320, 320}}},
         false,
         0,
         1},
        {"tiles short of the top",
         {{1, O, {-100, 0, 320, 300}}, {1, O, {220, 0, 320, 300}}},
         false,
         0,
         1},
        {"blended tiles", {{1, A, tileA}, {1, A, tileB}}, false, 0, 1},
        {"an opaque cover hides what came before",
         {{1, O, tileA},
          {1, O, tileB},
          {2, A, {0, 0, 50, 50}},
          {0, O, {0, 0, 480, 320}},
          {3, A, {100, 100, 50, 50}}},
         true,
         18,
         2},
        {"a translucent cover hides nothing",
         {{2, A, {0, 0, 50, 50}}, {0, A, {0, 0, 480, 320}, 128}},
         false,
         0,
         2},
        {"a cover past the area's edges",
         {{2, A, {0, 0, 50, 50}}, {0, O, {-10, -10, 500, 340}}},
         true,
         6,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderQueue q = queueOf(c.items);
        EXPECT_EQ(q.coversArea(), c.covers);
        EXPECT_EQ(q.firstVisibleIndex(), c.firstVisible);
        EXPECT_EQ(q.drawCalls(), c.drawCalls);
    }
}

TEST(RenderQueueTest, AnOpaqueColourIsDrawnWithoutBlending) {
    RenderQueue q;
    const Vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    q.addColorQuad(corners, {1, 2, 3, 255});
    // One step below full alpha is already translucent and has to blend, so the two quads cannot
    // share a batch although texture and corners agree.
    q.addColorQuad(corners, {1, 2, 3, 254});
    ASSERT_EQ(q.batches().size(), 2u);
    EXPECT_EQ(q.batches()[0].blend, BlendMode::Opaque);
    EXPECT_EQ(q.batches()[1].blend, BlendMode::Alpha);
}
