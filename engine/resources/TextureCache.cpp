#include "engine/resources/TextureCache.h"

#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/Director.h"

namespace engine {

struct TextureCache::Prefetch {
    std::string path, error;
    PixelBuffer pixels;
    ImageHeader header;
    bool ok = false;
    std::thread worker;
};

// Uploads a prefetched picture on the main thread, once the first frame is
// on screen: uploading costs, and the first frame waits only for what it shows.
struct TextureCache::UploadLater {
    std::string name;
    std::function<void(const std::string&)> whenUploaded;

    void operator()() const {
        Director* director = Director::getInstance();
        if (director->getTotalFrames() == 0) {
            director->runOnMainThread(*this);
            return;
        }
        TextureCache* cache = TextureCache::getInstance();
        if (cache->prefetching_.count(name) && cache->finishPrefetch(name) && whenUploaded)
            whenUploaded(name);
    }
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    cancelPrefetches();
}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture* TextureCache::textureForKey(const std::string& filename) const {
    auto it = textures_.find(filename);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::upload(const std::string& key, const std::string& path, PixelBuffer px,
                              const ImageHeader& header) {
    const int width = px.width;
    const int height = px.height;
    Backend* backend = Director::getInstance()->getBackend();
    const TextureHandle handle = backend ? backend->createTexture(std::move(px), path) : 0;
    Texture* texture = Texture::create(handle, width, height, path);
    texture->setOpaque(header.opaque);
    if (header.placement.trimmed()) {
        const ImagePlacement& at = header.placement;
        texture->setPlacement(at.canvasWidth, at.canvasHeight, at.left, at.top);
    }
    textures_[key] = texture;
    return texture;
}

void TextureCache::reportMissing(const std::string& filename, const std::string& why) {
    if (reportedMissing_[filename])
        return;
    reportedMissing_[filename] = true;
    log("texture \"%s\" not loaded: %s", filename.c_str(), why.c_str());
}

void TextureCache::prefetch(const std::vector<std::string>& filenames,
                            std::function<void(const std::string&)> whenUploaded) {
    for (const std::string& name : filenames) {
        if (textureForKey(name) || prefetching_.count(name))
            continue;
        auto job = std::make_unique<Prefetch>();
        job->path = FileUtils::getInstance().fullPathForFilename(name);
        if (job->path.empty())
            continue;  // addImage reports it
        Prefetch* raw = job.get();
        raw->worker = std::thread([raw, name, whenUploaded] {
            raw->ok = decodeImageFile(raw->path, raw->pixels, raw->error, &raw->header);
            Director::getInstance()->runOnMainThread(UploadLater{name, whenUploaded});
        });
        prefetching_[name] = std::move(job);
    }
}

Texture* TextureCache::finishPrefetch(const std::string& filename) {
    const auto it = prefetching_.find(filename);
    if (it == prefetching_.end())
        return textureForKey(filename);
    std::unique_ptr<Prefetch> job = std::move(it->second);
    prefetching_.erase(it);
    job->worker.join();
    if (!job->ok) {
        reportMissing(filename, job->error);
        return nullptr;
    }
    return upload(filename, job->path, std::move(job->pixels), job->header);
}

void TextureCache::cancelPrefetches() {
    for (auto& [name, job] : prefetching_)
        job->worker.join();
    prefetching_.clear();
}

Texture* TextureCache::addImage(const std::string& filename) {
    if (Texture* t = textureForKey(filename))
        return t;
    if (prefetching_.count(filename))
        return finishPrefetch(filename);
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    PixelBuffer px;
    ImageHeader header;
    std::string error;
    if (path.empty() || !decodeImageFile(path, px, error, &header)) {
        reportMissing(filename, path.empty() ? "file not found" : error);
        return nullptr;
    }
    return upload(filename, path, std::move(px), header);
}

void TextureCache::addImages(const std::vector<std::string>& filenames) {
    struct Job {
        std::string name, path, error;
        PixelBuffer pixels;
        ImageHeader header;
        bool ok = false;
    };
    std::vector<Job> jobs;
    for (const std::string& name : filenames) {
        if (prefetching_.count(name))
            finishPrefetch(name);
        if (textureForKey(name))
            continue;
        jobs.push_back(
            {name, FileUtils::getInstance().fullPathForFilename(name), {}, {}, {}, false});
    }
    std::vector<std::thread> workers;
    for (Job& job : jobs) {
        if (job.path.empty())
            continue;
        workers.emplace_back(
            [&job] { job.ok = decodeImageFile(job.path, job.pixels, job.error, &job.header); });
    }
    for (std::thread& w : workers)
        w.join();
    for (Job& job : jobs) {
        if (job.ok) {
            upload(job.name, job.path, std::move(job.pixels), job.header);
        } else {
            reportMissing(job.name, job.path.empty() ? "file not found" : job.error);
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_, [texture](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    cancelPrefetches();
    textures_.clear();
    reportedMissing_.clear();
    placeholder_.reset();
}

void TextureCache::reloadAllTextures() {
    Backend* backend = Director::getInstance()->getBackend();
    if (!backend)
        return;
    for (auto& [key, texture] : textures_) {
        PixelBuffer px;
        std::string error;
        if (decodeImageFile(texture->sourcePath(), px, error)) {
            texture->replaceHandle(backend->createTexture(std::move(px), texture->sourcePath()));
        } else {
            log("texture \"%s\" not reloaded: %s", key.c_str(), error.c_str());
        }
    }
}

Texture* TextureCache::placeholder() {
    if (placeholder_)
        return placeholder_.get();
    // Magenta and dark grey checks: impossible to mistake for real art.
    constexpr int kSide = 64;  // 32 points at the art's scale
    PixelBuffer px{kSide, kSide, std::vector<std::uint8_t>(std::size_t{kSide} * kSide * 4)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool odd = ((x / 8) + (y / 8)) % 2;
            std::uint8_t* p = &px.rgba[static_cast<std::size_t>(y * kSide + x) * 4];
            p[0] = odd ? 255 : 40;
            p[1] = odd ? 0 : 40;
            p[2] = odd ? 255 : 40;
            p[3] = 255;
        }
    }
    Backend* backend = Director::getInstance()->getBackend();
    placeholder_ = Texture::create(backend ? backend->createTexture(std::move(px), "") : 0, kSide,
                                   kSide, "placeholder");
    return placeholder_.get();
}

}  // namespace engine
