#pragma once

// Decoding and saving of pictures. Headers are read by hand before anything is
// decoded, so a file that claims an enormous size is refused before a single
// pixel buffer exists. Every function is safe to call from several threads at
// once (atlases are decoded in parallel).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Backend.h"

namespace engine {

/// Largest picture accepted: 4096 x 4096 pixels, 64 MB of RGBA.
constexpr std::int64_t kMaxImagePixels = 4096LL * 4096LL;
/// Longest side accepted, so a 1 x 16M strip cannot pass the pixel bound.
constexpr int kMaxImageSide = 8192;

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
};

/// Recognises the format from its signature and reads the picture size from
/// the PNG IHDR chunk or the JPEG frame header. False, with a reason in error,
/// for an unknown format, a truncated header or a size outside the bounds.
bool readImageHeader(const void* data, std::size_t size, ImageHeader& out, std::string& error);

/// Decodes a PNG or JPEG held in memory into out (RGBA, rows top to bottom).
/// On failure out is left empty and error says why.
bool decodeImage(const void* data, std::size_t size, PixelBuffer& out, std::string& error);

/// Reads a whole file and decodes it like decodeImage.
bool decodeImageFile(const std::string& path, PixelBuffer& out, std::string& error);

/// Writes pixels as a PNG, RGB when withAlpha is false, through
/// writeFileAtomically (AtomicFile.h), so a reader never sees half a file.
/// Logs and returns false on failure.
bool savePng(const PixelBuffer& pixels, const std::string& path, bool withAlpha);

}  // namespace engine
