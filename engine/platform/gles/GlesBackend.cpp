/*
 * Turns what the host hands over between frames into what the engine asks for. The surface size
 * gives a viewport that both maps touches to design points and places the drawing, so a size has
 * to be accepted first. Events wait in pending_ until pollEvents() takes them, and the frame time
 * must be set before beginFrame() reads it.
 */
#include "engine/platform/gles/GlesBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/ImageCodec.h"

namespace engine {

namespace {
// Input of one frame fits without growing.
constexpr std::size_t kPendingReserve = 64;
}  // namespace

int SilentAudio::play(const std::string& fullPath, bool) {
    tellOnce(fullPath);
    return -1;
}

bool SilentAudio::playMusic(const std::string& fullPath) {
    tellOnce(fullPath);
    return false;
}

// Effects and music share told_, so whichever is asked for first gives the one log line.
void SilentAudio::tellOnce(const std::string& fullPath) {
    if (told_)
        return;
    told_ = true;
    log("sound: this host has no audio path yet; the game is silent (asked for %s)",
        fullPath.c_str());
}

GlesBackend::GlesBackend() {
    pending_.reserve(kPendingReserve);
}

bool GlesBackend::init(const BackendConfig& config) {
    // Stored first, because surfaceChanged() reads the design size from it to work out the
    // viewport.
    config_ = config;
    return surfaceCreated(config.windowWidth, config.windowHeight);
}

bool GlesBackend::surfaceCreated(int width, int height) {
    surfaceChanged(width, height);
    return renderer_.contextCreated();
}

void GlesBackend::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLES: surface size %dx%d refused", width, height);
        return;
    }
    surface_ = {static_cast<float>(width), static_cast<float>(height)};
    viewport_ = showAllViewport(config_.designSize, surface_);
}

float GlesBackend::beginFrame(float frameInterval) {
    // The host's clock may start anywhere, below zero too (System.nanoTime).
    float dt = frameInterval;
    if (lastFrameTime_)
        dt = static_cast<float>(static_cast<double>(frameTime_ - *lastFrameTime_) * 1e-9);
    lastFrameTime_ = frameTime_;
    // At an interval of 1/60 s the limit is 4/60 s: a gap of 50 ms passes as it is, one of 100 ms
    // counts as 16.7 ms.
    if (!(dt > 0) || dt > kStallFrames * frameInterval)
        dt = frameInterval;
    return dt;
}

void GlesBackend::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void GlesBackend::render(const RenderQueue& queue) {
    const int w = static_cast<int>(surface_.width), h = static_cast<int>(surface_.height);
    renderer_.draw(queue, viewport_, w, h);
    // Read before the host swaps the buffers, since a swap may leave the drawn buffer undefined. A
    // failed read empties lastFrame_, so no older or half-filled picture gets saved.
    if (captureRequested_) {
        captureRequested_ = false;
        if (!renderer_.readPixels(w, h, lastFrame_))
            lastFrame_ = {};
    }
}

bool GlesBackend::saveScreenshot(const std::string& path) {
    return saveKeptFrame(lastFrame_, path);
}

TextureHandle GlesBackend::createTexture(PixelBuffer pixels, const std::string&) {
    // Pictures are freed once uploaded; a lost context has the engine decode them again.
    return renderer_.createTexture(pixels);
}

void GlesBackend::destroyTexture(TextureHandle handle) {
    renderer_.destroyTexture(handle);
}

void GlesBackend::showMessageBox(const std::string& title, const std::string& message) {
    log("message box \"%s\": %s", title.c_str(), message.c_str());
}

bool GlesBackend::openUrl(const std::string& url) {
    log("this host cannot open %s yet", url.c_str());
    return false;
}

void GlesBackend::queueTouch(InputEvent::Type type, int id, Vec2 surfacePixel) {
    // Mapped on arrival, so a later size change does not move touches already waiting.
    pending_.push_back(InputEvent::touch(type, id, windowToDesign(viewport_, surfacePixel)));
}

void GlesBackend::queueKey(Key key, bool down) {
    pending_.push_back(InputEvent::keyPress(key, down));
}

}  // namespace engine
