#pragma once

// Textures by file name. Decoding runs off the main thread where several
// pictures are wanted at once (start-up loads the atlases in parallel); the
// upload to the render device is always on the main thread.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/Backend.h"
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
    TextureCache() = default;
    // Takes the pixels: the backend keeps them, so they are never copied.
    Texture* upload(const std::string& key, const std::string& path, PixelBuffer px);

    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, bool> reportedMissing_;
    RefPtr<Texture> placeholder_;
};

}  // namespace engine
