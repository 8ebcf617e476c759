#pragma once

// Textures by file name. Decoding runs off the main thread where several
// pictures are wanted at once (start-up loads the atlases in parallel, or
// starts decoding them before the window exists); the upload to the render
// device is always on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();

    /// The texture of a picture found through the asset search paths; null,
    /// with one log line, when it is missing or cannot be decoded.
    Texture* addImage(const std::string& filename);
    /// Decodes the pictures in parallel and uploads them; afterwards addImage
    /// finds them at once.
    void addImages(const std::vector<std::string>& filenames);
    /// Starts decoding the pictures on worker threads and returns at once.
    /// Each is uploaded on the main thread once it is decoded (at the start of
    /// a frame after the first), then whenUploaded runs with its name; addImage and
    /// addImages wait for a picture still decoding instead of decoding it again.
    void prefetch(const std::vector<std::string>& filenames,
                  const std::function<void(const std::string&)>& whenUploaded = nullptr);
    /// Pictures prefetched and not yet uploaded.
    bool isPrefetching() const { return !prefetching_.empty(); }
    bool isPrefetching(const std::string& filename) const {
        return prefetching_.count(filename) > 0;
    }
    Texture* textureForKey(const std::string& filename) const;
    void removeTexture(Texture* texture);
    void removeAllTextures();
    /// Decodes every live texture again from its file (the placeholder's
    /// checks are made again) and uploads it under a new handle, the old one
    /// destroyed: the graphics context that held them was lost. A file that
    /// no longer decodes to the same size leaves its texture drawing plain
    /// colour, logged.
    void reloadAllTextures();
    /// A small checkered texture shown in place of a missing picture.
    Texture* placeholder();

  private:
    TextureCache();
    ~TextureCache();
    // Takes the pixels: the backend keeps them, so they are never copied.
    Texture* upload(const std::string& key, const std::string& path, PixelBuffer px,
                    const ImageHeader& header);

    struct Prefetch;
    struct UploadLater;
    /// Waits for a prefetched picture and uploads it; null when it failed.
    Texture* finishPrefetch(const std::string& filename);
    void cancelPrefetches();
    void reportMissing(const std::string& filename, const std::string& why);

    std::map<std::string, std::unique_ptr<Prefetch>> prefetching_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, bool> reportedMissing_;
    RefPtr<Texture> placeholder_;
};

}  // namespace engine
