#pragma once
// Widget events: handlers bound in scene data (an object, a method, an optional fixed argument)
// plus listeners code adds at run time. Bound calls run first, in their order, then listeners in
// the order they were added. RemoveAllListeners drops only the run-time listeners; the bound
// calls belong to the scene.
#include <functional>
#include <string>
#include <type_traits>

#include "platform/engine/BoundEvent.h"

namespace Engine::UI {

class UiEvent : public BoundEvent {
  public:
    using Id = Event<>::Id;
    Id AddListener(std::function<void()> handler) { return listeners.Add(std::move(handler)); }
    void RemoveListener(Id id) { listeners.Remove(id); }
    void RemoveAllListeners() { listeners.Clear(); }
    void Invoke() const { Raise(); }
    size_t ListenerCount() const { return listeners.Count(); }

    static void Reflect(TypeBuilder& t) { BoundEvent::Reflect(t); }
};

// An event with one value. Bound calls without a fixed argument receive the value when it is a
// number, a bool or a string.
template <class T>
class UiValueEvent : public BoundEvent {
  public:
    using Id = Event<>::Id;
    Id AddListener(std::function<void(T)> handler) { return values.Add(std::move(handler)); }
    // A listener that does not need the value.
    Id AddListener(std::function<void()> handler) {
        return values.Add([h = std::move(handler)](T) { h(); });
    }
    void RemoveListener(Id id) { values.Remove(id); }
    void RemoveAllListeners() { values.Clear(); }
    void Invoke(const T& value) const {
        Raise(AsArg(value));
        values.Invoke(value);
    }
    size_t ListenerCount() const { return values.Count(); }

    static void Reflect(TypeBuilder& t) { BoundEvent::Reflect(t); }

  private:
    static MethodArg AsArg(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                      std::is_same_v<T, float> || std::is_same_v<T, std::string>)
            return value;
        else
            return {};
    }
    Event<T> values;
};

}  // namespace Engine::UI
