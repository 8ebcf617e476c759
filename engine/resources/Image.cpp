/*
 * Fills an Image from memory or from a file, then saves it as PNG or uploads it as a texture. Both
 * init calls end in decode, and failures pass through fail, so an image holds either a whole
 * picture with its format or nothing.
 */
#include "engine/resources/Image.h"

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"

namespace engine {

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

// Also wipes what an earlier successful init left behind. Returns false so that callers can return
// its result directly.
bool Image::fail(const std::string& what, const std::string& error) {
    pixels_ = {};
    format_ = ImageFormat::Unknown;
    log("Image: cannot decode %s: %s", what.c_str(), error.c_str());
    return false;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    return decode(data, size, "picture data");
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    // isFileExist first: the lookup would log a second line for a missing file.
    if (!files.isFileExist(path))
        return fail(path, "file not found");
    std::string bytes;
    if (!files.getContents(files.fullPathForFilename(path), bytes))
        return fail(path, "file cannot be read");
    return decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), path);
}

// The pixels are decoded only if the header was accepted, and error comes from whichever step
// failed. The format is set last, once the pixels are there.
bool Image::decode(const unsigned char* data, std::size_t size, const std::string& what) {
    ImageHeader header;
    std::string error;
    // decodeImage reads the header again; it is read here only for the format.
    if (!readImageHeader(data, size, header, error) || !decodeImage(data, size, pixels_, error))
        return fail(what, error);
    format_ = header.format;
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (isEmpty()) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    return savePng(pixels_, path, !isToRGB);
}

Texture* Image::createTexture(const std::string& key) const {
    if (isEmpty()) {
        log("Image: no pixels for texture %s", key.c_str());
        return nullptr;
    }
    TextureDevice* device = EngineContext::current().textures;
    // The empty source path marks a picture without a file, which the device has to keep. With no
    // device the handle is 0, and Texture::create is still called with it.
    const TextureHandle handle = device ? device->createTexture(pixels_, "") : 0;
    return Texture::create(handle, pixels_.width, pixels_.height, key);
}

}  // namespace engine
