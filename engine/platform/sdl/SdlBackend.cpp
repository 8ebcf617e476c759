#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/WindowPlacement.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

std::vector<DisplayArea> displayAreas() {
    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect all;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(i, &all) == 0 && SDL_GetDisplayUsableBounds(i, &usable) == 0)
            displays.push_back(
                {{all.x, all.y, all.w, all.h}, {usable.x, usable.y, usable.w, usable.h}});
    }
    return displays;
}

// All 0 without a window manager, or before it has framed the window.
WindowFrame frameOf(SDL_Window* window) {
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return {};
    return frame;
}

int sdlPosition(int at) {
    return at == kWindowCentred ? int(SDL_WINDOWPOS_CENTERED) : at;
}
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
    chooseRenderer_ = SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr;
    gpu_ = !chooseRenderer_ || hasGpuDevice(config_.gpuDeviceFolder);
    acceleratedFailed_ = false;
    magnifyFailed_ = false;
    wishFrames_ = 0;
    // A software renderer draws into the window's own pixels, not through an
    // OpenGL texture SDL would otherwise make for them.
    if (!gpu_)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Shown once its renderer is made: SDL makes the X window anew for OpenGL.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (config_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window manager's frame is known only once it has framed the shown
    // window: placed without it now, and again with it (fitToFrame).
    wantedPlace_ = {config_.windowX, config_.windowY, config_.windowWidth, config_.windowHeight};
    openedPlace_ = placeWindow(wantedPlace_, displayAreas(), {});
    framePolls_ = config_.fullscreen ? 0 : kFramePolls;
    config_.windowWidth = openedPlace_.width;
    config_.windowHeight = openedPlace_.height;
    windowed_ = {openedPlace_.x, openedPlace_.y, openedPlace_.width, openedPlace_.height, false};
    window_ = SDL_CreateWindow(config_.title.c_str(), sdlPosition(openedPlace_.x),
                               sdlPosition(openedPlace_.y), openedPlace_.width, openedPlace_.height,
                               flags);
    if (!config_.drawRecordPath.empty() && recorder_.open(config_.drawRecordPath))
        textures_.setRecorder(&recorder_);
    if (!window_ || !createRenderer(wantedDrawing())) {
        log("SDL: cannot open a window: %s", SDL_GetError());
        shutdown();
        return false;
    }
    SDL_ShowWindow(window_);
    // SDL starts with text input on; a text field turns it on while it is shown.
    SDL_StopTextInput();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        input_.openControllers();
    } else {
        log("SDL: no game controllers: %s", SDL_GetError());
    }
    frameStart_ = 0;
    // What start-up asks of the sound device is kept until it opens.
    shownFirstFrame_ = false;
    if (!config_.mute)
        audio_.openLater();
    return true;
}

Drawing SdlBackend::wantedDrawing() const {
    float pixelsPerPoint = viewport_.scale;
    if (!renderer_) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        pixelsPerPoint =
            showAllViewport(config_.designSize, {static_cast<float>(w), static_cast<float>(h)})
                .scale;
    }
    const Drawing wanted =
        chooseDrawing(gpu_ && !acceleratedFailed_, pixelsPerPoint, config_.artScale);
    return wanted == Drawing::Magnified && magnifyFailed_ ? Drawing::Software : wanted;
}

bool SdlBackend::makeArtSurface() {
    const SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window || window->format->BytesPerPixel != 4) {
        log("SDL: the window cannot be drawn magnified: %s",
            window ? "its pixels are not 4 bytes" : SDL_GetError());
        magnifyFailed_ = true;
        return false;
    }
    art_ = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(std::lround(config_.designSize.width * config_.artScale)),
        static_cast<int>(std::lround(config_.designSize.height * config_.artScale)), 32,
        window->format->format);
    if (!art_) {
        log("SDL: no surface to draw at the art's scale: %s", SDL_GetError());
        magnifyFailed_ = true;
    }
    return art_ != nullptr;
}

bool SdlBackend::createRenderer(Drawing drawing) {
    if (drawing == Drawing::Accelerated) {
        const Uint32 vsync = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer_) {
            log("SDL: no accelerated renderer (%s); drawing in software", SDL_GetError());
            acceleratedFailed_ = true;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            drawing = wantedDrawing();
        }
    }
    if (drawing == Drawing::Magnified && makeArtSurface())
        renderer_ = SDL_CreateSoftwareRenderer(art_);
    // SDL calls its software renderer's present vsynced, but it does not wait
    // for the display: the pacer keeps the frame rate.
    if (!renderer_) {
        drawing = Drawing::Software;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        return false;
    vsync_ = false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // SDL_RENDER_DRIVER may name the software renderer.
        if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 && drawing == Drawing::Accelerated) {
            acceleratedFailed_ = true;
            drawing = Drawing::Software;
        }
        vsync_ = drawing == Drawing::Accelerated && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (art_) {
            logInfo("SDL: renderer %s at %dx%d, magnified onto the window", info.name, art_->w,
                    art_->h);
        } else {
            logInfo("SDL: renderer %s%s", info.name, vsync_ ? " with vsync" : "");
        }
    }
    drawing_ = drawing;
    if (recorder_.isOpen())
        recorder_.art(art_ ? art_->w : 0, art_ ? art_->h : 0);
    textures_.attach(renderer_);
    updateMapping();
    return true;
}

void SdlBackend::destroyRenderer() {
    // The textures go with the renderer that made them; each is uploaded
    // again the first time the new one draws it.
    textures_.attach(nullptr);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (art_)
        SDL_FreeSurface(art_);
    art_ = nullptr;
}

void SdlBackend::followDrawingScale(std::vector<InputEvent>& out) {
    if (!chooseRenderer_ || !renderer_)
        return;
    const Drawing wanted = wantedDrawing();
    if (wanted == drawing_) {
        wishFrames_ = 0;
        return;
    }
    if (++wishFrames_ < kSettleFrames)
        return;
    wishFrames_ = 0;
    destroyRenderer();
    if (!createRenderer(wanted)) {
        log("SDL: no renderer for the window any more: %s", SDL_GetError());
        return;
    }
    InputEvent reset;
    reset.type = InputEvent::Type::RenderDeviceReset;
    out.push_back(reset);
}

void SdlBackend::shutdown() {
    if (!started_)
        return;
    started_ = false;
    textures_.attach(nullptr);
    textures_.setRecorder(nullptr);
    recorder_.close();
    input_.closeControllers();
    audio_.close();
    destroyRenderer();
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    urls_.reap();
    SDL_Quit();
}

float SdlBackend::beginFrame(float frameInterval) {
    urls_.reap();
    audio_.poll();
    const double now = pacer_.now();
    float dt = frameInterval;
    if (frameStart_ != 0)
        dt = static_cast<float>(now - frameStart_);
    frameStart_ = now;
    // Written as !(dt > 0) so that zero, a negative step and NaN are all replaced. At an interval
    // of 1/60 s the limit is about 0.067 s: a 0.05 s frame is reported as it was, a 0.5 s stall as
    // 1/60 s.
    if (!(dt > 0) || dt > kStallFrames * frameInterval)
        dt = frameInterval;
    return dt;
}

void SdlBackend::endFrame(float frameInterval) {
    if (config_.paced)
        pacer_.waitForFrameEnd(frameStart_, frameInterval, vsync_);
}

void SdlBackend::outputSize(int& width, int& height) const {
    if (drawing_ == Drawing::Magnified)
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    else
        SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void SdlBackend::updateMapping() {
    if (!renderer_ || !window_)
        return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    outputSize(pw, ph);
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
    if (framePolls_ > 0)
        fitToFrame();
    followDrawingScale(out);
}

void SdlBackend::fitToFrame() {
    --framePolls_;
    const WindowFrame frame = frameOf(window_);
    if (frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0)
        return;
    framePolls_ = 0;
    const ScreenRect placed = placeWindow(wantedPlace_, displayAreas(), frame);
    // A window that fits as it opened is left where the manager put it.
    if (isFullscreen() ||
        (placed.width == openedPlace_.width && placed.height == openedPlace_.height))
        return;
    SDL_SetWindowSize(window_, placed.width, placed.height);
    // SDL places the drawing area here, not the frame.
    SDL_SetWindowPosition(window_, placed.x + frame.left, placed.y + frame.top);
    windowed_ = {placed.x, placed.y, placed.width, placed.height, false};
}

void SdlBackend::render(const RenderQueue& queue) {
    if (!renderer_)
        return;
    updateMapping();
    if (drawing_ == Drawing::Magnified) {
        textures_.draw(queue, {config_.artScale, {}, config_.designSize});
        presentMagnified();
    } else {
        textures_.draw(queue, viewport_);
        if (captureRequested_) {
            captureRequested_ = false;
            capture();
        }
        const double before = pacer_.now();
        SDL_RenderPresent(renderer_);
        presentSeconds_ = pacer_.now() - before;
        if (recorder_.isOpen())
            recorder_.present();
    }
    // The sound device opens once the first picture is up, not before it.
    if (!shownFirstFrame_ && !config_.mute)
        audio_.openInBackground();
    shownFirstFrame_ = true;
}

void SdlBackend::presentMagnified() {
    const double before = pacer_.now();
    SDL_RenderFlush(renderer_);
    const SDL_Rect area = designArea(viewport_);
    if (!magnified_.show(window_, *art_, area) && !magnifyFailed_) {
        // Drawn into the window again once the wish has settled.
        log("SDL: cannot show the magnified frame: %s", SDL_GetError());
        magnifyFailed_ = true;
    }
    if (captureRequested_) {
        captureRequested_ = false;
        capture();
    }
    presentSeconds_ = pacer_.now() - before;
    if (recorder_.isOpen())
        recorder_.magnify(area);
}

void SdlBackend::capture() {
    int w = 0, h = 0;
    outputSize(w, h);
    lastFrame_.width = w;
    lastFrame_.height = h;
    lastFrame_.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (w <= 0 || h <= 0 || !readFrame(w, h)) {
        log("SDL: cannot read the frame back: %s", SDL_GetError());
        lastFrame_ = {};
    }
}

bool SdlBackend::readFrame(int width, int height) {
    if (drawing_ != Drawing::Magnified) {
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                    lastFrame_.rgba.data(), width * 4) == 0;
    }
    // A magnified frame is read from the window's own pixels.
    const SDL_Surface* shown = SDL_GetWindowSurface(window_);
    return shown && shown->w == width && shown->h == height &&
           SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch,
                             SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(), width * 4) == 0;
}

Size SdlBackend::windowSize() const {
    int w = config_.windowWidth, h = config_.windowHeight;
    if (renderer_)
        outputSize(w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlBackend::setFullscreen(bool on) {
    if (!window_)
        return false;
    // Saved before the switch, while the window still reports its windowed position and size; if
    // already fullscreen, the earlier saved place stands.
    if (on && !isFullscreen())
        windowed_ = windowPlace();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SDL: cannot switch fullscreen %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    updateMapping();
    return true;
}

bool SdlBackend::setWindowSize(int width, int height) {
    if (!window_ || isFullscreen() || width <= 0 || height <= 0)
        return false;
    const WindowPlace now = windowPlace();
    const WindowFrame frame = frameOf(window_);
    const ScreenRect placed = placeWindow({now.x, now.y, width, height}, displayAreas(), frame);
    SDL_SetWindowSize(window_, placed.width, placed.height);
    // SDL places the drawing area here, not the frame.
    SDL_SetWindowPosition(window_, placed.x + frame.left, placed.y + frame.top);
    windowed_ = {placed.x, placed.y, placed.width, placed.height, false};
    updateMapping();
    return true;
}

std::vector<DisplayArea> SdlBackend::displays() const {
    return displayAreas();
}

bool SdlBackend::setVsync(bool on) {
    config_.vsync = on;
    if (!renderer_ || drawsInSoftware())
        return false;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
        log("SDL: cannot switch vsync %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    vsync_ = on;
    return true;
}

WindowPlace SdlBackend::windowPlace() const {
    WindowPlace place = windowed_;
    if (!window_)
        return place;
    place.fullscreen = isFullscreen();
    if (!place.fullscreen) {
        SDL_GetWindowPosition(window_, &place.x, &place.y);
        SDL_GetWindowSize(window_, &place.width, &place.height);
        // The frame's place: a window manager puts the frame where it is asked.
        const WindowFrame frame = frameOf(window_);
        place.x -= frame.left;
        place.y -= frame.top;
    }
    return place;
}

bool SdlBackend::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::showMessageBox(const std::string& title, const std::string& message) {
    // SDL accepts a null window_ and shows a box without a parent, so this also works before
    // init().
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 window_) != 0) {
        log("message box not shown: %s", SDL_GetError());
    }
}

bool SdlBackend::openUrl(const std::string& url) {
    return urls_.open(url);
}

void SdlBackend::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
