// The bilinear pass that puts a frame drawn at the art's scale on a scaled
// window: where pixels land, and that the AVX2 loops give the plain loops'
// bytes at every size and at the edges of a row.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/platform/sdl/Magnifier.h"

namespace engine {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;  // 4 per pixel, rows packed

    Picture(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w * h * 4)) {}
    int pitch() const { return width * 4; }
};

Picture scaled(Magnifier& m, const Picture& from, int width, int height) {
    Picture to(width, height);
    m.scale(from.bytes.data(), from.width, from.height, from.pitch(), to.bytes.data(), width,
            height, to.pitch());
    return to;
}

Picture noise(int width, int height, unsigned seed) {
    Picture p(width, height);
    std::mt19937 random(seed);
    for (std::uint8_t& b : p.bytes)
        b = static_cast<std::uint8_t>(random());
    return p;
}

TEST(Magnifier, PixelCentresMeetAndTheEdgesHold) {
    Magnifier m(false);
    Picture ramp(2, 1);
    for (int c = 0; c < 4; ++c)
        ramp.bytes[4 + c] = 255;
    const Picture wide = scaled(m, ramp, 4, 1);
    // Output centres fall on -0.25, 0.25, 0.75 and 1.25 source pixels.
    const int expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(wide.bytes[x * 4], expected[x]) << "pixel " << x;

    const Picture same = noise(37, 11, 1);
    EXPECT_EQ(scaled(m, same, 37, 11).bytes, same.bytes) << "the same size is a copy";

    Picture flat(5, 3);
    for (std::size_t i = 0; i < flat.bytes.size(); ++i)
        flat.bytes[i] = static_cast<std::uint8_t>(40 + i % 4);
    const Picture big = scaled(m, flat, 23, 17);
    for (std::size_t i = 0; i < big.bytes.size(); ++i)
        ASSERT_EQ(big.bytes[i], 40 + i % 4) << "one colour stays one colour, byte " << i;
}

TEST(Magnifier, TheVectorLoopsGiveThePlainLoopsBytes) {
    Magnifier vector;
    if (!vector.usesVectorUnits())
        GTEST_SKIP() << "no AVX2 on this processor";
    Magnifier plain(false);
    const struct {
        int fromWidth, fromHeight, toWidth, toHeight;
    } cases[] = {
        {960, 640, 1620, 1080},  // 1920 x 1080 less its bars
        {960, 640, 1440, 960},   // 1.5 times
        {960, 640, 2160, 1440},  // 2560 x 1440 less its bars
        {97, 13, 203, 29},       // rows that end part-way through eight pixels
        {7, 5, 19, 9},           // a row shorter than one load
        {64, 16, 60, 15},        // slightly reduced: some eights take nine pixels
        {960, 640, 480, 320},    // halved: none fits one load
    };
    for (const auto& c : cases) {
        const Picture from = noise(c.fromWidth, c.fromHeight, 7);
        EXPECT_EQ(scaled(vector, from, c.toWidth, c.toHeight).bytes,
                  scaled(plain, from, c.toWidth, c.toHeight).bytes)
            << c.fromWidth << " x " << c.fromHeight << " to " << c.toWidth << " x " << c.toHeight;
    }
}

}  // namespace
}  // namespace engine
