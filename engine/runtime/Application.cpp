#include "engine/runtime/Application.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/base/AllocCounter.h"
#include "engine/base/ApartTimer.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/ProcessSignals.h"

namespace engine {

namespace {
Application* gApplication = nullptr;
// An hour at 60 frames per second; later frames are not recorded.
constexpr std::size_t kStatsCapacity = std::size_t{60} * 60 * 60;

// As near the program's start as the engine can see: before main runs.
const std::chrono::steady_clock::time_point gProgramStart = std::chrono::steady_clock::now();

// Counts all threads of the process together, so a frame can cost more CPU than wall time.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

Application* Application::getInstance() {
    return gApplication;
}

Application::Application() {
    gApplication = this;
    // Taken up front so that storing a frame's figures does not allocate inside the loop.
    stats_.reserve(kStatsCapacity);
}

Application::~Application() {
    // A later application may have taken the pointer over, and then it must stay.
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
    attachBackend(backend);
    // The handler holds a bare this, so it has to be dropped, as Director::reset() does, before
    // the application is destroyed.
    Director::getInstance()->setLifecycleHandler(
        [this](const InputEvent& e) { handleLifecycle(e); });
}

void Application::shutDown(Backend& backend) {
    stopEngine(backend);
}

int Application::run(Backend& backend, const RunOptions& options) {
    attach(backend);
    if (!applicationDidFinishLaunching())
        return 1;
    return runFrames(backend, options);
}

int Application::runFrames(Backend& backend, const RunOptions& options) {
    Director* director = Director::getInstance();
    using Clock = std::chrono::steady_clock;
    std::uint64_t frame = 0;
    // The CPU a frame costs is counted to the start of the next one, so its
    // present, its pacing and the renderer's threads are in it.
    double cpuMark = processCpuSeconds();
    Clock::time_point wallMark = Clock::now();
    bool cpuPending = false;
    const Clock::time_point loopStart = wallMark;
    const auto closeCpu = [&] {
        const double now = processCpuSeconds();
        const Clock::time_point wall = Clock::now();
        if (cpuPending) {
            stats_.cpuMs.back() = static_cast<float>((now - cpuMark) * 1000);
            stats_.wallMs.back() =
                std::chrono::duration<float, std::milli>(wall - wallMark).count();
        }
        cpuMark = now;
        wallMark = wall;
        cpuPending = false;
    };
    // A stop signal ends the run as its time limit does.
    while (!director->hasEnded() && !stopSignal()) {
        const float interval = static_cast<float>(director->getAnimationInterval());
        const float measured = backend.beginFrame(interval);
        const float dt = options.stepEveryFrame ? FixedStep::kStep : measured;
        closeCpu();
        const bool animating = director->isAnimating();
        ApartTimer::take();
        const auto start = Clock::now();
        const std::uint64_t allocsBefore = allocationCount();
        director->mainLoop(dt);
        if (animating) {
            const auto allocs = static_cast<std::uint32_t>(allocationCount() - allocsBefore);
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            const double present = backend.lastPresentSeconds();
            const double apart = ApartTimer::take();
            if (stats_.workMs.size() < kStatsCapacity) {
                stats_.workMs.push_back(static_cast<float>((wall - present - apart) * 1000));
                stats_.presentMs.push_back(static_cast<float>(present * 1000));
                stats_.apartMs.push_back(static_cast<float>(apart * 1000));
                stats_.cpuMs.push_back(0);
                stats_.wallMs.push_back(0);
                stats_.playing.push_back(isPlayingFrame() ? 1 : 0);
                stats_.allocations.push_back(allocs);
                stats_.drawCalls.push_back(
                    static_cast<std::uint16_t>(std::min(director->getDrawCallsLastFrame(), 65535)));
                cpuPending = true;
            }
            stats_.framesWithAllocations += allocs > 0;
            // The program's first frame, not that of a later runFrames.
            if (frame == 0 && stats_.firstFrameSeconds == 0) {
                stats_.firstFrameSeconds =
                    std::chrono::duration<double>(Clock::now() - gProgramStart).count();
            }
            ++frame;
            if (options.afterFrame)
                options.afterFrame(frame);
        }
        if (options.maxFrames && frame >= options.maxFrames)
            break;
        if (options.until && options.until())
            break;
        if (options.maxWallSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - loopStart).count() >=
                options.maxWallSeconds)
            break;
        backend.endFrame(interval);
    }
    closeCpu();
    if (const int signal = stopSignal())
        log("Stopped by SIG%s", sigabbrev_np(signal));
    return 0;
}

}  // namespace engine
