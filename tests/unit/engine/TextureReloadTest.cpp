// A new graphics context after the old one was lost: every live texture is
// decoded again from its file and uploaded under a new handle, the old handle
// destroyed, whether the cache holds it or not.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class TextureReloadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend.init(BackendConfig{});
        director()->setBackend(&backend);
        FileUtils::getInstance().setAssetRoots({VELKARO_FIXTURES_DIR});
        std::filesystem::copy_file(VELKARO_FIXTURES_DIR "/images/translucent.png",
                                   dir.file("img.png"));
    }
    void TearDown() override {
        promotion.reset();
        EngineTest::TearDown();
        FileUtils::getInstance().setAssetRoots({FileUtils::defaultAssetRoot()});
    }

    /// The atlas-like picture of the cache, the generated placeholder and a
    /// picture shown straight from a downloaded file (the promotion's).
    void makeTextures() {
        cached = TextureCache::getInstance()->addImage("images/quadrants.jpg");
        placeholder = TextureCache::getInstance()->placeholder();
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(dir.file("img.png")));
        promotion = image->createTexture(dir.file("img.png"));
        ASSERT_NE(cached, nullptr);
        ASSERT_NE(promotion, nullptr);
    }
    std::map<const Texture*, TextureHandle> handles() const {
        return {{cached, cached->handle()},
                {placeholder, placeholder->handle()},
                {promotion.get(), promotion->handle()}};
    }

    HeadlessBackend backend;
    test::TempDir dir;
    Texture* cached = nullptr;
    Texture* placeholder = nullptr;
    RefPtr<Texture> promotion;
};

TEST_F(TextureReloadTest, EveryLiveTextureGetsANewHandleAndTheOldOnesAreDestroyed) {
    makeTextures();
    const auto before = handles();
    ASSERT_EQ(backend.textureCount(), 3u);

    TextureCache::getInstance()->reloadAllTextures();
    TextureCache::getInstance()->reloadAllTextures();
    EXPECT_EQ(backend.textureCount(), 3u);
    for (const auto& [texture, old] : before) {
        EXPECT_NE(texture->handle(), 0u) << texture->sourcePath();
        EXPECT_NE(texture->handle(), old) << texture->sourcePath();
    }
    EXPECT_EQ(promotion->pixelsWide(), 6);
    EXPECT_EQ(placeholder->pixelsWide(), 64);
}

TEST_F(TextureReloadTest, APictureThatNoLongerDecodesAsBeforeDrawsPlainColourAndIsLogged) {
    makeTextures();
    const struct {
        const char* what;
        const char* replacement;  // fixture put in place of img.png, or null to remove it
        const char* logged;
    } cases[] = {
        {"removed", nullptr, "not reloaded"},
        {"another size", "quadrants.jpg", "changed size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("img.png"));
        if (c.replacement) {
            std::filesystem::copy_file(std::string(VELKARO_FIXTURES_DIR "/images/") + c.replacement,
                                       dir.file("img.png"));
        }
        LogCapture log;
        TextureCache::getInstance()->reloadAllTextures();
        EXPECT_EQ(promotion->handle(), 0u);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_NE(cached->handle(), 0u);
        EXPECT_EQ(backend.textureCount(), 2u);
    }
}

}  // namespace
}  // namespace engine
