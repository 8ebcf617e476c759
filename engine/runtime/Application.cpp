#include "engine/runtime/Application.h"

#include <algorithm>
#include <chrono>

#include "engine/base/AllocCounter.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/NotificationCenter.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
// An hour at 60 frames per second; later frames are not recorded.
constexpr std::size_t kStatsCapacity = 60 * 60 * 60;
}  // namespace

void FrameStats::clear() {
    workMs.clear();
    allocations.clear();
    drawCalls.clear();
    framesWithAllocations = 0;
}

template <class T>
static double medianOf(std::vector<T> v) {
    if (v.empty())
        return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return static_cast<double>(*mid);
}

float FrameStats::medianWorkMs() const {
    return static_cast<float>(medianOf(workMs));
}
double FrameStats::medianAllocations() const {
    return medianOf(allocations);
}
double FrameStats::medianDrawCalls() const {
    return medianOf(drawCalls);
}
int FrameStats::maxDrawCalls() const {
    return drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
}

Application* Application::getInstance() {
    return gApplication;
}

Application::Application() {
    gApplication = this;
    stats_.workMs.reserve(kStatsCapacity);
    stats_.allocations.reserve(kStatsCapacity);
    stats_.drawCalls.reserve(kStatsCapacity);
}

Application::~Application() {
    if (gApplication == this)
        gApplication = nullptr;
}

void Application::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void Application::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

void Application::handleLifecycle(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Minimized:
            applicationDidEnterBackground();
            break;
        case InputEvent::Type::Restored:
            applicationWillEnterForeground();
            break;
        case InputEvent::Type::FocusLost:
            applicationDidLoseFocus();
            break;
        case InputEvent::Type::RenderDeviceReset:
            // The backend uploads its textures again; screens that keep device
            // state of their own hear of it here.
            NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
            break;
        default:
            break;
    }
}

void Application::attach(Backend& backend) {
    Director* director = Director::getInstance();
    director->setBackend(&backend);
    director->setLifecycleHandler([this](const InputEvent& e) { handleLifecycle(e); });
}

int Application::run(Backend& backend, const RunOptions& options) {
    attach(backend);
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching())
        return 1;
    using Clock = std::chrono::steady_clock;
    std::uint64_t frame = 0;
    while (!director->hasEnded()) {
        const float interval = static_cast<float>(director->getAnimationInterval());
        const float measured = backend.beginFrame(interval);
        const float dt = options.stepEveryFrame ? FixedStep::kStep : measured;
        const bool animating = director->isAnimating();
        const auto start = Clock::now();
        const std::uint64_t allocsBefore = allocationCount();
        director->mainLoop(dt);
        if (animating) {
            const auto allocs = static_cast<std::uint32_t>(allocationCount() - allocsBefore);
            const float ms = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
            if (stats_.workMs.size() < kStatsCapacity) {
                stats_.workMs.push_back(ms);
                stats_.allocations.push_back(allocs);
                stats_.drawCalls.push_back(
                    static_cast<std::uint16_t>(std::min(director->getDrawCallsLastFrame(), 65535)));
            }
            stats_.framesWithAllocations += allocs > 0;
            ++frame;
            if (options.afterFrame)
                options.afterFrame(frame);
        }
        if (options.maxFrames && frame >= options.maxFrames)
            break;
        if (options.maxSeconds > 0 && director->getGameTime() >= options.maxSeconds - 1e-9)
            break;
        backend.endFrame(interval);
    }
    return 0;
}

}  // namespace engine
