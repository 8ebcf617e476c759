#pragma once

// Tasks handed to the main thread from any thread, run at the start of the
// next frame in the order they came.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Safe to call from any thread.
    void post(std::function<void()> task);
    /// Main thread: runs every task posted before the call; a task posted
    /// while they run waits for the next call.
    void runPending();
    /// Drops every task not yet run.
    void clear();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
