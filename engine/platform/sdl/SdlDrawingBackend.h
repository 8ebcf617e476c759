#pragma once

// What the desktop and headless backends share: textures held by an
// SdlRenderer, and the pixels of the last frame read back for screenshots.

#include <string>
#include <utility>

#include "engine/platform/Backend.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace engine {

class SdlDrawingBackend : public Backend {
  public:
    bool saveScreenshot(const std::string& path) override {
        return saveKeptFrame(lastFrame_, path);
    }
    TextureHandle createTexture(PixelBuffer pixels, const std::string& sourcePath) override {
        return textures_.createTexture(std::move(pixels), sourcePath);
    }
    void destroyTexture(TextureHandle handle) override { textures_.destroyTexture(handle); }

    /// Pixels kept by the last requestRaster() frame.
    const PixelBuffer& lastFrame() const { return lastFrame_; }

  protected:
    SdlRenderer textures_;
    PixelBuffer lastFrame_;
};

}  // namespace engine
