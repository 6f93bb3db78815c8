#pragma once
// Single-instance holders for components that exist once.
//  - Singleton<T>: a service that always exists; created on first access when no scene carries
//    one, and kept across scene loads. A second holder destroys itself (the component only).
//  - Instancer<T>: placed in one scene and gone with it; the most recently created one wins.
// After the app's quit moment both answer none. Holder state is a facility of the running engine,
// so a new runtime (a test) starts with none.
#include <memory>
#include <string>
#include <typeinfo>

#include "core/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Generics {

namespace detail {

template <class T>
struct HolderState {
    Engine::Ref<T> instance;
    bool applicationIsQuitting = false;
};

// Puts `component` on a new active object "[name]" and says so in the log.
void CreateHolderObject(const std::string& name, std::unique_ptr<Engine::Component> component,
                        const Engine::TypeInfo* type);

// What both holders share: the held component, and forgetting it when it is destroyed or the
// app quits.
template <class T>
class Holder : public Engine::Behaviour {
  public:
    static bool IsDestroyed() {
        return !Engine::Runtime::HasCurrent() || !State().instance;
    }
    static bool HasInstance() { return !IsDestroyed(); }

    void OnDestroy() override { State().instance.Reset(); }
    void OnApplicationQuit() override {
        auto& s = State();
        s.instance.Reset();
        s.applicationIsQuitting = true;
    }

  protected:
    static HolderState<T>& State() {
        return Engine::Runtime::Current().Facility<HolderState<T>>();
    }
};

}  // namespace detail

template <class T>
class Singleton : public detail::Holder<T> {
    using detail::Holder<T>::State;

  public:
    static T* Instance() {
        auto& s = State();
        if (s.applicationIsQuitting) {
            Engine::Debug::Log("[" + FullTypeName(typeid(T)) +
                               "] is already destroyed. Returning null. Please check HasInstance "
                               "first before accessing instance in destructor.");
            return nullptr;
        }
        if (!s.instance) s.instance = Engine::FindObjectOfType<T>();
        // Its created moment registers it.
        if (!s.instance)
            detail::CreateHolderObject(ShortTypeName(typeid(T)), std::make_unique<T>(),
                                       Engine::TypeRegistry::Of<T>());
        return s.instance.Get();
    }

    void Awake() override {
        auto& s = State();
        if (!s.instance) {
            s.instance = static_cast<T*>(this);
            Engine::SceneManager::DontDestroyOnLoad(this->gameObject());
        } else if (s.instance.Get() != static_cast<T*>(this)) {
            Engine::Object::Destroy(this);
        }
    }
};

template <class T>
class Instancer : public detail::Holder<T> {
    using detail::Holder<T>::State;

  public:
    static T* Instance() {
        auto& s = State();
        if (s.applicationIsQuitting) return nullptr;
        if (!s.instance) s.instance = Engine::FindObjectOfType<T>();
        return s.instance.Get();
    }

    void Awake() override {
        auto& s = State();
        if (s.instance && s.instance.Get() != static_cast<T*>(this))
            Engine::Debug::Log("[Kelvo][Instancer] Multiple instances of " +
                               FullTypeName(typeid(T)) + " found!");
        s.instance = static_cast<T*>(this);
    }
};

}  // namespace Kelvo::Generics
