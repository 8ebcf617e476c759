#pragma once

// A decoded picture held in memory (RGBA, rows top to bottom), for pictures
// that do not come from the assets: a download is decoded, saved to the
// writable folder and shown. Decoding goes through the platform's image codec,
// which refuses any picture beyond kMaxImagePixels / kMaxImageSide before a
// pixel buffer exists.

#include <cstddef>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/ImageCodec.h"

namespace engine {

class Texture;

class Image : public Ref {
  public:
    /// An empty image, autoreleased; fill it with one of the init calls.
    static Image* create();

    /// Decodes a PNG or JPEG held in memory, the format recognised from the
    /// data. On failure logs one line, leaves the image empty and returns false.
    bool initWithImageData(const unsigned char* data, std::size_t size);
    /// Decodes a picture file: an absolute path, or a name looked up through
    /// FileUtils' asset search paths. Failure as for initWithImageData.
    bool initWithImageFile(const std::string& path);

    /// True before a successful init and after a failed one.
    bool isEmpty() const { return pixels_.rgba.empty(); }
    /// Width and height in pixels; 0 when empty.
    int getWidth() const { return pixels_.width; }
    int getHeight() const { return pixels_.height; }
    /// Format of the decoded data; Unknown when empty.
    ImageFormat getFileType() const { return format_; }
    /// RGBA bytes, getWidth() * getHeight() * 4 of them; null when empty.
    const unsigned char* getData() const { return isEmpty() ? nullptr : pixels_.rgba.data(); }
    std::size_t getDataLen() const { return pixels_.rgba.size(); }
    /// The same pixels as a buffer the backend and the codec take.
    const PixelBuffer& pixels() const { return pixels_; }

    /// Writes the picture as a PNG (whatever the extension of path), without
    /// its alpha channel when isToRGB. The file is replaced atomically. False,
    /// with a log line, when the image is empty or the file cannot be written.
    bool saveToFile(const std::string& path, bool isToRGB) const;

    /// Uploads a copy of the pixels to the current render device as a texture
    /// (autoreleased) named key; it is not put in the texture cache, so a
    /// picture saved again under the same name never shows a stale copy.
    /// Null, with a log line, when the image is empty.
    Texture* createTexture(const std::string& key) const;

  private:
    Image() = default;
    ~Image() override = default;

    bool decode(const unsigned char* data, std::size_t size, const std::string& what);
    bool fail(const std::string& what, const std::string& error);

    PixelBuffer pixels_;
    ImageFormat format_ = ImageFormat::Unknown;
};

}  // namespace engine
