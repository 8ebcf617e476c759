#pragma once

// The render device as the render layer sees it: where textures are made and
// freed. The backend is one; nothing under the director reaches it otherwise.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Handle of a texture inside the backend's render device; 0 is "none".
using TextureHandle = std::uint32_t;

/// Decoded picture, 8-bit RGBA rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// A non-empty picture whose bytes are exactly width x height pixels.
    bool isConsistent() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

class TextureDevice {
  public:
    /// Takes the picture (move it in to spare a copy) and returns its handle,
    /// never 0 for a non-empty picture. A picture decoded from the file at
    /// sourcePath may be freed once it is on the render device; one without a
    /// file (sourcePath empty) is kept. The SDL and headless backends decode it
    /// again by themselves when a reset device needs it, so their handles stay
    /// valid. The GLES backend cannot: after a lost context the engine decodes
    /// every picture again (TextureCache::reloadAllTextures) under new handles.
    virtual TextureHandle createTexture(PixelBuffer pixels, const std::string& sourcePath) = 0;
    /// Unknown handles and 0 are ignored.
    virtual void destroyTexture(TextureHandle handle) = 0;

  protected:
    ~TextureDevice() = default;
};

}  // namespace engine
