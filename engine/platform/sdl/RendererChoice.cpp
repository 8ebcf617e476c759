#include "engine/platform/sdl/RendererChoice.h"

#include <cmath>
#include <filesystem>

namespace engine {

bool hasGpuDevice(const std::string& deviceFolder) {
#ifdef __linux__
    std::error_code ec;
    for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card"))
            return true;
    }
    return false;
#else
    (void)deviceFolder;
    return true;
#endif
}

Drawing chooseDrawing(bool accelerated, float pixelsPerPoint, float artScale) {
    if (accelerated)
        return Drawing::Accelerated;
    // A window a pixel wider or taller than the art keeps the scale exactly;
    // the tolerance only absorbs float rounding.
    const bool artsOwn = artScale > 0 && std::fabs(pixelsPerPoint - artScale) < 1e-4f * artScale;
    return artsOwn || artScale <= 0 ? Drawing::Software : Drawing::Magnified;
}

}  // namespace engine
