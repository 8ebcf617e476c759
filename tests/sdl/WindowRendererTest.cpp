// The desktop backend in a real X window (the suite runs under an Xvfb of
// its own, tools/with-x-server, where OpenGL is llvmpipe): which renderer
// draws the window, that a scaled window drawn in software looks like
// OpenGL's, and that the window, the picture and the textures survive a change
// of the way it is drawn.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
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
            GTEST_SKIP() << "no X display (run under tools/with-x-server)";
        picture = dir.path() + "/stripes.png";
        ASSERT_TRUE(savePng(stripes(), picture, true));
    }

    /// Opens the window as a machine with a GPU or without one would.
    bool open(bool gpu, int width = 960, int height = 640) {
        const std::string devices = dir.path() + (gpu ? "/gpu" : "/none");
        std::filesystem::create_directories(devices);
        if (gpu)
            std::ofstream(devices + "/renderD128").put('\n');
        BackendConfig config;
        config.mute = true;
        config.gpuDeviceFolder = devices;
        config.windowWidth = width;
        config.windowHeight = height;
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
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 100; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id))
                return window;
        }
        return nullptr;
    }

    static void resize(int width, int height) {
        SDL_Window* w = window();
        ASSERT_NE(w, nullptr) << "no window";
        SDL_SetWindowSize(w, width, height);
    }

    /// The X server's id of the window (0: none).
    static unsigned long xWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* w = window();
        return w && SDL_GetWindowWMInfo(w, &info) && info.subsystem == SDL_SYSWM_X11
                   ? info.info.x11.window
                   : 0;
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

/// A frame of the size of the given one filled with the queue's clear colour.
PixelBuffer withClear(const PixelBuffer& like) {
    PixelBuffer px{like.width, like.height, std::vector<std::uint8_t>(like.rgba.size())};
    for (std::size_t i = 0; i + 3 < px.rgba.size(); i += 4) {
        px.rgba[i] = 30;
        px.rgba[i + 1] = 60;
        px.rgba[i + 2] = 90;
        px.rgba[i + 3] = 255;
    }
    return px;
}

/// The window pixels of a rectangle of design points (x, y its bottom left).
SDL_Rect toWindow(const PixelBuffer& frame, float x, float y, float w, float h) {
    const ShowAllViewport vp = showAllViewport(
        {480, 320}, {static_cast<float>(frame.width), static_cast<float>(frame.height)});
    const Vec2 topLeft = designToWindow(vp, {x, y + h});
    return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
            static_cast<int>(w * vp.scale), static_cast<int>(h * vp.scale)};
}

TEST_F(WindowRenderer, WithoutAGpuAScaledWindowIsMagnifiedInTheSameWindowWithoutABlankFrame) {
    ASSERT_TRUE(open(false));
    EXPECT_TRUE(backend.drawsInSoftware()) << "960 x 640 draws the art pixel for pixel";
    EXPECT_FALSE(backend.drawsMagnified());
    const PixelBuffer software = draw();
    EXPECT_EQ(backend.uploadedTextureCount(), 1u);
    const unsigned long id = xWindow();
    ASSERT_NE(id, 0u);

    // Every frame through the switch shows the picture: the clear colour
    // between the two pictures, never a black or white window.
    resize(1200, 800);
    bool reset = false;
    int frames = 0;
    for (; frames < 5000; ++frames) {
        reset = poll(1) || reset;
        if (backend.drawsMagnified())
            break;
        const PixelBuffer frame = draw();
        ASSERT_GT(frame.width, 0);
        const SDL_Rect between = toWindow(frame, 200, 100, 40, 40);
        EXPECT_LE(compare(frame, withClear(frame), between).largest, 2) << "frame " << frames;
    }
    EXPECT_TRUE(reset) << "a new renderer is reported as a device reset";
    EXPECT_GE(frames, SdlBackend::kSettleFrames - 1) << "drawn the old way while the size settles";
    EXPECT_TRUE(backend.drawsInSoftware()) << "without a GPU a scaled window is drawn in software";
    EXPECT_EQ(xWindow(), id) << "the same window";
    EXPECT_EQ(backend.uploadedTextureCount(), 0u) << "the textures went with the old renderer";
    const PixelBuffer scaled = draw();
    EXPECT_EQ(backend.uploadedTextureCount(), 1u) << "read again from its file";
    EXPECT_EQ(scaled.width, 1200);
    EXPECT_LE(compare(scaled, withClear(scaled), toWindow(scaled, 200, 100, 40, 40)).largest, 2);

    // Wider: bars appear beside the magnified picture, black on the new surface.
    resize(1500, 800);
    PixelBuffer barred = scaled;
    for (int i = 0; i < 5000 && barred.width != 1500; ++i) {
        poll(1);
        barred = draw();
    }
    ASSERT_EQ(barred.width, 1500);
    EXPECT_TRUE(backend.drawsMagnified());
    const PixelBuffer black{1500, 800, std::vector<std::uint8_t>(1500 * 800 * 4, 0)};
    EXPECT_EQ(compare(barred, black, {0, 0, 150, 800}).largest, 0);
    EXPECT_EQ(compare(barred, black, {1350, 0, 150, 800}).largest, 0);
    EXPECT_LE(compare(barred, withClear(barred), toWindow(barred, 200, 100, 40, 40)).largest, 2);

    resize(960, 640);
    poll(0, true);
    for (int i = 0; i < 5000 && backend.drawsMagnified(); ++i)
        poll(1);
    EXPECT_FALSE(backend.drawsMagnified());
    EXPECT_EQ(xWindow(), id);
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

TEST_F(WindowRenderer, ARendererNamedInSdlRenderDriverDrawsAtTheWindowsSizeAndStays) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const bool opened = open(false, 1920, 1080);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(backend.drawsInSoftware());
    EXPECT_FALSE(backend.drawsMagnified()) << "drawn as SDL's renderer draws it";
    EXPECT_FALSE(backend.hasVsync()) << "its present does not wait: the game paces it";
    EXPECT_FALSE(poll(2 * SdlBackend::kSettleFrames)) << "and it stays";
    EXPECT_EQ(draw().width, 1920);
}

TEST_F(WindowRenderer, AScaledWindowWithoutAGpuLooksLikeOpenGlsDrawnAtTheWindowsSize) {
    const struct { int width, height; } sizes[] = {{1440, 960}, {1920, 1080}, {2560, 1440}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_TRUE(open(false, size.width, size.height));
        EXPECT_TRUE(backend.drawsMagnified()) << "opened scaled, magnified from the first frame";
        const PixelBuffer magnified = draw();
        backend.shutdown();
        ASSERT_TRUE(open(true, size.width, size.height));
        ASSERT_FALSE(backend.drawsInSoftware());
        const PixelBuffer gl = draw();
        backend.shutdown();
        ASSERT_EQ(magnified.width, size.width);
        ASSERT_EQ(magnified.height, size.height);

        // The bars and the clear colour exactly; inside its edges the upright
        // picture within the rounding of two filters where it is opaque. Where
        // its transparency changes, filtering after blending differs by up to
        // an eighth of the colours' difference; its edges are softer by a
        // pixel of the art; a turned picture's stripes differ at their edges,
        // where OpenGL filters every texel it covers.
        const SDL_Rect area = toWindow(gl, 0, 0, 480, 320);
        const SDL_Rect bars[2] = {{0, 0, area.x, size.height},
                                  {area.x + area.w, 0, size.width - area.x - area.w, size.height}};
        for (const SDL_Rect& bar : bars)
            EXPECT_EQ(compare(magnified, gl, bar).largest, 0) << "bars";
        EXPECT_EQ(compare(magnified, gl, toWindow(gl, 150, 200, 300, 100)).largest, 0) << "clear";
        const Difference inside = compare(magnified, gl, toWindow(gl, 101, 109, 30, 22));
        EXPECT_LE(inside.largest, 4);
        EXPECT_LE(compare(magnified, gl, toWindow(gl, 101, 101, 30, 30)).largest, 32);
        const Difference upright = compare(magnified, gl, toWindow(gl, 96, 96, 40, 40));
        EXPECT_LT(upright.mean, 4);
        const Difference turned = compare(magnified, gl, toWindow(gl, 276, 96, 48, 48));
        EXPECT_LT(turned.mean, 16);
        std::printf(
            "%d x %d: upright, opaque inside largest %d, mean %.2f; with its edges largest %d, "
            "mean "
            "%.2f; turned largest %d, mean %.2f\n",
            size.width, size.height, inside.largest, inside.mean, upright.largest, upright.mean,
            turned.largest, turned.mean);
    }
}

}  // namespace
}  // namespace engine
