/*
 * Forwards five engine callbacks, each to one bindable event, and keeps no other state. The events
 * fire when the engine calls the matching override, so a subclass that overrides one must call
 * this version to keep its event working.
 */
#pragma once
// Turns the engine's lifecycle moments into events designers bind in scene data.
#include "core/BindableEvents.h"
#include "platform/engine/Component.h"

namespace Kelvo {

class LifecycleCallbacks : public Engine::Behaviour {
  public:
    BindableVoidEvent CreatedCallbacks;
    BindableVoidEvent FirstFrameCallbacks;
    BindableVoidEvent EnabledCallbacks;
    BindableVoidEvent DisabledCallbacks;
    BindableVoidEvent DestroyedCallbacks;

    static void Reflect(Engine::TypeBuilder& t);

    void Awake() override { CreatedCallbacks.Invoke(); }
    void Start() override { FirstFrameCallbacks.Invoke(); }
    void OnEnable() override { EnabledCallbacks.Invoke(); }
    void OnDisable() override { DisabledCallbacks.Invoke(); }
    void OnDestroy() override { DestroyedCallbacks.Invoke(); }
};

}  // namespace Kelvo
