#pragma once

// The file --record-draws writes: every SDL drawing call the renderer made,
// frame by frame, so that a bare SDL program can make exactly the same calls
// (tools/bench --window compares the game with it). Plain data, native byte
// order: the file is read back on the machine that wrote it.
//
//   "VKDRAWS1"
//   then records, each an Op byte followed by its fields:
//   Texture   u32 handle, u32 width, u32 height, u32 pathBytes, path
//             (the picture file the texture was decoded from)
//   Pixels    u32 handle, u32 width, u32 height, width * height * 4 RGBA bytes
//             (a texture made in memory)
//   Clip      i32 x, y, w, h (w < 0: no clip)
//   DrawBlend u8 SDL_BlendMode
//   DrawColor u8 r, g, b, a
//   Clear
//   FillRect  f32 x, y, w, h
//   TexBlend  u32 handle, u8 SDL_BlendMode
//   TexMod    u32 handle, u8 r, g, b, a
//   Copy      u32 handle, i32 src x, y, w, h, f32 dst x, y, w, h, u8 SDL_RendererFlip
//   Geometry  u32 handle (0: none), u32 vertexCount, SDL_Vertex[vertexCount],
//             u32 indexCount, i32[indexCount]
//   Present   (the end of a frame)
//   Art       u32 width, u32 height: from here on the drawing goes into a
//             software surface of that size, on a renderer of its own (the
//             textures follow again); 0 x 0: into the window again
//   Magnify   i32 x, y, w, h: the end of a frame drawn into the art surface,
//             which is put on the window magnified onto that rectangle, the
//             rest black (see MagnifiedWindow.h)

#include <cstdint>

namespace engine::drawrecord {

inline constexpr char kMagic[8] = {'V', 'K', 'D', 'R', 'A', 'W', 'S', '1'};

enum class Op : std::uint8_t {
    Texture = 1,
    Pixels,
    Clip,
    DrawBlend,
    DrawColor,
    Clear,
    FillRect,
    TexBlend,
    TexMod,
    Copy,
    Geometry,
    Present,
    Art,
    Magnify,
};

}  // namespace engine::drawrecord
