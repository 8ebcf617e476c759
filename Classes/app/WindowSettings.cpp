#include "app/WindowSettings.h"

#include "app/LaunchOptions.h"
#include "engine/resources/Settings.h"

namespace window_settings {

namespace {
bool sane(int width, int height) {
    return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}
}  // namespace

engine::BackendConfig fromCommandLine(const LaunchOptions& options) {
    engine::BackendConfig config;
    config.windowWidth = options.width;
    config.windowHeight = options.height;
    config.fullscreen = options.fullscreen;
    return config;
}

engine::BackendConfig windowFor(const LaunchOptions& options) {
    engine::BackendConfig config = fromCommandLine(options);
    engine::Settings& stored = engine::Settings::getInstance();
    if (!options.sizeGiven) {
        const int width = stored.getIntegerForKey(kWidth, 0);
        const int height = stored.getIntegerForKey(kHeight, 0);
        if (sane(width, height)) {
            config.windowWidth = width;
            config.windowHeight = height;
        }
        if (stored.getIntegerForKey(kPlaced, 0) == 1) {
            config.windowX = stored.getIntegerForKey(kX, 0);
            config.windowY = stored.getIntegerForKey(kY, 0);
        }
    }
    if (!options.fullscreen)
        config.fullscreen = stored.getIntegerForKey(kFullscreen, 0) == 1;
    return config;
}

void remember(const engine::WindowPlace& place) {
    engine::Settings& stored = engine::Settings::getInstance();
    bool changed = false;
    const auto store = [&](const char* key, int value) {
        if (stored.getIntegerForKey(key, 0) == value)
            return;
        stored.setIntegerForKey(key, value);
        changed = true;
    };
    store(kFullscreen, place.fullscreen ? 1 : 0);
    if (sane(place.width, place.height)) {
        store(kWidth, place.width);
        store(kHeight, place.height);
    }
    if (place.x != engine::kWindowCentred && place.y != engine::kWindowCentred) {
        store(kX, place.x);
        store(kY, place.y);
        store(kPlaced, 1);
    }
    if (changed)
        stored.flush();
}

}  // namespace window_settings
