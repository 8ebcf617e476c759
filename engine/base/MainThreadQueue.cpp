/*
 * Collects tasks under a lock and runs them in batches.
 */
#include "engine/base/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock brief and lets a running task post without deadlock or
        // disturbing the loop.
        running_.swap(pending_);
    }
    for (auto& task : running_)
        task();
    running_.clear();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace engine
