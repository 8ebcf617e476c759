#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/sdl/DrawRecorder.h"
#include "engine/platform/sdl/MagnifiedWindow.h"

namespace engine {

SdlRenderer::SdlRenderer() {
    vertices_.reserve(8192);
}

SdlRenderer::~SdlRenderer() {
    // Only the uploads are destroyed here, the renderer is not, so it must still exist at this
    // point.
    attach(nullptr);
}

void SdlRenderer::attach(SDL_Renderer* renderer) {
    if (renderer == renderer_)
        return;
    // SDL textures belong to the renderer that made them and cannot be drawn with another. The
    // entries stay, so textureFor uploads them to the new renderer when they are next drawn.
    dropUploads();
    renderer_ = renderer;
}

TextureHandle SdlRenderer::createTexture(PixelBuffer pixels, const std::string& sourcePath) {
    if (!pixels.isConsistent()) {
        log("createTexture: bad pixel buffer %dx%d", pixels.width, pixels.height);
        return 0;
    }
    // Handles count up from 1, which leaves 0 free to mean both a refused picture and plain
    // colour.
    const TextureHandle handle = nextHandle_++;
    Entry& entry = textures_[handle];
    entry.pixels = std::move(pixels);
    entry.source = sourcePath;
    // With no renderer attached the upload is left to textureFor, at the first draw after one
    // appears.
    if (renderer_)
        upload(handle, entry);
    // Once on the device the file is the copy to go back to.
    if (!entry.source.empty())
        entry.pixels = {};
    return handle;
}

std::size_t SdlRenderer::keptPixelBytes() const {
    // Capacity is summed rather than size, because it is the memory really held.
    std::size_t n = 0;
    for (const auto& [handle, entry] : textures_)
        n += entry.pixels.rgba.capacity();
    return n;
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
        // A null pointer is what marks an entry as not uploaded. Leaving the old one would make
        // textureFor hand out a destroyed texture.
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
    // Reached after dropUploads or when the first upload failed or had no renderer. If it fails
    // again the entry stays without a texture, the batch is drawn in plain colour, and the next
    // draw tries again.
    if (!entry.texture && upload(handle, entry) && !entry.source.empty())
        entry.pixels = {};
    return entry.texture;
}

bool SdlRenderer::upload(TextureHandle handle, Entry& entry) {
    // Holds a picture read back from its file for this call only. px points either here or at the
    // entry's own pixels, so decoding again does not add to keptPixelBytes.
    PixelBuffer decoded;
    const PixelBuffer* px = &entry.pixels;
    if (entry.pixels.rgba.empty()) {
        std::string error;
        if (entry.source.empty() || !decodeImageFile(entry.source, decoded, error)) {
            log("texture %u: cannot read its picture again: %s", handle, error.c_str());
            return false;
        }
        px = &decoded;
    }
    // RGBA32 means the bytes lie in memory as r, g, b, a on either endianness.
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      px->width, px->height);
    if (!entry.texture) {
        log("texture %u: cannot upload %dx%d: %s", handle, px->width, px->height, SDL_GetError());
        return false;
    }
    // The pitch is in bytes, four per pixel: a row 100 pixels wide takes 400.
    SDL_UpdateTexture(entry.texture, nullptr, px->rgba.data(), px->width * 4);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    // A picture that has a file is recorded by its path; one made in memory has no other copy, so
    // its pixels are recorded.
    if (recorder_ && !entry.source.empty())
        recorder_->texture(handle, px->width, px->height, entry.source);
    else if (recorder_)
        recorder_->pixels(handle, px->width, px->height, px->rgba.data());
    return true;
}

// Uses whatever draw colour and blend mode are current, so callers set both first.
void SdlRenderer::fillRect(const SDL_Rect& r) {
    SDL_RenderFillRect(renderer_, &r);
    if (recorder_) {
        recorder_->fillRect(static_cast<float>(r.x), static_cast<float>(r.y),
                            static_cast<float>(r.w), static_cast<float>(r.h));
    }
}

// On a renderer that fills pixels in software every pixel costs: a design
// area the queue covers is not cleared first, only the bars around it.
void SdlRenderer::clearOutside(const SDL_Rect& area, bool covered) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (recorder_) {
        recorder_->clip(nullptr);
        recorder_->drawBlend(SDL_BLENDMODE_NONE);
        recorder_->drawColor(0, 0, 0, 255);
    }
    if (!covered) {
        SDL_RenderClear(renderer_);
        if (recorder_)
            recorder_->clear();
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect bars[4];
    const int n = barsAround(area, w, h, bars);
    for (int i = 0; i < n; ++i)
        fillRect(bars[i]);
}

void SdlRenderer::draw(const RenderQueue& queue, const ShowAllViewport& viewport) {
    if (!renderer_)
        return;
    const SDL_Rect area = designArea(viewport);
    clearOutside(area, queue.coversArea());
    if (!queue.coversArea()) {
        const Color4B clear = queue.clearColor();
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        if (recorder_)
            recorder_->drawColor(clear.r, clear.g, clear.b, clear.a);
        fillRect(area);
    }
    SDL_RenderSetClipRect(renderer_, &area);
    if (recorder_)
        recorder_->clip(&area);

    const std::vector<Vertex>& source = queue.vertices();
    vertices_.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        const Vec2 p = designToWindow(viewport, v.position);
        vertices_[i] = {{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
    }
    const int* indices = queue.indices().data();
    for (const DrawBatch& batch : queue.batches()) {
        const auto [from, end] = queue.visibleIndices(batch);
        if (from == end)
            continue;  // under a later opaque cover
        SDL_Texture* texture = textureFor(batch.texture);
        drawing_ = texture ? batch.texture : 0;
        const SDL_BlendMode mode = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : batch.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                                      : SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        if (recorder_ && texture)
            recorder_->textureBlend(drawing_, mode);
        else if (recorder_)
            recorder_->drawBlend(mode);
        drawBatch(texture, indices + from, static_cast<int>(end - from));
    }
}

// Upright quads, the bulk of every frame, are copied as rectangles: exact on
// every renderer, and much cheaper than triangles on the software one, whose
// triangle filler also misplaces texels on large textures. Anything else is
// drawn as triangles.
void SdlRenderer::drawBatch(SDL_Texture* texture, const int* indices, int count) {
    int run = 0;  // start of the pending triangles
    int i = 0;
    while (i < count) {
        if (i + 6 <= count && drawUprightQuad(texture, indices + i)) {
            drawTriangles(texture, indices + run, i - run);
            i += 6;
            run = i;
        } else {
            i += 3;
        }
    }
    drawTriangles(texture, indices + run, count - run);
}

void SdlRenderer::drawTriangles(SDL_Texture* texture, const int* indices, int count) {
    if (count <= 0)
        return;
    // The indices count from the start of the frame's vertices, so the whole array is passed even
    // for a few triangles.
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices, count);
    if (recorder_)
        recorder_->geometry(drawing_, vertices_.data(), indices, count);
}

bool SdlRenderer::drawUprightQuad(SDL_Texture* texture, const int* q) {
    // The queue writes a quad as (0 1 2) (0 2 3) over bottom-left, bottom-right,
    // top-right, top-left.
    if (q[3] != q[0] || q[4] != q[2] || q[1] != q[0] + 1 || q[2] != q[0] + 2 || q[5] != q[0] + 3) {
        return false;
    }
    // The six indices matched, for example 8 9 10 8 10 11, so the four corners lie side by side
    // from q[0].
    const SDL_Vertex* v = &vertices_[static_cast<std::size_t>(q[0])];
    const auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // The comparison is exact: a quad turned even slightly goes to the triangles.
    const bool upright = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                         v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
    const bool uprightUv =
        v[0].tex_coord.y == v[1].tex_coord.y && v[1].tex_coord.x == v[2].tex_coord.x &&
        v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x;
    // A fill or copy takes a single colour, so gradients are refused. Texture coordinates do not
    // matter without a texture.
    if (!upright || (texture && !uprightUv) || !same(v[0].color, v[1].color) ||
        !same(v[0].color, v[2].color) || !same(v[0].color, v[3].color)) {
        return false;
    }
    // A mirrored quad has its corners swapped, so the smaller coordinate and the absolute
    // difference give a rectangle of positive size.
    const float x0 = std::fmin(v[0].position.x, v[2].position.x);
    const float y0 = std::fmin(v[0].position.y, v[2].position.y);
    const SDL_FRect dst{x0, y0, std::fabs(v[2].position.x - v[0].position.x),
                        std::fabs(v[2].position.y - v[0].position.y)};
    const SDL_Color c = v[0].color;
    // The blend mode was already set on the renderer by draw(); only the colour is missing.
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        if (recorder_) {
            recorder_->drawColor(c.r, c.g, c.b, c.a);
            recorder_->fillRect(dst.x, dst.y, dst.w, dst.h);
        }
        return true;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const float u0 = std::fmin(v[0].tex_coord.x, v[1].tex_coord.x);
    const float u1 = std::fmax(v[0].tex_coord.x, v[1].tex_coord.x);
    const float t0 = std::fmin(v[0].tex_coord.y, v[3].tex_coord.y);
    const float t1 = std::fmax(v[0].tex_coord.y, v[3].tex_coord.y);
    // SDL_Rect counts whole texels, so the coordinates are scaled and rounded: u from 0.25 to 0.5
    // on a texture 256 wide gives x = 64 and w = 64.
    const SDL_Rect src{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(t0 * h)),
                       static_cast<int>(std::lround((u1 - u0) * w)),
                       static_cast<int>(std::lround((t1 - t0) * h))};
    // True with nothing drawn: the part rounds to no texels, and false would pass the quad on to
    // the triangles.
    if (src.w <= 0 || src.h <= 0)
        return true;
    // Screen y grows downwards: the picture is upright when the top-left
    // corner (v[3]) carries the smaller v and lies above the bottom-left one.
    const bool mirrorX =
        (v[1].tex_coord.x < v[0].tex_coord.x) != (v[1].position.x < v[0].position.x);
    const bool mirrorY =
        (v[3].tex_coord.y > v[0].tex_coord.y) != (v[3].position.y > v[0].position.y);
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // Colour and alpha modulation stay on the texture after a copy, so they are set anew before
    // each one.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    if (recorder_) {
        recorder_->textureMod(drawing_, c.r, c.g, c.b, c.a);
        recorder_->copy(drawing_, src, dst, flip);
    }
    return true;
}

}  // namespace engine
