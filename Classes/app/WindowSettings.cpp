/*
 * Works out how the window opens and keeps its place for the next launch. windowFor starts from
 * the command line's config and lays stored values over it where the options leave room; remember
 * writes the same keys back from the live window. Both pass sizes through sane, so a size out of
 * range is neither stored nor used.
 */
#include "app/WindowSettings.h"

#include "app/LaunchOptions.h"
#include "app/SettingsKeys.h"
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
    // A size given on the command line skips the stored position too, not just the stored size.
    if (!options.sizeGiven) {
        const int width = stored.getIntegerForKey(settings_keys::kWindowWidth, 0);
        const int height = stored.getIntegerForKey(settings_keys::kWindowHeight, 0);
        // A size never stored reads as 0 by 0, fails this test and leaves the options' size in
        // place.
        if (sane(width, height)) {
            config.windowWidth = width;
            config.windowHeight = height;
        }
        // The flag tells a window stored at 0,0 from one with no stored position, as both read as
        // 0.
        if (stored.getIntegerForKey(settings_keys::kWindowPlaced, 0) == 1) {
            config.windowX = stored.getIntegerForKey(settings_keys::kWindowX, 0);
            config.windowY = stored.getIntegerForKey(settings_keys::kWindowY, 0);
        }
    }
    if (!options.fullscreen)
        config.fullscreen = stored.getIntegerForKey(settings_keys::kWindowFullscreen, 0) == 1;
    return config;
}

void remember(const engine::WindowPlace& place) {
    engine::Settings& stored = engine::Settings::getInstance();
    bool changed = false;
    const auto store = [&](const char* key, int value) {
        // A missing key also reads as 0, so a 0 need not be written: it reads back the same.
        if (stored.getIntegerForKey(key, 0) == value)
            return;
        stored.setIntegerForKey(key, value);
        changed = true;
    };
    store(settings_keys::kWindowFullscreen, place.fullscreen ? 1 : 0);
    if (sane(place.width, place.height)) {
        store(settings_keys::kWindowWidth, place.width);
        store(settings_keys::kWindowHeight, place.height);
    }
    // If either axis is centred there is no full position to keep, and the one stored earlier
    // stays.
    if (place.x != engine::kWindowCentred && place.y != engine::kWindowCentred) {
        store(settings_keys::kWindowX, place.x);
        store(settings_keys::kWindowY, place.y);
        store(settings_keys::kWindowPlaced, 1);
    }
    if (changed)
        stored.flush();
}

}  // namespace window_settings
