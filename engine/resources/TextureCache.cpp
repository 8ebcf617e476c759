/*
 * Keeps textures by file name and spreads the decoding of pictures over worker threads. A picture
 * goes from path to decoded pixels to upload, which creates the device texture and stores it under
 * its name. A prefetch leaves a job in prefetching_, and its worker posts an UploadLater to the
 * main thread; any request for that name before then finishes the job itself, so whichever comes
 * first does the upload. Workers write only to their own job or result slot and never touch the
 * maps, which have no lock.
 */
#include "engine/resources/TextureCache.h"

#include <thread>
#include <utility>

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/FileUtils.h"

namespace engine {

// The worker writes these fields through a raw pointer, so they may be read only after the join.
// The unique_ptr keeps the job at one address even when it is moved out of the map.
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
        EngineContext& context = EngineContext::current();
        // Until a frame has been drawn, it posts a copy of itself and tries again later.
        if (context.framesDrawn == 0) {
            context.mainThread->post(*this);
            return;
        }
        TextureCache* cache = TextureCache::getInstance();
        // The job is gone if addImage, addImages or a cancel got here first; then there is nothing
        // to upload and whenUploaded does not run. It does not run after a failed decode either.
        if (cache->prefetching_.count(name) && cache->finishPrefetch(name) && whenUploaded)
            whenUploaded(name);
    }
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // Destroying a std::thread that is still joinable ends the program, so every worker is joined
    // first.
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
    // The size is read before the pixels are moved into the device.
    const int width = px.width;
    const int height = px.height;
    TextureDevice* device = EngineContext::current().textures;
    // Without a device the handle is 0, but the texture is still created with its real size and
    // cached.
    const TextureHandle handle = device ? device->createTexture(std::move(px), path) : 0;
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
                            const std::function<void(const std::string&)>& whenUploaded) {
    for (const std::string& name : filenames) {
        if (textureForKey(name) || prefetching_.count(name))
            continue;
        auto job = std::make_unique<Prefetch>();
        job->path = FileUtils::getInstance().fullPathForFilename(name);
        if (job->path.empty())
            continue;  // addImage reports it
        Prefetch* raw = job.get();
        // Fetched on the calling thread, so the worker uses the captured pointer and does not
        // consult the context.
        MainThreadQueue* mainThread = EngineContext::current().mainThread;
        // The name and callback are captured by value because the caller's arguments may be gone
        // while the worker runs. The raw job pointer stays valid because a job is destroyed only
        // after its worker is joined.
        raw->worker = std::thread([raw, name, whenUploaded, mainThread] {
            raw->ok = decodeImageFile(raw->path, raw->pixels, raw->error, &raw->header);
            mainThread->post(UploadLater{name, whenUploaded});
        });
        // The worker may post before this line runs. That works because prefetch is called on the
        // main thread, where the posted upload has to wait its turn.
        prefetching_[name] = std::move(job);
    }
}

Texture* TextureCache::finishPrefetch(const std::string& filename) {
    const auto it = prefetching_.find(filename);
    if (it == prefetching_.end())
        return textureForKey(filename);
    std::unique_ptr<Prefetch> job = std::move(it->second);
    // Removed even if the decode failed, so a later addImage tries the file again.
    prefetching_.erase(it);
    job->worker.join();
    if (!job->ok) {
        reportMissing(filename, job->error);
        return nullptr;
    }
    return upload(filename, job->path, std::move(job->pixels), job->header);
}

void TextureCache::cancelPrefetches() {
    // A running decode cannot be interrupted, so this waits for each one and then drops its
    // result. Uploads already posted find no job.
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
    // An empty path skips the decoder. Failures are not cached: each further call tries the file
    // again, and only the log line is limited to one.
    if (path.empty() || !decodeImageFile(path, px, error, &header)) {
        reportMissing(filename, path.empty() ? "file not found" : error);
        return nullptr;
    }
    return upload(filename, path, std::move(px), header);
}

namespace {

struct Decoded {
    PixelBuffer pixels;
    ImageHeader header;
    std::string error;
    bool ok = false;
};

// Decodes every file on a thread of its own; an empty path fails as not found.
std::vector<Decoded> decodeFiles(const std::vector<std::string>& paths) {
    // Sized once and never grown, because each worker holds a reference to its own element.
    // Separate elements need no lock.
    std::vector<Decoded> out(paths.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) {
            out[i].error = "file not found";
            continue;
        }
        workers.emplace_back([&path = paths[i], &result = out[i]] {
            result.ok = decodeImageFile(path, result.pixels, result.error, &result.header);
        });
    }
    // The workers also refer to the caller's paths, so all must end before this returns.
    for (std::thread& w : workers)
        w.join();
    return out;
}

// Magenta and dark grey checks: impossible to mistake for real art.
constexpr int kPlaceholderSide = 64;  // 32 points at the art's scale

PixelBuffer placeholderPixels() {
    constexpr int kSide = kPlaceholderSide;
    PixelBuffer px{kSide, kSide, std::vector<std::uint8_t>(std::size_t{kSide} * kSide * 4)};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The checks are 8 pixels wide: (9, 3) gives 1 + 0, odd, so magenta; (9, 8) gives 1 +
            // 1, even, so grey.
            const bool odd = ((x / 8) + (y / 8)) % 2;
            // Four bytes per pixel, row by row: (9, 3) starts at (3 * 64 + 9) * 4 = 804.
            std::uint8_t* p = &px.rgba[static_cast<std::size_t>(y * kSide + x) * 4];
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
        // A prefetched picture is waited for instead of decoded twice; if it failed, it joins the
        // batch below for another try.
        if (prefetching_.count(name))
            finishPrefetch(name);
        if (textureForKey(name))
            continue;
        names.push_back(name);
        paths.push_back(FileUtils::getInstance().fullPathForFilename(name));
    }
    std::vector<Decoded> decoded = decodeFiles(paths);
    // Uploads run one after another on the calling thread, once all decoding is done.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (decoded[i].ok)
            upload(names[i], paths[i], std::move(decoded[i].pixels), decoded[i].header);
        else
            reportMissing(names[i], decoded[i].error);
    }
}

void TextureCache::removeTexture(Texture* texture) {
    // Matches by texture, not by name, so it goes from every name it is stored under. Holders of
    // their own reference keep it.
    std::erase_if(textures_, [texture](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    cancelPrefetches();
    textures_.clear();
    reportedMissing_.clear();
    placeholder_.reset();
}

void TextureCache::reloadAllTextures() {
    TextureDevice* device = EngineContext::current().textures;
    if (!device)
        return;
    // The list comes from Texture rather than textures_, so a texture dropped from the cache but
    // still in use is reloaded too.
    const std::vector<Texture*> live = Texture::liveTextures();
    std::vector<std::string> paths;
    paths.reserve(live.size());
    // The placeholder has no file; its empty path makes decodeFiles skip it, and the loop below
    // fills in its pixels.
    for (const Texture* texture : live)
        paths.push_back(texture == placeholder_.get() ? std::string() : texture->sourcePath());
    std::vector<Decoded> decoded = decodeFiles(paths);
    for (std::size_t i = 0; i < live.size(); ++i) {
        Texture* texture = live[i];
        Decoded& picture = decoded[i];
        if (texture == placeholder_.get()) {
            picture.pixels = placeholderPixels();
            // A picture must keep its size, since the Texture object keeps its old dimensions and
            // frames were cut to them. A 512 by 512 file that is now 256 by 256 gets handle 0.
            picture.ok = true;
        } else if (picture.ok && (picture.pixels.width != texture->pixelsWide() ||
                                  picture.pixels.height != texture->pixelsHigh())) {
            picture.ok = false;
            picture.error = "the file changed size";
        }
        // The old handle goes first: the device holds a picture only once.
        device->destroyTexture(texture->handle());
        // Only the handle inside the Texture changes, so frames that point to the object need no
        // update.
        texture->replaceHandle(
            picture.ok ? device->createTexture(std::move(picture.pixels), paths[i]) : 0);
        if (!picture.ok) {
            log("texture \"%s\" not reloaded: %s", texture->sourcePath().c_str(),
                picture.error.c_str());
        }
    }
}

Texture* TextureCache::placeholder() {
    if (placeholder_)
        return placeholder_.get();
    TextureDevice* device = EngineContext::current().textures;
    // Kept outside textures_, so textureForKey does not find it and removeTexture does not drop
    // it.
    placeholder_ = Texture::create(device ? device->createTexture(placeholderPixels(), "") : 0,
                                   kPlaceholderSide, kPlaceholderSide, "placeholder");
    return placeholder_.get();
}

}  // namespace engine
