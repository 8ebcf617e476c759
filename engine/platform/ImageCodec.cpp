/*
 * Turns picture bytes or files into a tightly packed RGBA PixelBuffer, and such buffers back into
 * PNG files. Decoding first parses the header by hand, so format and size limits are checked
 * before pixels are allocated. PNG data then goes through libpng and JPEG data through SDL_image,
 * and either result must match the size in the header. A failed decode returns false with a reason
 * in error and leaves the buffer empty. Saving goes from the buffer to an SDL surface, to a PNG
 * held in a string, to the atomic file writer.
 */
#include "engine/platform/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A file larger than this cannot be a picture within the pixel bound worth reading.
constexpr long kMaxImageFileBytes = 256L * 1024 * 1024;

// Big-endian, as PNG stores its numbers: bytes 0, 0, 1, 0 give 256. Widening to unsigned first
// keeps a top byte of 0x80 or more from shifting into a sign bit.
std::uint32_t readBe32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// JPEG's two-byte numbers, also high byte first: 0x01, 0x2c gives 300. The caller makes sure that
// both bytes exist.
int readBe16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// Accepts a size only if each side and the pixel total are within bounds; out stays untouched
// otherwise. The sides are compared while unsigned, so a huge value cannot turn negative, and the
// product is taken in 64 bits so it cannot overflow.
bool checkSize(std::uint32_t width, std::uint32_t height, ImageHeader& out, std::string& error) {
    if (width == 0 || height == 0) {
        error = "picture has no pixels";
        return false;
    }
    if (width > static_cast<std::uint32_t>(kMaxImageSide) ||
        height > static_cast<std::uint32_t>(kMaxImageSide) ||
        std::int64_t{width} * std::int64_t{height} > kMaxImagePixels) {
        error = "picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// The chunks between IHDR and the pixel data: transparency and placement.
void readPngChunks(const std::uint8_t* p, std::size_t size, ImageHeader& out) {
    ImagePlacement canvas, offset;
    bool haveCanvas = false, haveOffset = false;
    // Starts just past the signature, at IHDR, which the walk steps over like any other chunk.
    std::size_t pos = 8;
    while (pos + 8 <= size) {
        const std::uint32_t length = readBe32(p + pos);
        const std::uint8_t* type = p + pos + 4;
        const std::size_t data = pos + 8;
        // The loop condition guarantees data <= size, so the subtraction cannot wrap, and a length
        // reaching past the end stops the walk before its data is read.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 ||
            length > size - data) {
            break;
        }
        const std::uint8_t* d = p + data;
        if (std::memcmp(type, "tRNS", 4) == 0)
            out.opaque = false;
        // Both in pixels (unit 0), as the asset pipeline writes them.
        if (std::memcmp(type, "vpAg", 4) == 0 && length == 9 && d[8] == 0) {
            // Capping at 2^30 lets the value fit an int and leaves room to add the picture's side
            // below without overflow.
            canvas.canvasWidth = static_cast<int>(std::min<std::uint32_t>(readBe32(d), 1u << 30));
            canvas.canvasHeight =
                static_cast<int>(std::min<std::uint32_t>(readBe32(d + 4), 1u << 30));
            haveCanvas = true;
        }
        if (std::memcmp(type, "oFFs", 4) == 0 && length == 9 && d[8] == 0) {
            offset.left = static_cast<int>(std::min<std::uint32_t>(readBe32(d), 1u << 30));
            offset.top = static_cast<int>(std::min<std::uint32_t>(readBe32(d + 4), 1u << 30));
            haveOffset = true;
        }
        // Skips the data and the four-byte checksum, which is not verified here. A chunk at 8 with
        // length 13 has its data at 16, so the next one starts at 33.
        pos = data + length + 4;
    }
    // An offset without a canvas size is ignored, while a canvas without an offset puts the
    // picture at 0, 0.
    if (!haveCanvas)
        return;
    ImagePlacement placed{canvas.canvasWidth, canvas.canvasHeight, haveOffset ? offset.left : 0,
                          haveOffset ? offset.top : 0};
    // The picture must lie wholly on its canvas: 40x30 at left 60, top 50 just fits 100x80, while
    // left 61 drops the placement and keeps the picture.
    const bool inside = placed.canvasWidth <= kMaxImageSide &&
                        placed.canvasHeight <= kMaxImageSide &&
                        placed.left + out.width <= placed.canvasWidth &&
                        placed.top + out.height <= placed.canvasHeight;
    if (inside)
        out.placement = placed;
}

bool readPngHeader(const std::uint8_t* p, std::size_t size, ImageHeader& out, std::string& error) {
    // Signature, then the IHDR chunk: length 13, type, width, height, depth, colour type.
    if (size < 26 || readBe32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        error = "PNG header truncated or malformed";
        return false;
    }
    if (!checkSize(readBe32(p + 16), readBe32(p + 20), out, error))
        return false;
    // Grey, RGB and palette pictures have no alpha channel; a tRNS chunk may
    // still make some of their pixels transparent.
    const std::uint8_t colourType = p[25];
    // Set before the chunk walk, which may clear it again on finding tRNS.
    out.opaque = colourType == 0 || colourType == 2 || colourType == 3;
    readPngChunks(p, size, out);
    return true;
}

bool isJpegFrameMarker(int marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Steps from marker to marker until a frame header gives the size. Running out of data, a broken
// length or an early scan all leave the loop for the one error at the end.
bool readJpegHeader(const std::uint8_t* p, std::size_t size, ImageHeader& out, std::string& error) {
    // Past the two-byte start marker that readImageHeader has already matched.
    std::size_t pos = 2;
    while (pos < size) {
        if (p[pos] != 0xff)
            break;
        while (pos < size && p[pos] == 0xff)
            ++pos;  // fill bytes
        if (pos >= size)
            break;
        const int marker = p[pos++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            continue;  // no length
        if (marker == 0xd9 || marker == 0xda)
            break;  // end or scan before any frame header
        if (pos + 2 > size)
            break;
        // The length counts its own two bytes, so less than 2 is malformed, and adding it to pos
        // lands on the next marker.
        const int length = readBe16(p + pos);
        if (length < 2)
            break;
        if (isJpegFrameMarker(marker)) {
            // Relative to pos, the precision is at 2, the height at 3 and 4 and the width at 5 and
            // 6, hence seven readable bytes.
            if (length < 8 || pos + 7 > size)
                break;
            // length, precision, height, width
            return checkSize(static_cast<std::uint32_t>(readBe16(p + pos + 5)),
                             static_cast<std::uint32_t>(readBe16(p + pos + 3)), out, error);
        }
        pos += static_cast<std::size_t>(length);
    }
    error = "JPEG has no readable frame header";
    return false;
}

void initDecoders() {
    // IMG_Init is not safe to race; after this the loaders only read its state.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Appends row by row into reserved memory: one copy, and no zero fill of a
// buffer that is overwritten at once.
void copyRows(const SDL_Surface* rgba, PixelBuffer& out) {
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.clear();
    out.rgba.reserve(rowBytes * static_cast<std::size_t>(rgba->h));
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which may exceed the width times four; copying only rowBytes
        // drops any padding.
        const std::uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        out.rgba.insert(out.rgba.end(), row, row + rowBytes);
    }
}

bool copyToRgba(SDL_Surface* decoded, PixelBuffer& out, std::string& error) {
    // PNGs with alpha decode as RGBA already: no conversion pass for them.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        copyRows(decoded, out);
        return true;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = std::string("cannot convert picture: ") + SDL_GetError();
        return false;
    }
    copyRows(rgba, out);
    SDL_FreeSurface(rgba);
    return true;
}

// An SDL stream that appends to a string, so a PNG is encoded in memory and
// reaches the disk only through the atomic writer.
struct StringStream {
    std::string* out;
    std::size_t at = 0;
};

Sint64 streamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<StringStream*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<StringStream*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->at)
                                                : static_cast<Sint64>(s->out->size());
    // SDL_SetError returns -1, which is what a failed seek has to report.
    if (base + offset < 0)
        return SDL_SetError("seek before the start");
    s->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s->at);
}

std::size_t streamRead(SDL_RWops*, void*, std::size_t, std::size_t) {
    SDL_SetError("write-only stream");
    return 0;
}

std::size_t streamWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* s = static_cast<StringStream*>(rw->hidden.unknown.data1);
    const std::size_t n = size * count;
    // Grows the string only when the write passes its end, so going back to overwrite keeps what
    // follows. After a seek past the end, the gap is filled with zero bytes.
    if (s->out->size() < s->at + n)
        s->out->resize(s->at + n);
    std::memcpy(s->out->data() + s->at, data, n);
    s->at += n;
    // SDL expects the number of objects written, not of bytes.
    return count;
}

// Frees only the SDL wrapper; the StringStream and the string outlive it.
int streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return false;
    StringStream stream{&out};
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    // The final 1 has the writer close the stream, which frees rw through streamClose, so it is
    // not freed here.
    return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

// A PNG decoded by libpng straight into the buffer: one copy of the pixels
// instead of a decoded surface, a converted one and the buffer, so decoding
// the atlases side by side at start-up does not take twice their memory.
bool decodePng(const void* data, std::size_t size, const ImageHeader& header, PixelBuffer& out,
               std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("cannot decode picture: ") + image.message;
        return false;
    }
    // The buffer below is sized from what libpng read, so this check holds that to the bounds
    // checkSize enforced. libpng's state must be freed by hand here because png_image_finish_read,
    // which otherwise does so, is not reached.
    if (static_cast<int>(image.width) != header.width ||
        static_cast<int>(image.height) != header.height) {
        png_image_free(&image);
        error = "decoded size differs from the header";
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which computes the byte count from the chosen format: a 3x2
    // picture takes 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = header.width;
    out.height = header.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("cannot decode picture: ") + image.message;
        out = {};
        return false;
    }
    return true;
}

}  // namespace

bool readImageHeader(const void* data, std::size_t size, ImageHeader& out, std::string& error) {
    out = {};
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < 4) {
        error = "no picture data";
        return false;
    }
    if (size >= 8 && std::memcmp(p, kPngSignature, 8) == 0) {
        out.format = ImageFormat::Png;
        return readPngHeader(p, size, out, error);
    }
    if (p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff) {
        out.format = ImageFormat::Jpeg;
        // JPEG has no alpha channel.
        out.opaque = true;
        return readJpegHeader(p, size, out, error);
    }
    error = "unknown picture format";
    return false;
}

namespace {

// Fills header as far as parsing got, even when decoding then fails.
bool decodeWithHeader(const void* data, std::size_t size, PixelBuffer& out, std::string& error,
                      ImageHeader& header) {
    out = {};
    if (!readImageHeader(data, size, header, error))
        return false;
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "picture data too large";
        return false;
    }
    if (header.format == ImageFormat::Png)
        return decodePng(data, size, header, out, error);
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* decoded = IMG_LoadJPG_RW(rw);
    // The stream only borrowed data, so closing it here covers both outcomes and leaves the
    // caller's bytes alone.
    SDL_RWclose(rw);
    if (!decoded) {
        error = std::string("cannot decode picture: ") + IMG_GetError();
        return false;
    }
    bool ok = false;
    if (decoded->w != header.width || decoded->h != header.height) {
        error = "decoded size differs from the header";
    } else {
        ok = copyToRgba(decoded, out, error);
    }
    SDL_FreeSurface(decoded);
    if (!ok)
        out = {};
    return ok;
}

}  // namespace

bool decodeImage(const void* data, std::size_t size, PixelBuffer& out, std::string& error) {
    ImageHeader header;
    return decodeWithHeader(data, size, out, error, header);
}

bool decodeImageFile(const std::string& path, PixelBuffer& out, std::string& error,
                     ImageHeader* header) {
    out = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // Stays at -1 when the file cannot be measured; that, an empty file, one over the limit and a
    // short read all leave bytes empty and share one error.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length > 0 && length <= kMaxImageFileBytes && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.resize(static_cast<std::size_t>(length));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
    }
    std::fclose(file);
    if (bytes.empty()) {
        error = "cannot read " + path;
        return false;
    }
    ImageHeader read;
    if (!decodeWithHeader(bytes.data(), bytes.size(), out, error, header ? *header : read)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool savePng(const PixelBuffer& pixels, const std::string& path, bool withAlpha) {
    // Multiplied in 64 bits so large sides cannot overflow. The buffer must hold exactly four
    // bytes a pixel: 2x2 needs 16.
    const std::int64_t count = std::int64_t{pixels.width} * pixels.height;
    if (pixels.width <= 0 || pixels.height <= 0 || count > kMaxImagePixels ||
        pixels.rgba.size() != static_cast<std::size_t>(count) * 4) {
        log("savePng: %s: bad pixel buffer %dx%d", path.c_str(), pixels.width, pixels.height);
        return false;
    }
    initDecoders();
    // SDL only reads the pixels; the surface never writes through this pointer.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32,
        pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* toSave = rgba;
    // Converting to RGB24 drops the alpha bytes without blending, so transparent pixels keep their
    // stored colour.
    if (rgba && !withAlpha)
        toSave = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
    std::string png;
    const bool encoded = toSave && encodePng(toSave, png);
    if (!encoded)
        log("savePng: cannot encode %s: %s", path.c_str(), SDL_GetError());
    // Without a conversion both names point to one surface, which must be freed once;
    // SDL_FreeSurface accepts null.
    if (toSave != rgba)
        SDL_FreeSurface(toSave);
    SDL_FreeSurface(rgba);
    // A failed encode never reaches the file writer, so a file already at path stays as it was.
    return encoded && writeFileAtomically(path, png);
}

bool saveKeptFrame(const PixelBuffer& frame, const std::string& path) {
    if (frame.rgba.empty()) {
        log("screenshot %s: no frame was kept (requestRaster before the frame)", path.c_str());
        return false;
    }
    return savePng(frame, path, false);
}

}  // namespace engine
