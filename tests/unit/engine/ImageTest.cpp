/*
 * Exercises Image by moving encoded pictures through it: bytes or a file are decoded, and the
 * pixels are then saved as PNG and read back, or uploaded as a texture. Fixture pictures are read
 * from disk as strings, and a hand-built PNG header supplies a size that cannot be accepted. The
 * failure tests pair a false result with the log lines it produced, so a LogCapture is opened
 * before the call under test and after any successful setup load. The texture test needs a backend
 * installed on the director before it uploads.
 */
#include "engine/resources/Image.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

std::string fixture(const std::string& name) {
    return test::TempDir::readFile(std::string(VELKARO_FIXTURES_DIR) + "/images/" + name);
}

// The pointer borrows the string's storage, so the string must outlive the call that reads it.
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Puts the highest byte first, the order PNG uses for its integers: be32(100000) gives 00 01 86
// A0. The braces list four separate characters, so zero bytes are kept and the length is four for
// every value.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

class ImageTest : public EngineTest {};

TEST_F(ImageTest, SavedAsRgbAndDecodedAgainKeepsEveryColour) {
    const struct {
        const char* file;
        ImageFormat format;
        int width, height;
    } cases[] = {
        {"translucent.png", ImageFormat::Png, 6, 4},
        {"halves.jpg", ImageFormat::Jpeg, 16, 8},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string data = fixture(c.file);
        ASSERT_FALSE(data.empty());
        Image* original = Image::create();
        ASSERT_TRUE(original->initWithImageData(bytes(data), data.size()));
        EXPECT_EQ(original->getFileType(), c.format);
        ASSERT_EQ(original->getWidth(), c.width);
        ASSERT_EQ(original->getHeight(), c.height);
        // Pixels take four bytes whatever the source: the 6 x 4 PNG gives 96 bytes, and the JPEG,
        // a format without alpha, gives 16 x 8 x 4 = 512.
        ASSERT_EQ(original->getDataLen(), static_cast<std::size_t>(c.width * c.height * 4));

        const std::string saved = dir.file("img.png");
        ASSERT_TRUE(original->saveToFile(saved, true));
        Image* again = Image::create();
        ASSERT_TRUE(again->initWithImageFile(saved));
        EXPECT_EQ(again->getFileType(), ImageFormat::Png);
        ASSERT_EQ(again->getWidth(), c.width);
        ASSERT_EQ(again->getHeight(), c.height);
        const unsigned char* before = original->getData();
        const unsigned char* after = again->getData();
        // Colours must match exactly even where the original was translucent, so dropping alpha
        // may not blend or premultiply them. PNG is lossless, which lets the decoded JPEG pixels
        // be compared exactly as well.
        for (std::size_t i = 0; i < original->getDataLen(); i += 4) {
            ASSERT_EQ(after[i], before[i]) << "red of pixel " << i / 4;
            ASSERT_EQ(after[i + 1], before[i + 1]) << "green of pixel " << i / 4;
            ASSERT_EQ(after[i + 2], before[i + 2]) << "blue of pixel " << i / 4;
            ASSERT_EQ(after[i + 3], 255) << "alpha of pixel " << i / 4;
        }
    }
}

TEST_F(ImageTest, SavedAsRgbaKeepsAlpha) {
    const std::string data = fixture("translucent.png");
    Image* original = Image::create();
    ASSERT_TRUE(original->initWithImageData(bytes(data), data.size()));
    // The last byte is the alpha of the last pixel. With an opaque picture, a save that dropped
    // alpha would still pass the comparison below.
    ASSERT_NE(original->getData()[original->getDataLen() - 1], 255) << "fixture has no alpha";
    test::TempDir dir;
    ASSERT_TRUE(original->saveToFile(dir.file("rgba.png"), false));
    Image* again = Image::create();
    ASSERT_TRUE(again->initWithImageFile(dir.file("rgba.png")));
    EXPECT_EQ(again->pixels().rgba, original->pixels().rgba);
}

TEST_F(ImageTest, UnusablePictureLogsOneLineAndLeavesTheImageEmpty) {
    const std::string png = fixture("translucent.png");
    // Holds just the signature and the IHDR chunk. The 13 is the payload length: two 4-byte sizes
    // plus the five bytes after them. Those five need an explicit length, because the literal
    // contains zero bytes that would otherwise end it early.
    const std::string hugeHeader = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" +
                                   be32(100000) + be32(100000) +
                                   std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    const struct {
        const char* name;
        std::string data;
        const char* reason;
    } cases[] = {
        {"claims 100000 x 100000", hugeHeader, "too large"},
        {"truncated", png.substr(0, png.size() / 2), "cannot decode"},
        {"not a picture", "<html>404</html>", "unknown picture format"},
        {"empty", "", "no picture data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = Image::create();
        // A good picture goes in first, so the checks below prove that a failed load clears the
        // earlier pixels, width and type.
        ASSERT_TRUE(image->initWithImageData(bytes(png), png.size()));
        LogCapture logs;
        EXPECT_FALSE(image->initWithImageData(bytes(c.data), c.data.size()));
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains(c.reason)) << logs.lines()[0];
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(image->getFileType(), ImageFormat::Unknown);
    }
}

TEST_F(ImageTest, MissingFileLogsOneLine) {
    test::TempDir dir;
    Image* image = Image::create();
    LogCapture logs;
    EXPECT_FALSE(image->initWithImageFile(dir.file("absent.png")));
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("absent.png"));
}

TEST_F(ImageTest, SaveFailsWithALogLineWhenThereIsNothingOrNowhereToSave) {
    test::TempDir dir;
    const std::string png = fixture("translucent.png");
    Image* full = Image::create();
    ASSERT_TRUE(full->initWithImageData(bytes(png), png.size()));
    // Each case breaks one thing: an image without pixels gets a usable path, and a loaded image
    // gets a path whose folders do not exist.
    const struct {
        const char* name;
        Image* image;
        std::string path;
    } cases[] = {
        {"empty image", Image::create(), dir.file("empty.png")},
        {"missing folder", full, dir.file("no/such/folder/img.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        EXPECT_FALSE(c.image->saveToFile(c.path, true));
        EXPECT_GE(logs.lines().size(), 1u);
        EXPECT_TRUE(test::TempDir::readFile(c.path).empty());
    }
}

TEST_F(ImageTest, TextureIsUploadedOutsideTheCacheAndFreedWithIt) {
    HeadlessBackend backend;
    ASSERT_TRUE(backend.init({}));
    // The director is given a pointer to a local object, so it is reset to null before the test
    // returns.
    director()->setBackend(&backend);
    const std::string png = fixture("translucent.png");
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageData(bytes(png), png.size()));

    Texture* texture = image->createTexture("img.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->handle(), 0u);
    EXPECT_EQ(texture->pixelsWide(), 6);
    EXPECT_EQ(texture->pixelsHigh(), 4);
    EXPECT_EQ(texture->sourcePath(), "img.png");
    EXPECT_EQ(backend.textureCount(), 1u);
    // The name passed to createTexture is kept as the source path but does not register the
    // texture under that key.
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("img.png"), nullptr);
    EXPECT_EQ(Image::create()->createTexture("none"), nullptr);

    frames(1);  // drains the only reference
    EXPECT_EQ(backend.textureCount(), 0u);
    director()->setBackend(nullptr);
}

}  // namespace
}  // namespace engine
