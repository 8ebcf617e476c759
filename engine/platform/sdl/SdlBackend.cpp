#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Below this the rest of a frame is spun out: SDL_Delay may oversleep by a millisecond.
constexpr double kSpinSeconds = 0.002;
constexpr double kVsyncSlackSeconds = 0.0015;
}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    shutdown();
}

bool SdlBackend::init(const BackendConfig& config) {
    config_ = config;
    // Touch screens report fingers; do not also report them as a mouse, nor the mouse as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(kSubsystems) != 0) {
        log("SDL: cannot start video: %s", SDL_GetError());
        return false;
    }
    started_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config_.windowWidth, config_.windowHeight, flags);
    if (!window_ || !createRenderer()) {
        log("SDL: cannot open a window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        input_.openControllers();
    } else {
        log("SDL: no game controllers: %s", SDL_GetError());
    }
    if (!config_.mute)
        audio_.open();
    frequency_ = SDL_GetPerformanceFrequency();
    frameStart_ = 0;
    updateMapping();
    return true;
}

bool SdlBackend::createRenderer() {
    const Uint32 vsync = config_.unpaced ? 0 : SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
        log("SDL: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("SDL: renderer %s%s", info.name, vsync_ ? " with vsync" : "");
    }
    textures_.attach(renderer_);
    return true;
}

void SdlBackend::shutdown() {
    if (!started_)
        return;
    started_ = false;
    textures_.attach(nullptr);
    input_.closeControllers();
    audio_.close();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    urls_.reap();
    SDL_Quit();
}

float SdlBackend::beginFrame(float frameInterval) {
    urls_.reap();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    float dt = frameInterval;
    if (frameStart_ != 0) {
        dt = static_cast<float>(static_cast<double>(now - frameStart_) /
                                static_cast<double>(frequency_));
    }
    frameStart_ = now;
    if (!(dt > 0) || dt > kStallFrames * frameInterval)
        dt = frameInterval;
    return dt;
}

void SdlBackend::endFrame(float frameInterval) {
    if (config_.unpaced)
        return;
    const auto elapsed = [this] {
        return static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
               static_cast<double>(frequency_);
    };
    // A present that waits for the display paces the frame by itself; the slack
    // keeps this wait from pushing such a frame past the next refresh, while a
    // driver that claims vsync without waiting is still held to the interval.
    const double slack = vsync_ ? kVsyncSlackSeconds : 0;
    const double remaining = frameInterval - slack - elapsed();
    if (remaining > kSpinSeconds) {
        SDL_Delay(static_cast<Uint32>((remaining - kSpinSeconds / 2) * 1000));
    }
    while (elapsed() < frameInterval - slack) {
    }
}

void SdlBackend::updateMapping() {
    if (!renderer_ || !window_)
        return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size drawable{static_cast<float>(pw), static_cast<float>(ph)};
    viewport_ = showAllViewport(config_.designSize, drawable);
    input_.setMapping(viewport_, drawable, {static_cast<float>(ww), static_cast<float>(wh)});
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    updateMapping();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_RENDER_DEVICE_RESET)
            textures_.dropUploads();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updateMapping();
        }
        input_.translate(event, out);
    }
}

void SdlBackend::render(const RenderQueue& queue) {
    if (!renderer_)
        return;
    updateMapping();
    textures_.draw(queue, viewport_);
    if (captureRequested_) {
        captureRequested_ = false;
        capture();
    }
    SDL_RenderPresent(renderer_);
}

void SdlBackend::capture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    lastFrame_.width = w;
    lastFrame_.height = h;
    lastFrame_.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(),
                             w * 4) != 0) {
        log("SDL: cannot read the frame back: %s", SDL_GetError());
        lastFrame_ = {};
    }
}

bool SdlBackend::saveScreenshot(const std::string& path) {
    if (lastFrame_.rgba.empty()) {
        log("screenshot %s: no frame was kept (requestRaster before the frame)", path.c_str());
        return false;
    }
    return savePng(lastFrame_, path, false);
}

TextureHandle SdlBackend::createTexture(PixelBuffer pixels) {
    return textures_.createTexture(std::move(pixels));
}

void SdlBackend::destroyTexture(TextureHandle handle) {
    textures_.destroyTexture(handle);
}

Size SdlBackend::windowSize() const {
    int w = config_.windowWidth, h = config_.windowHeight;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlBackend::setFullscreen(bool on) {
    if (!window_)
        return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SDL: cannot switch fullscreen %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    updateMapping();
    return true;
}

bool SdlBackend::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::showMessageBox(const std::string& title, const std::string& message) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 window_) != 0) {
        log("message box not shown: %s", SDL_GetError());
    }
}

bool SdlBackend::openUrl(const std::string& url) {
    return urls_.open(url);
}

}  // namespace engine
