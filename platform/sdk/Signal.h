#pragma once
// The events of a service: handlers added and removed from any thread, raised on the service's
// own thread. Handlers run in the order they were added, outside the lock, so a handler may call
// into the service or change the handlers (changes apply from the next raise).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Sdk {

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(Handler h) {
        std::lock_guard lock(mutex_);
        Id id = ++next_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(h))});
        return id;
    }
    Id operator+=(Handler h) { return Add(std::move(h)); }
    bool Remove(Id id) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [&](const auto& e) { return e.first == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    void operator-=(Id id) { Remove(id); }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    void Raise(Args... args) const {
        std::vector<std::pair<Id, std::shared_ptr<Handler>>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& [id, h] : snapshot)
            (*h)(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> handlers_;
    Id next_ = 0;
};

}  // namespace Sdk
