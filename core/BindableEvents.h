#pragma once
// Events whose handlers designers bind to scene objects in scene data, raised by code.
#include "platform/engine/BoundEvent.h"

namespace Kelvo {

class BindableVoidEvent : public Engine::BoundEvent {
  public:
    void Invoke() const { Raise(); }
    static void Reflect(Engine::TypeBuilder& t) { Engine::BoundEvent::Reflect(t); }
};

}  // namespace Kelvo

// Bound handlers receive the raised value unless their call data gives a fixed argument.
class BindableIntEvent : public Engine::BoundEvent {
  public:
    Engine::Event<int> intListeners;
    void Invoke(int value) const {
        Raise(value);
        intListeners.Invoke(value);
    }
    static void Reflect(Engine::TypeBuilder& t) { Engine::BoundEvent::Reflect(t); }
};
