// The GLES renderer against the headless backend's software renderer on small
// queues that each exercise one rule: blending, texture orientation, plain
// colour, clipping to the design area.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EglContext.h"
#include "FrameCompare.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Builds small draw queues by hand, renders each one with GLES and in software, and compares the
// two pictures. quadrants() supplies the test picture and quad() places it in design points; each
// entry of the case table fills a fresh queue, which one loop then draws both ways. Two further
// tests need no reference picture: one follows handle and upload counts across a lost context, the
// other checks the answers given with no context. Where a context exists, contextCreated() comes
// after it is made and before the first texture.
constexpr int kWidth = 96, kHeight = 48;
// The design area is 32 x 24 points: scale 2 and bars left and right.
constexpr Size kDesign{32, 24};

// Four quadrants of different colour and alpha, top left red: a flipped or
// mirrored texture shows at once. 32 texels are 16 points, one texel a pixel,
// as the game's art is drawn: the two renderers then sample alike.
PixelBuffer quadrants() {
    constexpr int kSide = 32;
    PixelBuffer px{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &px.rgba[static_cast<std::size_t>(y * kSide + x) * 4];
            // The row half adds 0 or 2, the column half 0 or 1: x = 20, y = 5 gives q = 1, the
            // half-transparent green at top right. Two of the four alphas are below 255, so
            // blending shows as well as placement.
            const int q = (y < kSide / 2 ? 0 : 2) + (x < kSide / 2 ? 0 : 1);
            const std::uint8_t colours[4][4] = {
                {255, 0, 0, 255}, {0, 255, 0, 160}, {0, 0, 255, 255}, {250, 250, 250, 60}};
            std::copy(colours[q], colours[q] + 4, p);
        }
    }
    return px;
}

// Corners run from lower left round to upper left. Design y grows upward while v counts down from
// the picture's first row, so v is 1 at from.y and 0 at to.y. Mirroring swaps only u; the corners
// stay where they are.
void quad(RenderQueue& queue, TextureHandle texture, BlendMode blend, Vec2 from, Vec2 to,
          Color4B colour, bool mirrored = false) {
    const float u0 = mirrored ? 1.0f : 0.0f, u1 = mirrored ? 0.0f : 1.0f;
    const Vertex v[4] = {{{from.x, from.y}, colour, u0, 1},
                         {{to.x, from.y}, colour, u1, 1},
                         {{to.x, to.y}, colour, u1, 0},
                         {{from.x, to.y}, colour, u0, 0}};
    queue.addQuad(texture, blend, v);
}

struct Case {
    const char* name;
    // Receives the texture handle as an argument; cases about plain colour or an unknown handle
    // ignore it.
    std::function<void(RenderQueue&, TextureHandle)> build;
};

TEST(GlesRenderer, DrawsEachRuleOfTheQueueAsTheHeadlessBackendDoes) {
    EglContext egl;
    if (!egl.create(kWidth, kHeight))
        GTEST_SKIP() << "no off-screen GLES 2 context: " << egl.error();
    // Declared after egl, so it is destroyed first, while the context still exists.
    GlesRenderer gles;
    ASSERT_TRUE(gles.contextCreated());
    HeadlessBackend headless;
    BackendConfig config;
    config.windowWidth = kWidth;
    config.windowHeight = kHeight;
    config.designSize = kDesign;
    headless.init(config);
    const TextureHandle glesTexture = gles.createTexture(quadrants());
    const TextureHandle headlessTexture = headless.createTexture(quadrants(), "");
    ASSERT_EQ(glesTexture, headlessTexture);  // both count from 1: one queue serves both

    const Color4B white{255, 255, 255, 255};
    const Case cases[] = {
        {"clear colour and bars",
         [](RenderQueue& q, TextureHandle) {
             q.setClearColor({30, 60, 90, 255});
         }},
        {"texture upright",
         [&](RenderQueue& q, TextureHandle t) {
             // 16 points at scale 2 cover 32 pixels, one per texel; the left edge falls on pixel
             // 16 + 4 * 2 = 24, past the left bar.
             quad(q, t, BlendMode::Alpha, {4, 4}, {20, 20}, white);
         }},
        {"texture mirrored",
         [&](RenderQueue& q, TextureHandle t) {
             quad(q, t, BlendMode::Alpha, {4, 4}, {20, 20}, white, true);
         }},
        {"texture tinted and faded",
         [&](RenderQueue& q, TextureHandle t) {
             q.setClearColor({200, 200, 0, 255});
             quad(q, t, BlendMode::Alpha, {12, 4}, {28, 20}, {255, 128, 64, 128});
         }},
        {"plain colour blended",
         [](RenderQueue& q, TextureHandle) {
             q.setClearColor({0, 0, 200, 255});
             q.addColorQuad({{2, 2}, {30, 2}, {30, 22}, {2, 22}}, {255, 0, 0, 100});
         }},
        {"additive over colour",
         [&](RenderQueue& q, TextureHandle t) {
             q.addColorQuad({{0, 0}, {32, 0}, {32, 24}, {0, 24}}, {60, 40, 20, 255});
             quad(q, t, BlendMode::Additive, {8, 4}, {24, 20}, {255, 255, 255, 128});
         }},
        {"triangles that are no quad",
         [&](RenderQueue& q, TextureHandle t) {
             // The lower left half of the upright quad, with the same texture coordinates at its
             // three corners.
             const Vertex v[3] = {
                 {{4, 4}, white, 0, 1}, {{20, 4}, white, 1, 1}, {{4, 20}, white, 0, 0}};
             const int indices[3] = {0, 1, 2};
             q.addTriangles(t, BlendMode::Alpha, v, 3, indices, 3);
         }},
        {"clipped to the design area",
         [&](RenderQueue& q, TextureHandle t) {
             // Reaches 10 points, or 20 pixels, past each side: more than the 16-pixel bars, so
             // without clipping they would be painted over.
             quad(q, t, BlendMode::Alpha, {-10, -6}, {42, 30}, white);
         }},
        {"unknown texture as plain colour",
         [&](RenderQueue& q, TextureHandle) {
             // Each renderer has created a single texture, so 77 names none.
             quad(q, 77, BlendMode::Alpha, {4, 4}, {20, 20}, {0, 255, 0, 255});
         }},
    };
    // GLES is handed its viewport with every draw, the headless backend its sizes once through the
    // config; both must come from the same constants or the pictures would not line up.
    const ShowAllViewport viewport = showAllViewport(kDesign, {kWidth, kHeight});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderQueue queue;
        c.build(queue, glesTexture);
        gles.draw(queue, viewport, kWidth, kHeight);
        PixelBuffer drawn;
        ASSERT_TRUE(gles.readPixels(kWidth, kHeight, drawn));
        // Requested before the render whose picture lastFrame() returns below.
        headless.requestRaster();
        headless.render(queue);
        const PictureDifference d = compare(drawn, headless.lastFrame());
        EXPECT_LE(d.maxChannel, 4) << d.describe();
    }
}

TEST(GlesRenderer, ANewContextForgetsTheOldNamesAndUploadsWhatComesAfter) {
    EglContext egl;
    if (!egl.create(kWidth, kHeight))
        GTEST_SKIP() << "no off-screen GLES 2 context: " << egl.error();
    GlesRenderer gles;
    ASSERT_TRUE(gles.contextCreated());
    const TextureHandle old = gles.createTexture(quadrants());
    EXPECT_EQ(gles.uploadedCount(), 1u);

    egl.destroy();
    ASSERT_TRUE(egl.create(kWidth, kHeight)) << egl.error();
    ASSERT_TRUE(gles.contextCreated());
    // The old name died with its context: nothing of it is drawn or deleted.
    EXPECT_EQ(gles.textureCount(), 1u);
    EXPECT_EQ(gles.uploadedCount(), 0u);
    const TextureHandle fresh = gles.createTexture(quadrants());
    // The new context may hand out the same GL names again, so deleting by the old name could hit
    // the fresh texture. Two handles become one here, and the single upload must remain.
    gles.destroyTexture(old);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(gles.textureCount(), 1u);
    EXPECT_EQ(gles.uploadedCount(), 1u);
}

TEST(GlesRenderer, WithoutAContextNothingIsDrawnAndTexturesStillGetHandles) {
    GlesRenderer gles;
    EXPECT_FALSE(gles.contextCreated());
    EXPECT_NE(gles.createTexture(quadrants()), 0u);
    // 2 x 2 pixels of four channels need 16 bytes; three are given, so the handle is 0.
    EXPECT_EQ(gles.createTexture({2, 2, {1, 2, 3}}), 0u);  // inconsistent size
    RenderQueue queue;
    quad(queue, 1, BlendMode::Alpha, {0, 0}, {10, 10}, {255, 255, 255, 255});
    gles.draw(queue, showAllViewport(kDesign, {kWidth, kHeight}), kWidth, kHeight);
    PixelBuffer out;
    EXPECT_FALSE(gles.readPixels(kWidth, kHeight, out));
}

}  // namespace
