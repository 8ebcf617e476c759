// Any bytes given to the picture decoder: no crash, no sanitizer report, and a
// picture is only ever produced within the size bounds its header declared.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PixelBuffer px;
    std::string error;
    if (!engine::decodeImage(data, size, px, error)) {
        if (error.empty() || !px.rgba.empty())
            __builtin_trap();
        return 0;
    }
    engine::ImageHeader header;
    if (!engine::readImageHeader(data, size, header, error))
        __builtin_trap();
    if (px.width != header.width || px.height != header.height)
        __builtin_trap();
    if (px.width <= 0 || px.height <= 0 || px.width > engine::kMaxImageSide ||
        px.height > engine::kMaxImageSide ||
        std::int64_t{px.width} * px.height > engine::kMaxImagePixels) {
        __builtin_trap();
    }
    if (px.rgba.size() != static_cast<std::size_t>(px.width) * px.height * 4)
        __builtin_trap();
    return 0;
}
