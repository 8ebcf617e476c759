#pragma once

// Draws a render queue through an SDL_Renderer (GPU or software) and keeps the
// textures. Every texture's pixels stay in memory, and SDL_Textures are made
// from them on first use, so a lost render device (or a renderer that appears
// later, as headless) costs nothing more than dropping them: the next draw
// uploads them again under the same handles.

#include <unordered_map>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/ShowAll.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderer {
  public:
    SdlRenderer();
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The renderer to draw with (not owned); nullptr detaches. Textures
    /// uploaded to the previous renderer are destroyed, so detach before
    /// destroying a renderer.
    void attach(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }

    /// Keeps the picture; 0 for an empty or inconsistent one (logged).
    TextureHandle createTexture(PixelBuffer pixels);
    void destroyTexture(TextureHandle handle);
    std::size_t textureCount() const { return textures_.size(); }
    /// Textures currently uploaded to the renderer.
    std::size_t uploadedCount() const;

    /// The device lost its textures: destroy them, upload again on next use.
    void dropUploads();

    /// Clears the output (bars black, design area in the queue's clear colour)
    /// and draws every batch, clipped to the design area. Texture coordinate
    /// v = 0 is the picture's top row.
    void draw(const RenderQueue& queue, const ShowAllViewport& viewport);

  private:
    struct Entry {
        PixelBuffer pixels;
        SDL_Texture* texture = nullptr;
    };

    SDL_Texture* textureFor(TextureHandle handle);
    void drawBatch(SDL_Texture* texture, const int* indices, int count);
    void drawTriangles(SDL_Texture* texture, const int* indices, int count);
    /// Copies the quad at q as a rectangle when it is upright with upright
    /// texture coordinates and one colour; false leaves it to the triangles.
    bool drawUprightQuad(SDL_Texture* texture, const int* q);

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<TextureHandle, Entry> textures_;
    std::vector<SDL_Vertex> vertices_;
    TextureHandle nextHandle_ = 1;
};

}  // namespace engine
