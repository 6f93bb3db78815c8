/*
 * Gathers actions under a mutex and runs them on the thread that calls Drain.
 */
#include "platform/engine/Dispatcher.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Emptied under the lock but run outside it, so an action may Post.
        batch.swap(queue_);
    }
    for (auto& action : batch)
        action();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace Engine
