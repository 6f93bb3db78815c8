#pragma once
// Actions posted from any thread, run on the main thread during a later frame, in posting order.
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
  public:
    void Post(std::function<void()> action);
    // Runs what was posted before this call; actions posted while draining wait for the next one.
    void Drain();
    size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace Engine
