#pragma once
// The events of a service: the engine's multicast callbacks behind a lock, so that handlers may
// be added and removed from any thread while the service raises them on its own. A raise calls
// the handlers of that moment outside the lock, so a handler may call into the service or change
// the handlers (changes apply from the next raise).
#include <mutex>
#include <utility>

#include "platform/engine/Callbacks.h"

namespace Sdk {

template <class... Args>
class Signal {
  public:
    using Event = Engine::Event<Args...>;
    using Handler = typename Event::Handler;
    using Id = typename Event::Id;

    Id Add(Handler h) {
        std::lock_guard lock(mutex_);
        return event_.Add(std::move(h));
    }
    Id operator+=(Handler h) { return Add(std::move(h)); }
    bool Remove(Id id) {
        std::lock_guard lock(mutex_);
        return event_.Remove(id);
    }
    void operator-=(Id id) { Remove(id); }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return event_.Count();
    }

    void Raise(Args... args) const {
        Event snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = event_;
        }
        snapshot.Invoke(args...);
    }

  private:
    mutable std::mutex mutex_;
    Event event_;
};

}  // namespace Sdk
