#pragma once

// Draws a render queue through an SDL_Renderer (GPU or software) and keeps the
// textures. A picture decoded from a file is uploaded at once and its pixels
// freed; one made in memory keeps its pixels. A lost render device (or a
// renderer that appears later, as headless) costs no more than dropping the
// uploads: the next draw uploads them again under the same handles, decoding
// the files again where the pixels were freed.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/ShowAll.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class DrawRecorder;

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

    /// Takes the picture; 0 for an empty or inconsistent one (logged). With a
    /// sourcePath the pixels are freed once uploaded (at once when no
    /// renderer is attached) and decoded from that file when needed again.
    TextureHandle createTexture(PixelBuffer pixels, const std::string& sourcePath);
    void destroyTexture(TextureHandle handle);
    std::size_t textureCount() const { return textures_.size(); }
    /// Textures currently uploaded to the renderer.
    std::size_t uploadedCount() const;
    /// Bytes of decoded pixels held in memory.
    std::size_t keptPixelBytes() const;

    /// Every SDL drawing call is also written to recorder (not owned); null stops.
    void setRecorder(DrawRecorder* recorder) { recorder_ = recorder; }

    /// The device lost its textures: destroy them, upload again on next use.
    void dropUploads();

    /// Clears the output (bars black, design area in the queue's clear colour)
    /// and draws the queue's visible batches, clipped to the design area. When
    /// the queue covers the design area only the bars are cleared. Texture
    /// coordinate v = 0 is the picture's top row.
    void draw(const RenderQueue& queue, const ShowAllViewport& viewport);

  private:
    struct Entry {
        PixelBuffer pixels;  // empty once freed
        std::string source;  // the file to decode again; empty: pixels are kept
        SDL_Texture* texture = nullptr;
    };

    SDL_Texture* textureFor(TextureHandle handle);
    /// Uploads the entry's pixels, decoding its file first when they were freed.
    bool upload(TextureHandle handle, Entry& entry);
    /// Clears the whole output, or only the bars around area when the queue
    /// covers it.
    void clearOutside(const SDL_Rect& area, bool covered);
    void fillRect(const SDL_Rect& r);
    void drawBatch(SDL_Texture* texture, const int* indices, int count);
    void drawTriangles(SDL_Texture* texture, const int* indices, int count);
    /// Copies the quad at q as a rectangle when it is upright with upright
    /// texture coordinates and one colour; false leaves it to the triangles.
    bool drawUprightQuad(SDL_Texture* texture, const int* q);

    SDL_Renderer* renderer_ = nullptr;
    DrawRecorder* recorder_ = nullptr;
    TextureHandle drawing_ = 0;  // the batch being drawn, for the recorder
    std::unordered_map<TextureHandle, Entry> textures_;
    std::vector<SDL_Vertex> vertices_;
    TextureHandle nextHandle_ = 1;
};

}  // namespace engine
