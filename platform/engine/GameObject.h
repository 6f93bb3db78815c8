#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

class Transform;
class Scene;

class GameObject final : public Object {
  public:
    // A new active object at the root of the active scene. `rect` gives it a rectangle transform.
    static GameObject* Create(std::string name = "New Game Object", bool rect = false);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        Attach(std::move(owned), TypeRegistry::Of<T>(), true);
        return c;
    }
    // Adds a component by its registered type name; null when the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        return FirstOfType<T>(components_);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FirstComponentInChildren(this, includeInactive, &CastTo<T>));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachInTree(includeInactive, [&](GameObject& g) {
            for (auto* c : g.GetComponents<T>())
                out.push_back(c);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FirstComponentInParent(this, &CastTo<T>));
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Methods that bound events in scene data may call on an object.
    static void Reflect(TypeBuilder& t);

    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Internal: used by the loader and the runtime.
    void Attach(std::unique_ptr<Component> component, const TypeInfo* type, bool awaken);
    void SetActiveFlagSilently(bool active) { activeSelf_ = active; }
    void InitHierarchyActive(bool active) { activeInHierarchy_ = active; }

    // Pre-order walk of this object and its descendants; `fn` returns false to stop.
    void ForEachInTree(bool includeInactive, const std::function<bool(GameObject&)>& fn) const;
    void SetScene(Scene* scene);
    GameObject* Parent() const;

  protected:
    void DestroyNow() override;

  private:
    GameObject() = default;
    // Delivers enabled/disabled moments after the hierarchy's active state changed.
    void ApplyHierarchyActive(bool active);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    friend class Runtime;
    friend class Transform;
    friend class Scene;
};

}  // namespace Engine
