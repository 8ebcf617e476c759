#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

SdlRenderer::SdlRenderer() {
    vertices_.reserve(8192);
}

SdlRenderer::~SdlRenderer() {
    attach(nullptr);
}

void SdlRenderer::attach(SDL_Renderer* renderer) {
    if (renderer == renderer_)
        return;
    dropUploads();
    renderer_ = renderer;
}

TextureHandle SdlRenderer::createTexture(PixelBuffer pixels) {
    const std::int64_t count = std::int64_t{pixels.width} * pixels.height;
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(count) * 4) {
        log("createTexture: bad pixel buffer %dx%d", pixels.width, pixels.height);
        return 0;
    }
    const TextureHandle handle = nextHandle_++;
    textures_[handle].pixels = std::move(pixels);
    return handle;
}

void SdlRenderer::destroyTexture(TextureHandle handle) {
    const auto it = textures_.find(handle);
    if (it == textures_.end())
        return;
    if (it->second.texture)
        SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

std::size_t SdlRenderer::uploadedCount() const {
    std::size_t n = 0;
    for (const auto& [handle, entry] : textures_)
        n += entry.texture != nullptr;
    return n;
}

void SdlRenderer::dropUploads() {
    for (auto& [handle, entry] : textures_) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
}

SDL_Texture* SdlRenderer::textureFor(TextureHandle handle) {
    if (handle == 0 || !renderer_)
        return nullptr;
    const auto it = textures_.find(handle);
    if (it == textures_.end())
        return nullptr;  // drawn in plain colour: visible, not fatal
    Entry& entry = it->second;
    if (!entry.texture) {
        entry.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              entry.pixels.width, entry.pixels.height);
        if (!entry.texture) {
            log("texture %u: cannot upload %dx%d: %s", handle, entry.pixels.width,
                entry.pixels.height, SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(entry.texture, nullptr, entry.pixels.rgba.data(), entry.pixels.width * 4);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    return entry.texture;
}

void SdlRenderer::draw(const RenderQueue& queue, const ShowAllViewport& viewport) {
    if (!renderer_)
        return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const SDL_Rect area{static_cast<int>(std::lround(viewport.offset.x)),
                        static_cast<int>(std::lround(viewport.offset.y)),
                        static_cast<int>(std::lround(viewport.design.width * viewport.scale)),
                        static_cast<int>(std::lround(viewport.design.height * viewport.scale))};
    const Color4B clear = queue.clearColor();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &area);
    SDL_RenderSetClipRect(renderer_, &area);

    const std::vector<Vertex>& source = queue.vertices();
    vertices_.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        const Vec2 p = designToWindow(viewport, v.position);
        vertices_[i] = {{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
    }
    const int vertexCount = static_cast<int>(vertices_.size());
    const int* indices = queue.indices().data();
    for (const DrawBatch& batch : queue.batches()) {
        SDL_Texture* texture = textureFor(batch.texture);
        const SDL_BlendMode mode =
            batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), vertexCount,
                           indices + batch.firstIndex, static_cast<int>(batch.indexCount));
    }
}

}  // namespace engine
