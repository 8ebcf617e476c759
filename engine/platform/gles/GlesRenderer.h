#pragma once

// Draws a render queue into the OpenGL ES 2 context current on the calling
// thread (an Android host's surface) and keeps its textures. Pictures are
// freed once uploaded: a lost context loses them with it, and the engine
// decodes them again from their files (TextureCache::reloadAllTextures) once
// the host has made a new context current and called contextCreated().

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/ShowAll.h"

namespace engine {

class GlesRenderer {
  public:
    GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    /// A new context is current: every texture name of the old one is
    /// forgotten (not deleted: they died with it) and the shader and vertex
    /// buffer are made anew. False, logged, when no usable context is current;
    /// nothing is drawn until a later call succeeds.
    bool contextCreated();
    bool isReady() const { return ready_; }

    /// Uploads the picture and frees it; 0 for an empty or inconsistent one
    /// (logged). Without a context the handle is kept and draws plain colour.
    TextureHandle createTexture(const PixelBuffer& pixels);
    /// Deletes the texture when it belongs to the current context.
    void destroyTexture(TextureHandle handle);
    std::size_t textureCount() const { return textures_.size(); }
    /// Textures that have a name in the current context.
    std::size_t uploadedCount() const;

    /// Clears the surface (bars black, the design area in the queue's clear
    /// colour) and draws every batch, one draw call each, clipped to the
    /// design area. Texture coordinate v = 0 is the picture's top row.
    void draw(const RenderQueue& queue, const ShowAllViewport& viewport, int surfaceWidth,
              int surfaceHeight);
    /// The surface's pixels, RGBA rows top to bottom; false (logged) without
    /// a context.
    bool readPixels(int width, int height, PixelBuffer& out) const;

  private:
    bool buildProgram();
    void useBlend(BlendMode mode);

    bool ready_ = false;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    int positionAttrib_ = -1;
    int colorAttrib_ = -1;
    int uvAttrib_ = -1;
    int mapUniform_ = -1;
    std::unordered_map<TextureHandle, unsigned> textures_;  // handle -> GL name (0: none)
    std::vector<Vertex> stream_;                            // the frame's triangles, in draw order
    TextureHandle nextHandle_ = 1;
};

}  // namespace engine
