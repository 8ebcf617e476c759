/*
 * Checks reading picture headers, decoding PNG and JPEG, and writing PNG. Headers are assembled
 * byte by byte, so sizes can be claimed that no real file here has, and they are refused before
 * pixels are touched. Other tests save a gradient and decode it again, on one thread or several.
 * The later helpers build PNGs with extra chunks to see what the header says about opacity and
 * about the larger canvas a picture was cut from. Failures are expected to return false with a
 * reason and leave the output empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/platform/ImageCodec.h"

namespace engine {
namespace {

// Most significant byte first, as PNG stores numbers: 64 becomes 0, 0, 0, 64.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string be16(int v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}

/// A PNG signature and IHDR chunk (8-bit RGBA), nothing after it.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The chunk length 13 counts two sizes of 4 bytes and 5 bytes of settings. Those settings
    // contain zeros, so the string needs its explicit length. The checksum is left at 0, which the
    // header reader accepts.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

/// SOI, an APP0 segment to skip, then a baseline frame header.
std::string jpegHeader(int width, int height) {
    // A segment length counts its own two bytes: 2 + 4 for "JFIF" makes 6, and 2 + 1 + 2 + 2 + 10
    // makes 17. Height comes before width.
    return std::string("\xff\xd8", 2) + "\xff\xe0" + be16(6) + "JFIF" + "\xff\xc0" + be16(17) +
           "\x08" + be16(height) + be16(width) + std::string(10, '\x01');
}

// Every channel varies along one axis, so swapped rows, columns or channels would show. Up to the
// 6 x 5 used here no value wraps: the largest is 60 * 4 = 240 in green, and alpha falls from 255
// to 55.
PixelBuffer gradient(int width, int height) {
    PixelBuffer px{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            px.rgba.push_back(static_cast<std::uint8_t>(40 * x));
            px.rgba.push_back(static_cast<std::uint8_t>(60 * y));
            px.rgba.push_back(static_cast<std::uint8_t>(200 - 10 * x));
            px.rgba.push_back(static_cast<std::uint8_t>(255 - 50 * y));
        }
    }
    return px;
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    ImageFormat format;
    int width, height;      // 0 when refused
    const char* errorPart;  // nullptr when accepted
};

TEST(ImageCodec, HeaderSizeIsCheckedBeforeDecoding) {
    // Two limits apply. 4096 x 4096 is exactly on the pixel bound and passes, while one more
    // column fails; 8193 x 1 has few pixels but too long a side. The width past 2^31 would turn
    // negative in a signed 32-bit integer, so it must be caught before any conversion. The
    // truncated PNG ends at byte 20, after the width and before the height.
    const HeaderCase cases[] = {
        {"png", pngHeader(64, 32), ImageFormat::Png, 64, 32, nullptr},
        {"png at the pixel bound", pngHeader(4096, 4096), ImageFormat::Png, 4096, 4096, nullptr},
        {"png 100000 square", pngHeader(100000, 100000), ImageFormat::Png, 0, 0, "too large"},
        {"png past pixel bound", pngHeader(4097, 4096), ImageFormat::Png, 0, 0, "too large"},
        {"png strip past side bound", pngHeader(8193, 1), ImageFormat::Png, 0, 0, "too large"},
        {"png width past 2^31", pngHeader(0x80000001u, 1), ImageFormat::Png, 0, 0, "too large"},
        {"png empty", pngHeader(0, 10), ImageFormat::Png, 0, 0, "no pixels"},
        {"png truncated", pngHeader(64, 32).substr(0, 20), ImageFormat::Png, 0, 0, "truncated"},
        {"jpeg", jpegHeader(640, 480), ImageFormat::Jpeg, 640, 480, nullptr},
        {"jpeg huge", jpegHeader(65535, 65535), ImageFormat::Jpeg, 0, 0, "too large"},
        {"jpeg height deferred", jpegHeader(640, 0), ImageFormat::Jpeg, 0, 0, "no pixels"},
        {"jpeg scan before frame", std::string("\xff\xd8\xff\xda", 4) + be16(8), ImageFormat::Jpeg,
         0, 0, "frame header"},
        {"jpeg segment past end", std::string("\xff\xd8\xff\xe0", 4) + be16(60000) + "x",
         ImageFormat::Jpeg, 0, 0, "frame header"},
        {"jpeg frame cut short", jpegHeader(640, 480).substr(0, 16), ImageFormat::Jpeg, 0, 0,
         "frame header"},
        {"gif", "GIF89a\x10\x00\x10\x00", ImageFormat::Unknown, 0, 0, "unknown"},
        {"two bytes", "\xff\xd8", ImageFormat::Unknown, 0, 0, "no picture data"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHeader header;
        std::string error;
        const bool ok = readImageHeader(c.bytes.data(), c.bytes.size(), header, error);
        EXPECT_EQ(ok, c.errorPart == nullptr) << error;
        if (ok) {
            EXPECT_EQ(header.format, c.format);
            EXPECT_EQ(header.width, c.width);
            EXPECT_EQ(header.height, c.height);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            // The decoder gives the same answer without getting to the pixels.
            PixelBuffer px;
            std::string decodeError;
            // Both functions must report the same reason, and the decoder must leave the buffer
            // empty.
            EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), px, decodeError));
            EXPECT_EQ(decodeError, error);
            EXPECT_TRUE(px.rgba.empty());
        }
    }
}

TEST(ImageCodec, PngRoundTripKeepsPixelsWithAndWithoutAlpha) {
    test::TempDir dir;
    const PixelBuffer original = gradient(5, 3);
    for (const bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "RGBA" : "RGB");
        const std::string path = dir.file(withAlpha ? "rgba.png" : "rgb.png");
        ASSERT_TRUE(savePng(original, path, withAlpha));
        // No temporary file may remain next to a finished picture.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
        // IHDR colour type: 6 is RGBA, 2 is RGB.
        EXPECT_EQ(test::TempDir::readFile(path).at(25), withAlpha ? 6 : 2);

        PixelBuffer decoded;
        std::string error;
        ASSERT_TRUE(decodeImageFile(path, decoded, error)) << error;
        ASSERT_EQ(decoded.width, 5);
        ASSERT_EQ(decoded.height, 3);
        ASSERT_EQ(decoded.rgba.size(), original.rgba.size());
        for (std::size_t i = 0; i < original.rgba.size(); ++i) {
            const bool alphaByte = i % 4 == 3;
            // A file saved without alpha decodes as fully opaque: row 1 of the gradient has alpha
            // 205 and comes back as 255, while its colours stay exact.
            const int expected = alphaByte && !withAlpha ? 255 : original.rgba[i];
            ASSERT_EQ(decoded.rgba[i], expected) << "byte " << i;
        }
    }
}

TEST(ImageCodec, DecodesJpegTopRowFirst) {
    PixelBuffer px;
    std::string error;
    ASSERT_TRUE(decodeImageFile(VELKARO_FIXTURES_DIR "/images/quadrants.jpg", px, error)) << error;
    ASSERT_EQ(px.width, 64);
    ASSERT_EQ(px.height, 48);
    struct Probe {
        int x, y, r, g, b;
    };
    // Red top left, green top right, blue bottom left, white bottom right.
    for (const Probe& p : {Probe{16, 12, 255, 0, 0}, Probe{48, 12, 0, 255, 0},
                           Probe{16, 36, 0, 0, 255}, Probe{48, 36, 255, 255, 255}}) {
        const std::uint8_t* q = &px.rgba[(static_cast<std::size_t>(p.y) * 64 + p.x) * 4];
        // JPEG is lossy, so colours are compared within 12 steps, at the middle of each quadrant
        // and away from the blurred edges. Alpha is not stored and has to be exactly 255.
        EXPECT_NEAR(q[0], p.r, 12) << p.x << "," << p.y;
        EXPECT_NEAR(q[1], p.g, 12) << p.x << "," << p.y;
        EXPECT_NEAR(q[2], p.b, 12) << p.x << "," << p.y;
        EXPECT_EQ(q[3], 255);
    }
}

TEST(ImageCodec, BrokenFilesFailWithAReason) {
    test::TempDir dir;
    // The header is valid, so the size check passes and the failure comes from the pixel data that
    // follows.
    dir.write("corrupt.png", pngHeader(16, 16) + std::string(64, '\x55'));
    dir.write("empty.png", "");
    struct Case {
        std::string path;
        const char* errorPart;
    };
    for (const Case& c : {Case{dir.file("corrupt.png"), "cannot decode"},
                          Case{dir.file("empty.png"), "cannot read"},
                          Case{dir.file("missing.png"), "cannot open"}}) {
        SCOPED_TRACE(c.path);
        PixelBuffer px;
        std::string error;
        EXPECT_FALSE(decodeImageFile(c.path, px, error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(px.width, 0);
        EXPECT_TRUE(px.rgba.empty());
    }
}

TEST(ImageCodec, SavePngRefusesBadBuffersAndFolders) {
    test::TempDir dir;
    PixelBuffer short_ = gradient(4, 4);
    // One byte short of the 4 * 4 * 4 = 64 that the size requires.
    short_.rgba.pop_back();
    EXPECT_FALSE(savePng(short_, dir.file("short.png"), true));
    EXPECT_FALSE(savePng(PixelBuffer{}, dir.file("empty.png"), true));
    EXPECT_FALSE(savePng(gradient(2, 2), dir.file("no/such/folder/x.png"), true));
    // Refused saves leave nothing behind, neither an unfinished picture nor a temporary file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ImageCodec, ParallelDecodesAgree) {
    test::TempDir dir;
    const PixelBuffer original = gradient(6, 5);
    ASSERT_TRUE(savePng(original, dir.file("p.png"), true));
    const std::string bytes = dir.read("p.png");
    // Sized before the threads start, since each one keeps a reference to its own element and
    // growing the vector would move them.
    std::vector<PixelBuffer> results(8);
    std::vector<std::thread> threads;
    for (PixelBuffer& out : results) {
        threads.emplace_back([&bytes, &out] {
            std::string error;
            // The result is not checked on the thread; a failed decode shows up later as pixels
            // that differ from the original.
            decodeImage(bytes.data(), bytes.size(), out, error);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (const PixelBuffer& out : results)
        EXPECT_EQ(out.rgba, original.rgba);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The length counts the data alone, not the name or the checksum, which is again left at 0.
std::string chunk(const char* type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
}

// Extra chunks go between the header and an empty pixel chunk, so they are found before the reader
// reaches pixel data.
std::string pngOf(std::uint32_t w, std::uint32_t h, char colourType, const std::string& chunks) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + "\x08" +
           colourType + std::string(3, '\0') + be32(0) + chunks + chunk("IDAT", "");
}

// A unit of 0 means the canvas is given in pixels; with another unit the placement is ignored.
std::string canvas(std::uint32_t w, std::uint32_t h, char unit = 0) {
    return chunk("vpAg", be32(w) + be32(h) + unit);
}

std::string offset(std::uint32_t left, std::uint32_t top) {
    return chunk("oFFs", be32(left) + be32(top) + '\0');
}

}  // namespace

TEST(ImageCodec, HeaderTellsOpacityAndWhereATrimmedPictureSat) {
    struct Case {
        const char* name;
        std::string bytes;
        bool opaque;
        ImagePlacement placement;
    };
    // A placement counts only if the picture fits its canvas. At top 5 a height of 2 ends at 7 of
    // 8 and is kept; at top 7 it would end at 9, so the whole placement falls back to its default.
    // Chunks behind the pixel data are ignored, and transparency data makes even an RGB picture
    // not opaque.
    const Case cases[] = {
        {"RGBA", pngOf(4, 2, 6, ""), false, {}},
        {"RGB", pngOf(4, 2, 2, ""), true, {}},
        {"RGB with transparency", pngOf(4, 2, 2, chunk("tRNS", std::string(6, '\0'))), false, {}},
        {"trimmed", pngOf(4, 2, 6, canvas(8, 8) + offset(2, 5)), false, {8, 8, 2, 5}},
        {"canvas alone", pngOf(4, 2, 6, canvas(8, 8)), false, {8, 8, 0, 0}},
        {"pixels past the canvas", pngOf(4, 2, 6, canvas(8, 8) + offset(2, 7)), false, {}},
        {"canvas not in pixels", pngOf(4, 2, 6, canvas(8, 8, 1) + offset(2, 5)), false, {}},
        {"huge canvas", pngOf(4, 2, 6, canvas(1u << 31, 8) + offset(0, 0)), false, {}},
        {"after the pixels", pngOf(4, 2, 6, "") + canvas(8, 8), false, {}},
        {"chunk longer than the file", pngOf(4, 2, 6, be32(1000) + "vpAg"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHeader h;
        std::string error;
        // Unusable extra chunks never refuse the picture; they only cost it the placement.
        ASSERT_TRUE(readImageHeader(c.bytes.data(), c.bytes.size(), h, error)) << error;
        EXPECT_EQ(h.opaque, c.opaque);
        EXPECT_EQ(h.placement.canvasWidth, c.placement.canvasWidth);
        EXPECT_EQ(h.placement.canvasHeight, c.placement.canvasHeight);
        EXPECT_EQ(h.placement.left, c.placement.left);
        EXPECT_EQ(h.placement.top, c.placement.top);
    }
}

}  // namespace engine
