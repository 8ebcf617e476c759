// What the headless raster shows is what the texture holds, also for a small
// part of a large texture stretched over the whole window (the title screen's
// case, where the software renderer's triangles used to sample the wrong texels).

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Every texel names its own position: red and green the low bits of x and y,
// blue their high bits.
PixelBuffer coordinateTexture(int w, int h) {
    PixelBuffer px{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x & 0xff);
            p[1] = static_cast<std::uint8_t>(y & 0xff);
            p[2] = static_cast<std::uint8_t>((x >> 8) << 4 | (y >> 8));
            p[3] = 255;
        }
    }
    return px;
}

}  // namespace

using RasterTest = EngineTest;

TEST_F(RasterTest, AStretchedPartOfALargeTextureShowsItsOwnTexels) {
    HeadlessBackend backend;
    backend.init(BackendConfig{});
    director()->setBackend(&backend);
    const int kW = 1800, kH = 1500;
    RefPtr<Texture> texture = Texture::create(backend.createTexture(coordinateTexture(kW, kH), ""),
                                              kW, kH, "coordinates");
    // 480 x 320 texels from (1200, 1000), in points at scale 2, over the whole window.
    Sprite* sprite = Sprite::createWithTexture(texture.get(), Rect(600, 500, 240, 160));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(2);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    director()->runWithScene(scene);
    frames(1);
    backend.requestRaster();
    frames(1);
    const PixelBuffer& shot = backend.lastFrame();
    ASSERT_EQ(shot.width, 960);
    for (int sy = 10; sy < 640; sy += 90) {
        for (int sx = 10; sx < 960; sx += 90) {
            const std::uint8_t* p =
                &shot.rgba[(static_cast<std::size_t>(sy) * shot.width + sx) * 4];
            const int x = (p[2] >> 4) << 8 | p[0];
            const int y = (p[2] & 0xf) << 8 | p[1];
            EXPECT_NEAR(x, 1200 + sx / 2, 1) << "at " << sx << "," << sy;
            EXPECT_NEAR(y, 1000 + sy / 2, 1) << "at " << sx << "," << sy;
        }
    }
    director()->reset();
    texture.reset();
    backend.shutdown();
}
