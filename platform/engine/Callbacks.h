#pragma once
// Multicast callbacks: several handlers, invoked in the order they were added. A handler may add
// or remove handlers while the callback runs; changes apply from the next invocation.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id Add(Handler h) {
        Id id = ++next_;
        handlers_.push_back({id, std::make_shared<Handler>(std::move(h))});
        return id;
    }
    Id operator+=(Handler h) { return Add(std::move(h)); }
    bool Remove(Id id) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [&](const auto& e) { return e.first == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    void operator-=(Id id) { Remove(id); }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot)
            (*h)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> handlers_;
    Id next_ = 0;
};

}  // namespace Engine
