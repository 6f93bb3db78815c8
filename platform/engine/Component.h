#pragma once
// Components: what scene objects are made of. Behaviour adds the enabled flag, the lifecycle
// moments the engine calls, stepped routines and delayed calls by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentSearch.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class TypeBuilder;
struct TypeInfo;

class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;
    void SetName(std::string name) override;

    // The object's own searches (see GameObject).
    template <class T>
    T* GetComponent() const {
        return FirstOfType<T>(Components());
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FirstComponentInChildren(gameObject_, includeInactive, &CastTo<T>));
    }
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FirstComponentInParent(gameObject_, &CastTo<T>));
    }
    bool CompareTag(std::string_view tag) const;
    // The components of this one's object, this one among them (none without an object).
    const std::vector<std::unique_ptr<Component>>& Components() const;

    // The registered type of this component (fields and methods by name); null for types that
    // registered nothing.
    const TypeInfo* Type() const { return type_; }

  protected:
    void DestroyNow() override;

  private:
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    friend class GameObject;
    friend class Runtime;
};

class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle moments, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // Stepped routines. The routine runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(std::string_view name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    bool IsRunning(std::string_view name) const;

    // Delayed calls of a registered method, by name, in game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

  private:
    void Activate();
    void Deactivate(bool stopRoutines);
    void RefreshUpdatable();

    bool enabled_ = true;
    bool awakened_ = false;
    bool live_ = false;  // enabled moment delivered, disabled moment not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool updatable_ = false;  // started, enabled and active: runs each frame
    size_t slots_[4] = {};    // index in each of the runtime's behaviour lists
    friend class GameObject;
    friend class Runtime;
};

}  // namespace Engine
