// The desktop backend in a real X window (the suite runs under xvfb-run,
// where OpenGL is llvmpipe): which renderer draws the window, and that the
// picture and the textures survive a change of renderer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ImageCodec.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "unit/engine/TempDir.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

class WindowRenderer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        picture = dir.path() + "/stripes.png";
        ASSERT_TRUE(savePng(stripes(), picture, true));
    }

    /// Opens the window as a machine with a GPU or without one would.
    bool open(bool gpu) {
        const std::string devices = dir.path() + (gpu ? "/gpu" : "/none");
        std::filesystem::create_directories(devices);
        if (gpu)
            std::ofstream(devices + "/renderD128").put('\n');
        BackendConfig config;
        config.mute = true;
        config.gpuDeviceFolder = devices;
        if (!backend.init(config))
            return false;
        texture = backend.createTexture(stripes(), picture);
        return true;
    }

    /// 64 x 64, rows alternating in four colours, half transparent at the bottom.
    static PixelBuffer stripes() {
        PixelBuffer px{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
        const std::uint8_t colours[4][3] = {
            {250, 20, 20}, {20, 250, 20}, {20, 20, 250}, {250, 250, 250}};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &px.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
                const std::uint8_t* c = colours[(y / 4) % 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = y < 48 ? 255 : 128;
            }
        }
        return px;
    }

    /// A frame of the picture drawn upright at its own size and turned, over
    /// a coloured clear; the frame's pixels.
    PixelBuffer draw() {
        RenderQueue queue;
        queue.setClearColor({30, 60, 90, 255});
        const Color4B white{255, 255, 255, 255};
        const Vertex upright[4] = {{{100, 100}, white, 0, 1},
                                   {{132, 100}, white, 1, 1},
                                   {{132, 132}, white, 1, 0},
                                   {{100, 132}, white, 0, 0}};
        queue.addQuad(texture, BlendMode::Alpha, upright);
        const Vertex turned[4] = {{{300, 100}, white, 0, 1},
                                  {{320, 120}, white, 1, 1},
                                  {{300, 140}, white, 1, 0},
                                  {{280, 120}, white, 0, 0}};
        queue.addQuad(texture, BlendMode::Alpha, turned);
        backend.requestRaster();
        backend.render(queue);
        return backend.lastFrame();
    }

    /// The backend's one window, wherever SDL numbered it.
    static void resize(int width, int height) {
        for (Uint32 id = 1; id < 100; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                SDL_SetWindowSize(window, width, height);
                return;
            }
        }
        FAIL() << "no window";
    }

    /// Polls frames: the given number, or, with `software` given, until the
    /// backend draws that way (a resize arrives when the X server gets to it)
    /// or five seconds have passed. True when a device reset was reported.
    bool poll(int frames, std::optional<bool> software = std::nullopt) {
        bool reset = false;
        for (int i = 0; software ? i < 5000 : i < frames; ++i) {
            std::vector<InputEvent> out;
            backend.pollEvents(out);
            for (const InputEvent& e : out)
                reset = reset || e.type == Type::RenderDeviceReset;
            if (software && backend.drawsInSoftware() == *software)
                break;
            SDL_Delay(1);
        }
        return reset;
    }

    test::TempDir dir;
    std::string picture;
    SdlBackend backend;
    TextureHandle texture = 0;
};

/// How far two frames differ inside a pixel rectangle, over the colour
/// channels (256: not the same size).
struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference compare(const PixelBuffer& a, const PixelBuffer& b, SDL_Rect r) {
    if (a.width != b.width || a.height != b.height)
        return {256, 256};
    Difference d;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                const int diff = std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]});
                d.largest = std::max(d.largest, diff);
                d.mean += diff;
            }
        }
    }
    d.mean /= 3.0 * r.w * r.h;
    return d;
}

Difference compare(const PixelBuffer& a, const PixelBuffer& b) {
    return compare(a, b, {0, 0, a.width, a.height});
}

TEST_F(WindowRenderer, WithoutAGpuTheArtsOwnScaleIsDrawnInSoftwareAndAScaledWindowInOpenGl) {
    ASSERT_TRUE(open(false));
    EXPECT_TRUE(backend.drawsInSoftware()) << "960 x 640 draws the art pixel for pixel";
    const PixelBuffer software = draw();
    EXPECT_EQ(backend.uploadedTextureCount(), 1u);

    resize(1200, 800);
    EXPECT_TRUE(poll(0, false)) << "a new renderer is reported as a device reset";
    EXPECT_FALSE(backend.drawsInSoftware()) << "a scaled window is OpenGL's";
    EXPECT_EQ(backend.uploadedTextureCount(), 0u) << "the textures went with the old renderer";
    const PixelBuffer scaled = draw();
    EXPECT_EQ(backend.uploadedTextureCount(), 1u) << "read again from its file";
    EXPECT_GT(scaled.width, software.width);

    resize(960, 640);
    poll(0, true);
    EXPECT_TRUE(backend.drawsInSoftware());
    EXPECT_EQ(compare(draw(), software).largest, 0) << "the same picture as before";
}

TEST_F(WindowRenderer, AWindowTheSizeOfTheArtLooksTheSameInSoftwareAndInOpenGl) {
    ASSERT_TRUE(open(false));
    const PixelBuffer software = draw();
    backend.shutdown();
    ASSERT_TRUE(open(true));
    EXPECT_FALSE(backend.drawsInSoftware()) << "with a GPU OpenGL draws";
    EXPECT_FALSE(poll(2 * SdlBackend::kSettleFrames)) << "and keeps drawing";
    const PixelBuffer gl = draw();
    // Upright at its own size: the same pixels, blending may round apart.
    EXPECT_LE(compare(gl, software, {0, 0, 960, 340}).largest, 8);
    EXPECT_LE(compare(gl, software, {0, 340, 540, 300}).largest, 8);
    // Turned, OpenGL filters between texels where software takes the nearest:
    // the stripes' edges differ (a mean of 8 where the quad covers half the
    // box; 70 if it were missing), the picture is the same.
    EXPECT_LT(compare(gl, software, {560, 360, 80, 80}).mean, 16);
}

}  // namespace
}  // namespace engine
