#include "engine/platform/headless/HeadlessBackend.h"

#include <SDL.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Scripted input of one frame fits without growing.
constexpr std::size_t kPendingReserve = 64;
}  // namespace

// Keeps a reference, not a copy, so the counter must outlive this object; HeadlessBackend passes
// its own frames_.
HeadlessAudio::HeadlessAudio(const std::uint64_t& frameCounter) : frame_(frameCounter) {}

bool HeadlessAudio::preload(const std::string& fullPath) {
    for (const std::string& loaded : preloaded_) {
        if (loaded == fullPath)
            return true;
    }
    // Opening is only a test that the file can be read; nothing is decoded. A failure is not
    // remembered, so the next call tries again.
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    preloaded_.push_back(fullPath);
    return true;
}

namespace {
std::string fileNameOf(const std::string& fullPath) {
    const std::size_t slash = fullPath.find_last_of('/');
    return slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
}
}  // namespace

// The result of preload is ignored, so a play of a missing file is recorded too. The channel
// returned is the record's index in played_: with two records already there, the next play gets 2.
int HeadlessAudio::play(const std::string& fullPath, bool loop) {
    preload(fullPath);
    played_.push_back({fileNameOf(fullPath), frame_, loop});
    const int channel = static_cast<int>(played_.size() - 1);
    if (loop)
        loops_.push_back(channel);
    return channel;
}

void HeadlessAudio::stopAll() {
    ++stopAllCount_;
    loops_.clear();
}

void HeadlessAudio::stop(int channel) {
    std::erase(loops_, channel);
}

void HeadlessAudio::setVolume(int channel, float volume) {
    if (channel >= 0 && static_cast<std::size_t>(channel) < played_.size())
        played_[static_cast<std::size_t>(channel)].volume = volume;
}

std::vector<PlayedSound> HeadlessAudio::loopsPlaying() const {
    std::vector<PlayedSound> loops;
    for (int channel : loops_)
        loops.push_back(played_[static_cast<std::size_t>(channel)]);
    return loops;
}

bool HeadlessAudio::playMusic(const std::string& fullPath) {
    if (!preload(fullPath))
        return false;
    music_ = fileNameOf(fullPath);
    return true;
}

HeadlessBackend::HeadlessBackend() : audio_(frames_) {
    pending_.reserve(kPendingReserve);
}

HeadlessBackend::~HeadlessBackend() {
    shutdown();
}

bool HeadlessBackend::init(const BackendConfig& config) {
    config_ = config;
    // The product is taken in 64 bits: 65536 x 65536 would overflow a 32-bit int before it could
    // be compared with the limit.
    if (config_.windowWidth <= 0 || config_.windowHeight <= 0 ||
        std::int64_t{config_.windowWidth} * config_.windowHeight > kMaxImagePixels) {
        log("headless: window size %dx%d refused, using 960x640", config_.windowWidth,
            config_.windowHeight);
        config_.windowWidth = 960;
        config_.windowHeight = 640;
    }
    return true;
}

void HeadlessBackend::shutdown() {
    releaseRasterTarget();
    pending_.clear();
}

float HeadlessBackend::beginFrame(float frameInterval) {
    ++frames_;
    if (frameTimes_.empty())
        return frameInterval;
    // With times {0.01, 0.05} successive frames get 0.01, 0.05, 0.01 and so on; the modulo wraps
    // the index.
    const float dt = frameTimes_[nextFrameTime_];
    nextFrameTime_ = (nextFrameTime_ + 1) % frameTimes_.size();
    return dt;
}

void HeadlessBackend::setFrameTimes(std::vector<float> seconds) {
    frameTimes_ = std::move(seconds);
    nextFrameTime_ = 0;
}

void HeadlessBackend::pollEvents(std::vector<InputEvent>& out) {
    // Appended, so events already in out stay ahead of the scripted ones.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void HeadlessBackend::render(const RenderQueue& queue) {
    ++rendered_;
    lastDrawCalls_ = queue.drawCalls();
    if (!rasterRequested_)
        return;
    // Cleared before anything can fail, so one request leads to one attempt, not a retry every
    // frame.
    rasterRequested_ = false;
    if (!ensureRasterTarget())
        return;
    textures_.draw(queue, showAllViewport(config_.designSize, windowSize()));
    lastFrame_.width = config_.windowWidth;
    lastFrame_.height = config_.windowHeight;
    lastFrame_.rgba.resize(static_cast<std::size_t>(lastFrame_.width) * lastFrame_.height * 4);
    if (SDL_RenderReadPixels(software_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(),
                             lastFrame_.width * 4) != 0) {
        log("headless: cannot read the rasterised frame: %s", SDL_GetError());
        // A failed read leaves an empty picture instead of a stale or half-filled one, and
        // rasterised_ does not count it.
        lastFrame_ = {};
        return;
    }
    ++rasterised_;
}

bool HeadlessBackend::ensureRasterTarget() {
    if (software_)
        return true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config_.windowWidth, config_.windowHeight, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (surface_)
        software_ = SDL_CreateSoftwareRenderer(surface_);
    if (!software_) {
        log("headless: no software renderer: %s", SDL_GetError());
        // The surface may exist although the renderer failed; releasing it lets a later request
        // start afresh.
        releaseRasterTarget();
        return false;
    }
    textures_.attach(software_);
    return true;
}

void HeadlessBackend::releaseRasterTarget() {
    // The renderer is detached from textures_ before it is destroyed, and it goes before the
    // surface it draws into. Both pointers end up null, so a second call destroys nothing.
    textures_.attach(nullptr);
    if (software_)
        SDL_DestroyRenderer(software_);
    if (surface_)
        SDL_FreeSurface(surface_);
    software_ = nullptr;
    surface_ = nullptr;
}

bool HeadlessBackend::setWindowSize(int width, int height) {
    if (config_.fullscreen || width <= 0 || height <= 0 ||
        std::int64_t{width} * height > kMaxImagePixels)
        return false;
    config_.windowWidth = width;
    config_.windowHeight = height;
    releaseRasterTarget();
    return true;
}

Size HeadlessBackend::windowSize() const {
    return {static_cast<float>(config_.windowWidth), static_cast<float>(config_.windowHeight)};
}

void HeadlessBackend::showMessageBox(const std::string& title, const std::string& message) {
    messageBoxes_.push_back({title, message});
}

bool HeadlessBackend::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

void HeadlessBackend::queueTouch(InputEvent::Type type, int id, Vec2 designPoint) {
    pending_.push_back(InputEvent::touch(type, id, designPoint));
}

void HeadlessBackend::queueKey(Key key, bool down) {
    pending_.push_back(InputEvent::keyPress(key, down));
}

void HeadlessBackend::queuePad(PadButton button, bool down) {
    pending_.push_back(InputEvent::padPress(button, down));
}

void HeadlessBackend::queueEvent(const InputEvent& event) {
    pending_.push_back(event);
}

}  // namespace engine
