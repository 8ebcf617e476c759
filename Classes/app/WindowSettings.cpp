#include "app/WindowSettings.h"

#include "app/LaunchOptions.h"
#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "frontend/GameOptions.h"

namespace window_settings {

namespace {
bool sane(int width, int height) {
    using namespace game_options;
    return width >= kMinWindowWidth && height >= kMinWindowHeight && width <= kMaxWindowSide &&
           height <= kMaxWindowSide;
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
        const engine::PixelSize size =
            game_options::storedWindowSize({config.windowWidth, config.windowHeight});
        config.windowWidth = size.width;
        config.windowHeight = size.height;
        if (stored.getIntegerForKey(settings_keys::kWindowPlaced, 0) == 1) {
            config.windowX = stored.getIntegerForKey(settings_keys::kWindowX, 0);
            config.windowY = stored.getIntegerForKey(settings_keys::kWindowY, 0);
        }
    }
    if (!options.fullscreen)
        config.fullscreen = game_options::readSwitch(settings_keys::kWindowFullscreen, false);
    config.vsync = game_options::vsync();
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
