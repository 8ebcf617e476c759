#pragma once

// Decoding and saving of pictures. Headers are read by hand before anything is
// decoded, so a file that claims an enormous size is refused before a single
// pixel buffer exists. Every function is safe to call from several threads at
// once (atlases are decoded in parallel).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/TextureDevice.h"

namespace engine {

/// Largest picture accepted: 4096 x 4096 pixels, 64 MB of RGBA.
constexpr std::int64_t kMaxImagePixels = 4096LL * 4096LL;
/// Longest side accepted, so a 1 x 16M strip cannot pass the pixel bound.
constexpr int kMaxImageSide = 8192;

enum class ImageFormat { Unknown, Png, Jpeg };

/// Where a picture trimmed by the asset pipeline sat in its untrimmed
/// canvas, from the PNG chunks vpAg (canvas size) and oFFs (where the stored
/// pixels start), both in pixels. Empty (canvasWidth 0) for a whole picture.
struct ImagePlacement {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int left = 0;
    int top = 0;
    bool trimmed() const { return canvasWidth > 0; }
};

struct ImageHeader {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
    /// No pixel can be transparent: a PNG without alpha or transparency
    /// chunk, or a JPEG.
    bool opaque = false;
    /// Only kept when it is consistent: the pixels lie inside the canvas.
    ImagePlacement placement;
};

/// Recognises the format from its signature and reads the picture size from
/// the PNG IHDR chunk or the JPEG frame header, and a PNG's placement and
/// transparency from its chunks before the pixel data. False, with a reason in error,
/// for an unknown format, a truncated header or a size outside the bounds.
bool readImageHeader(const void* data, std::size_t size, ImageHeader& out, std::string& error);

/// Decodes a PNG or JPEG held in memory into out (RGBA, rows top to bottom).
/// On failure out is left empty and error says why.
bool decodeImage(const void* data, std::size_t size, PixelBuffer& out, std::string& error);

/// Reads a whole file and decodes it like decodeImage; header, when given,
/// receives what readImageHeader found.
bool decodeImageFile(const std::string& path, PixelBuffer& out, std::string& error,
                     ImageHeader* header = nullptr);

/// Writes pixels as a PNG, RGB when withAlpha is false, through
/// writeFileAtomically (AtomicFile.h), so a reader never sees half a file.
/// Logs and returns false on failure.
bool savePng(const PixelBuffer& pixels, const std::string& path, bool withAlpha);

/// A backend's screenshot: the frame it kept, as an RGB PNG at path; false
/// with a log line when it kept none.
bool saveKeptFrame(const PixelBuffer& frame, const std::string& path);

}  // namespace engine
