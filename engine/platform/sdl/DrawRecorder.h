#pragma once

// Writes the SDL drawing calls of every frame to a file (see DrawRecord.h).
// Costs nothing when not open.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/sdl/DrawRecord.h"

struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;

namespace engine {

class DrawRecorder {
  public:
    DrawRecorder() = default;
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    /// False, with a log line, when the file cannot be written.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    void texture(std::uint32_t handle, int width, int height, const std::string& path);
    void pixels(std::uint32_t handle, int width, int height, const std::uint8_t* rgba);
    void clip(const SDL_Rect* rect);
    void drawBlend(int mode);
    void drawColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void clear();
    void fillRect(float x, float y, float w, float h);
    void textureBlend(std::uint32_t handle, int mode);
    void textureMod(std::uint32_t handle, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                    std::uint8_t a);
    void copy(std::uint32_t handle, const SDL_Rect& src, const SDL_FRect& dst, int flip);
    /// Only the vertices the indices use are written, renumbered.
    void geometry(std::uint32_t handle, const SDL_Vertex* vertices, const int* indices, int count);
    void present();
    void art(int width, int height);
    void magnify(const SDL_Rect& area);

  private:
    void op(drawrecord::Op op);
    template <class T>
    void put(const T& value) {
        std::fwrite(&value, sizeof value, 1, file_);
    }

    std::FILE* file_ = nullptr;
    std::vector<int> remap_;
    std::vector<SDL_Vertex> used_;
    std::vector<int> renumbered_;
};

}  // namespace engine
