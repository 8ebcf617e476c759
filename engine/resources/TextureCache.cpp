#include "engine/resources/TextureCache.h"

#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture* TextureCache::textureForKey(const std::string& filename) const {
    auto it = textures_.find(filename);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::upload(const std::string& key, const std::string& path, PixelBuffer px) {
    const int width = px.width;
    const int height = px.height;
    Backend* backend = Director::getInstance()->getBackend();
    const TextureHandle handle = backend ? backend->createTexture(std::move(px)) : 0;
    Texture* texture = Texture::create(handle, width, height, path);
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::addImage(const std::string& filename) {
    if (Texture* t = textureForKey(filename))
        return t;
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    PixelBuffer px;
    std::string error;
    if (path.empty() || !decodeImageFile(path, px, error)) {
        if (!reportedMissing_[filename]) {
            reportedMissing_[filename] = true;
            log("texture \"%s\" not loaded: %s", filename.c_str(),
                path.empty() ? "file not found" : error.c_str());
        }
        return nullptr;
    }
    return upload(filename, path, std::move(px));
}

namespace {

struct Decoded {
    PixelBuffer pixels;
    std::string error;
    bool ok = false;
};

// Decodes every file on a thread of its own; an empty path fails as not found.
std::vector<Decoded> decodeFiles(const std::vector<std::string>& paths) {
    std::vector<Decoded> out(paths.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) {
            out[i].error = "file not found";
            continue;
        }
        workers.emplace_back([&path = paths[i], &result = out[i]] {
            result.ok = decodeImageFile(path, result.pixels, result.error);
        });
    }
    for (std::thread& w : workers)
        w.join();
    return out;
}

// Magenta and dark grey checks: impossible to mistake for real art.
constexpr int kPlaceholderSide = 64;  // 32 points at the art's scale

PixelBuffer placeholderPixels() {
    constexpr int kSide = kPlaceholderSide;
    PixelBuffer px{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool odd = ((x / 8) + (y / 8)) % 2;
            std::uint8_t* p = &px.rgba[(y * kSide + x) * 4];
            p[0] = odd ? 255 : 40;
            p[1] = odd ? 0 : 40;
            p[2] = odd ? 255 : 40;
            p[3] = 255;
        }
    }
    return px;
}

}  // namespace

void TextureCache::addImages(const std::vector<std::string>& filenames) {
    std::vector<std::string> names, paths;
    for (const std::string& name : filenames) {
        if (textureForKey(name))
            continue;
        names.push_back(name);
        paths.push_back(FileUtils::getInstance().fullPathForFilename(name));
    }
    std::vector<Decoded> decoded = decodeFiles(paths);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (decoded[i].ok) {
            upload(names[i], paths[i], std::move(decoded[i].pixels));
        } else if (!reportedMissing_[names[i]]) {
            reportedMissing_[names[i]] = true;
            log("texture \"%s\" not loaded: %s", names[i].c_str(), decoded[i].error.c_str());
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_, [texture](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedMissing_.clear();
    placeholder_.reset();
}

void TextureCache::reloadAllTextures() {
    Backend* backend = Director::getInstance()->getBackend();
    if (!backend)
        return;
    const std::vector<Texture*> live = Texture::liveTextures();
    std::vector<std::string> paths;
    for (const Texture* texture : live)
        paths.push_back(texture == placeholder_.get() ? std::string() : texture->sourcePath());
    std::vector<Decoded> decoded = decodeFiles(paths);
    for (std::size_t i = 0; i < live.size(); ++i) {
        Texture* texture = live[i];
        Decoded& picture = decoded[i];
        if (texture == placeholder_.get()) {
            picture.pixels = placeholderPixels();
            picture.ok = true;
        } else if (picture.ok && (picture.pixels.width != texture->pixelsWide() ||
                                  picture.pixels.height != texture->pixelsHigh())) {
            picture.ok = false;
            picture.error = "the file changed size";
        }
        // The old handle goes first: the device holds a picture only once.
        backend->destroyTexture(texture->handle());
        texture->replaceHandle(picture.ok ? backend->createTexture(std::move(picture.pixels)) : 0);
        if (!picture.ok) {
            log("texture \"%s\" not reloaded: %s", texture->sourcePath().c_str(),
                picture.error.c_str());
        }
    }
}

Texture* TextureCache::placeholder() {
    if (placeholder_)
        return placeholder_.get();
    Backend* backend = Director::getInstance()->getBackend();
    placeholder_ = Texture::create(backend ? backend->createTexture(placeholderPixels()) : 0,
                                   kPlaceholderSide, kPlaceholderSide, "placeholder");
    return placeholder_.get();
}

}  // namespace engine
