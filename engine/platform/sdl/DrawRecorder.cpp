#include "engine/platform/sdl/DrawRecorder.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

DrawRecorder::~DrawRecorder() {
    close();
}

bool DrawRecorder::open(const std::string& path) {
    // A file still being recorded is finished first, even if the new one then cannot be opened.
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        log("draw record: cannot write %s", path.c_str());
        return false;
    }
    std::fwrite(drawrecord::kMagic, 1, sizeof drawrecord::kMagic, file_);
    return true;
}

void DrawRecorder::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void DrawRecorder::op(drawrecord::Op op) {
    put(static_cast<std::uint8_t>(op));
}

void DrawRecorder::texture(std::uint32_t handle, int width, int height, const std::string& path) {
    op(drawrecord::Op::Texture);
    put(handle);
    put(static_cast<std::uint32_t>(width));
    put(static_cast<std::uint32_t>(height));
    // The length comes first because the path is written without a terminating zero.
    put(static_cast<std::uint32_t>(path.size()));
    std::fwrite(path.data(), 1, path.size(), file_);
}

void DrawRecorder::pixels(std::uint32_t handle, int width, int height, const std::uint8_t* rgba) {
    op(drawrecord::Op::Pixels);
    put(handle);
    put(static_cast<std::uint32_t>(width));
    put(static_cast<std::uint32_t>(height));
    std::fwrite(rgba, 4, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), file_);
}

void DrawRecorder::clip(const SDL_Rect* rect) {
    op(drawrecord::Op::Clip);
    // A null rect means clipping is off; the width of -1 is the format's mark for that.
    const SDL_Rect none{0, 0, -1, -1};
    const SDL_Rect& r = rect ? *rect : none;
    put(std::int32_t{r.x});
    put(std::int32_t{r.y});
    put(std::int32_t{r.w});
    put(std::int32_t{r.h});
}

void DrawRecorder::drawBlend(int mode) {
    op(drawrecord::Op::DrawBlend);
    put(static_cast<std::uint8_t>(mode));
}

void DrawRecorder::drawColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    op(drawrecord::Op::DrawColor);
    const std::uint8_t c[4] = {r, g, b, a};
    // The array is passed by reference, so sizeof in put covers all four bytes.
    put(c);
}

void DrawRecorder::clear() {
    op(drawrecord::Op::Clear);
}

void DrawRecorder::fillRect(float x, float y, float w, float h) {
    op(drawrecord::Op::FillRect);
    const float r[4] = {x, y, w, h};
    put(r);
}

void DrawRecorder::textureBlend(std::uint32_t handle, int mode) {
    op(drawrecord::Op::TexBlend);
    put(handle);
    put(static_cast<std::uint8_t>(mode));
}

void DrawRecorder::textureMod(std::uint32_t handle, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                              std::uint8_t a) {
    op(drawrecord::Op::TexMod);
    put(handle);
    const std::uint8_t c[4] = {r, g, b, a};
    put(c);
}

void DrawRecorder::copy(std::uint32_t handle, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    op(drawrecord::Op::Copy);
    put(handle);
    const std::int32_t s[4] = {src.x, src.y, src.w, src.h};
    const float d[4] = {dst.x, dst.y, dst.w, dst.h};
    put(s);
    put(d);
    put(static_cast<std::uint8_t>(flip));
}

// Indices {5, 7, 5, 9} give a highest of 9 and a remap_ of ten slots at -1. An index met for the
// first time takes the next free number, so vertices 5, 7 and 9 are written and the indices become
// {0, 1, 0, 2}, their order kept. Indices must not be negative. A count of 0 writes a record with
// both counts 0.
void DrawRecorder::geometry(std::uint32_t handle, const SDL_Vertex* vertices, const int* indices,
                            int count) {
    int highest = -1;
    for (int i = 0; i < count; ++i)
        highest = std::max(highest, indices[i]);
    remap_.assign(static_cast<std::size_t>(highest) + 1, -1);
    used_.clear();
    renumbered_.clear();
    for (int i = 0; i < count; ++i) {
        int& slot = remap_[static_cast<std::size_t>(indices[i])];
        if (slot < 0) {
            slot = static_cast<int>(used_.size());
            used_.push_back(vertices[indices[i]]);
        }
        renumbered_.push_back(slot);
    }
    op(drawrecord::Op::Geometry);
    put(handle);
    put(static_cast<std::uint32_t>(used_.size()));
    std::fwrite(used_.data(), sizeof(SDL_Vertex), used_.size(), file_);
    put(static_cast<std::uint32_t>(renumbered_.size()));
    std::fwrite(renumbered_.data(), sizeof(int), renumbered_.size(), file_);
}

void DrawRecorder::present() {
    op(drawrecord::Op::Present);
}

void DrawRecorder::art(int width, int height) {
    op(drawrecord::Op::Art);
    put(static_cast<std::uint32_t>(width));
    put(static_cast<std::uint32_t>(height));
}

void DrawRecorder::magnify(const SDL_Rect& area) {
    op(drawrecord::Op::Magnify);
    const std::int32_t r[4] = {area.x, area.y, area.w, area.h};
    put(r);
}

}  // namespace engine
