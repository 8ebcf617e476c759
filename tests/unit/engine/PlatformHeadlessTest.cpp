/*
 * Drives the headless backend directly, without a director. Input is queued and polled back, while
 * sounds, dialogs and addresses are recorded for later reading. Rendering has two levels: render()
 * counts frames and draw calls, and produces pixels only after requestRaster(). The pixel tests
 * build a RenderQueue in design points with y up, rasterise it, and probe single window pixels
 * with y down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

struct Rgb {
    int r, g, b;
};

/// A 4 x 4 picture of four quadrants: green, blue on top; yellow, magenta below.
/// (SDL's software triangles sample a 2 x 2 picture wrongly, so not smaller.)
PixelBuffer fourQuadrants() {
    PixelBuffer px{4, 4, {}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            const std::uint8_t r = bottom ? 255 : 0;
            const std::uint8_t g = right ? 0 : 255;
            const std::uint8_t b = right ? 255 : 0;
            px.rgba.insert(px.rgba.end(), {r, g, b, 255});
        }
    }
    return px;
}

// Corners run anticlockwise from the bottom left. The lower edge gets texture row 1 and the upper
// edge row 0, because pictures are stored top row first while y points up; swapping them would
// turn the picture upside down.
void addRect(RenderQueue& q, TextureHandle texture, BlendMode blend, Rect r, Color4B color) {
    const Vertex v[4] = {{{r.minX(), r.minY()}, color, 0, 1},
                         {{r.maxX(), r.minY()}, color, 1, 1},
                         {{r.maxX(), r.maxY()}, color, 1, 0},
                         {{r.minX(), r.maxY()}, color, 0, 0}};
    q.addQuad(texture, blend, v);
}

Rgb pixelAt(const PixelBuffer& px, int x, int y) {
    // The widening comes before the multiplication, so the byte offset is computed in std::size_t.
    // Four bytes a pixel, alpha being left out of the result.
    const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4];
    return {p[0], p[1], p[2]};
}

void expectColor(const PixelBuffer& px, Vec2 windowPixel, Rgb want, const char* what) {
    const Rgb got = pixelAt(px, static_cast<int>(windowPixel.x), static_cast<int>(windowPixel.y));
    // Two steps of tolerance leave room for rounding in blending and sampling.
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

class HeadlessTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running on a backend that did not start.
    void SetUp() override { ASSERT_TRUE(backend.init(BackendConfig{})); }
    HeadlessBackend backend;
};

TEST_F(HeadlessTest, FixedStepAndScriptedInputInOrder) {
    // The step passed in comes back unchanged, with no real clock involved, so runs are
    // repeatable.
    EXPECT_EQ(backend.beginFrame(1.0f / 60), 1.0f / 60);
    EXPECT_EQ(backend.beginFrame(0.25f), 0.25f);
    EXPECT_EQ(backend.frameCount(), 2u);

    backend.queueTouch(Type::TouchBegan, 3, {100, 50});
    backend.queueKey(Key::Space, true);
    backend.queuePad(PadButton::Start, false);
    InputEvent quit;
    quit.type = Type::Quit;
    backend.queueEvent(quit);

    std::vector<InputEvent> out(1);  // pollEvents appends
    backend.pollEvents(out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[1].type, Type::TouchBegan);
    EXPECT_EQ(out[1].id, 3);
    EXPECT_EQ(out[1].location, Vec2(100, 50));
    EXPECT_EQ(out[2].type, Type::KeyDown);
    EXPECT_EQ(out[2].key, Key::Space);
    EXPECT_EQ(out[3].type, Type::PadUp);
    EXPECT_EQ(out[3].button, PadButton::Start);
    EXPECT_EQ(out[4].type, Type::Quit);

    // A second poll finds nothing, as the first one emptied the queue.
    out.clear();
    backend.pollEvents(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(HeadlessTest, SoundsAreRecordedWithTheirFrame) {
    test::TempDir dir;
    // Four letters are enough content: recording needs the file to exist, not to hold playable
    // sound.
    dir.write("hd/Truck-Start.wav", "RIFF");
    dir.write("hd/pickup_star.wav", "RIFF");
    HeadlessAudio& audio = backend.recordedAudio();

    EXPECT_TRUE(audio.preload(dir.file("hd/Truck-Start.wav")));
    EXPECT_FALSE(audio.preload(dir.file("hd/missing.wav")));
    audio.play(dir.file("hd/Truck-Start.wav"), false);
    // Sounds are stamped with the count of begun frames: the first play comes before any and gets
    // 0, the later two come after two and get 2.
    backend.beginFrame(1.0f / 60);
    backend.beginFrame(1.0f / 60);
    audio.play(dir.file("hd/pickup_star.wav"), false);  // never preloaded
    audio.play(dir.file("hd/Truck-Start.wav"), true);
    audio.stopAll();
    audio.setEffectsVolume(0.5f);

    const std::vector<PlayedSound>& played = backend.playedSounds();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Truck-Start.wav");
    EXPECT_EQ(played[0].frame, 0u);
    EXPECT_EQ(played[1].name, "pickup_star.wav");
    EXPECT_EQ(played[1].frame, 2u);
    EXPECT_EQ(played[2].frame, 2u);
    // The missing file is absent, while the sound played without a preload has been added by
    // play() itself.
    EXPECT_EQ(audio.preloaded(), (std::vector<std::string>{dir.file("hd/Truck-Start.wav"),
                                                           dir.file("hd/pickup_star.wav")}));
    EXPECT_EQ(audio.stopAllCount(), 1);
    EXPECT_EQ(audio.effectsVolume(), 0.5f);
}

TEST_F(HeadlessTest, DialogsAndAddressesAreRecorded) {
    // The backend takes the title first and the message second.
    backend.showMessageBox("Error", "No network");
    EXPECT_TRUE(backend.openUrl("https://example.org/"));
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Error");
    EXPECT_EQ(backend.messageBoxes()[0].message, "No network");
    EXPECT_EQ(backend.openedUrls(), std::vector<std::string>{"https://example.org/"});
}

TEST_F(HeadlessTest, OnlyRequestedFramesAreRasterised) {
    test::TempDir dir;
    RenderQueue queue;
    addRect(queue, 0, BlendMode::Alpha, {0, 0, 10, 10}, {255, 0, 0, 255});
    backend.render(queue);
    EXPECT_EQ(backend.lastDrawCalls(), 1);
    EXPECT_EQ(backend.rasterisedFrames(), 0u);
    // Nothing has been rasterised yet, so there is no picture to save.
    EXPECT_FALSE(backend.saveScreenshot(dir.file("none.png")));

    // One request covers one render: of the three renders only the second produces pixels.
    backend.requestRaster();
    backend.render(queue);
    backend.render(queue);
    EXPECT_EQ(backend.renderedFrames(), 3u);
    EXPECT_EQ(backend.rasterisedFrames(), 1u);
}

TEST_F(HeadlessTest, ScreenshotShowsColouredAndTexturedQuads) {
    const TextureHandle texture = backend.createTexture(fourQuadrants(), "");
    ASSERT_NE(texture, 0u);
    RenderQueue queue;
    queue.setClearColor({10, 20, 30, 255});
    addRect(queue, 0, BlendMode::Alpha, {10, 10, 100, 50}, {255, 0, 0, 255});
    addRect(queue, texture, BlendMode::Alpha, {200, 100, 100, 100}, {255, 255, 255, 255});
    // Alpha 128 is about half, so white over the clear colour gives 10 + 245 * 128 / 255 = 133 in
    // red, and likewise 138 and 143.
    addRect(queue, 0, BlendMode::Alpha, {10, 200, 100, 50}, {255, 255, 255, 128});
    // Spans x 60 to 160, so it overlaps the red quad up to x 110 and lies on the clear colour
    // beyond. There blue is 30 + 255, held at 255.
    addRect(queue, 0, BlendMode::Additive, {60, 10, 100, 50}, {0, 0, 255, 255});
    // Each quad differs from the one before it in texture or blend mode, so none can be merged and
    // the drawing order is kept.
    EXPECT_EQ(queue.drawCalls(), 4);

    backend.requestRaster();
    backend.render(queue);
    test::TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(backend.saveScreenshot(path));
    // Byte 25 of a PNG is its colour type: 8 signature bytes, 8 of chunk length and name, 8 of
    // size and 1 of bit depth come before it.
    EXPECT_EQ(test::TempDir::readFile(path).at(25), 2) << "screenshots are RGB";

    PixelBuffer shot;
    std::string error;
    ASSERT_TRUE(decodeImageFile(path, shot, error)) << error;
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 640);
    // Design point (x, y) is window pixel (2x, 640 - 2y).
    expectColor(shot, {40, 600}, {255, 0, 0}, "red quad");
    expectColor(shot, {150, 600}, {255, 0, 255}, "blue added over red");
    expectColor(shot, {210, 530}, {255, 0, 255}, "blue added over red");
    expectColor(shot, {300, 600}, {10, 20, 255}, "blue added over the clear colour");
    // Window pixel (450, 290) is design point (225, 175), the middle of the upper left quarter of
    // the textured quad.
    expectColor(shot, {450, 290}, {0, 255, 0}, "texel top left");
    expectColor(shot, {550, 290}, {0, 0, 255}, "texel top right");
    expectColor(shot, {450, 390}, {255, 255, 0}, "texel bottom left");
    expectColor(shot, {550, 390}, {255, 0, 255}, "texel bottom right");
    expectColor(shot, {40, 200}, {133, 138, 143}, "half-transparent white");
    expectColor(shot, {900, 50}, {10, 20, 30}, "clear colour");
}

TEST(HeadlessBackendBars, SideBarsStayBlack) {
    HeadlessBackend backend;
    BackendConfig config;
    // The design area takes 960 of the 1280 pixels, leaving a bar of 160 on each side.
    config.windowWidth = 1280;
    ASSERT_TRUE(backend.init(config));
    RenderQueue queue;
    queue.setClearColor({0, 0, 200, 255});
    // Unclipped, this quad would reach window x 160 - 50 * 2 = 60 and cover the probe at 50, so a
    // black pixel there shows that drawing is cut to the design area.
    addRect(queue, 0, BlendMode::Alpha, {-100, 0, 50, 320}, {255, 0, 0, 255});  // off the area
    backend.requestRaster();
    backend.render(queue);
    const PixelBuffer& frame = backend.lastFrame();
    ASSERT_EQ(frame.width, 1280);
    expectColor(frame, {50, 320}, {0, 0, 0}, "left bar, not the red quad");
    expectColor(frame, {1250, 320}, {0, 0, 0}, "right bar");
    expectColor(frame, {170, 320}, {0, 0, 200}, "design area");
}

TEST_F(HeadlessTest, TexturesComeAndGo) {
    const TextureHandle a = backend.createTexture(fourQuadrants(), "");
    const TextureHandle b = backend.createTexture(fourQuadrants(), "");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    PixelBuffer inconsistent = fourQuadrants();
    // Five rows of four pixels need 80 bytes but the buffer holds 64. Such a buffer gets handle 0,
    // as an empty one does, and adds no texture.
    inconsistent.height = 5;
    EXPECT_EQ(backend.createTexture(inconsistent, ""), 0u);
    EXPECT_EQ(backend.createTexture(PixelBuffer{}, ""), 0u);
    EXPECT_EQ(backend.textureCount(), 2u);

    backend.destroyTexture(a);
    // Destroying a handle twice, or handle 0, must leave the other texture in place.
    backend.destroyTexture(a);
    backend.destroyTexture(0);
    EXPECT_EQ(backend.textureCount(), 1u);

    // A quad of a destroyed texture still draws, in its plain vertex colour.
    RenderQueue queue;
    addRect(queue, a, BlendMode::Alpha, {0, 0, 480, 320}, {90, 80, 70, 255});
    backend.requestRaster();
    backend.render(queue);
    expectColor(backend.lastFrame(), {480, 320}, {90, 80, 70}, "plain quad");
}

}  // namespace
}  // namespace engine
