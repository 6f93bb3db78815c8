#pragma once
// Looking up components by type. A search needs only a cast to the wanted type, so the templates
// here hand one to searches compiled once: code that finds components needs neither the object
// class nor the runtime.
#include <memory>
#include <vector>

namespace Engine {

class Component;
class GameObject;

// dynamic_cast of a component to one type, as an untyped pointer (null when it is not one).
using ComponentCast = void* (*)(Component*);
template <class T>
void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
}

// The first of `components` of type T: the lookup itself, written in place where it runs often.
template <class T>
T* FirstOfType(const std::vector<std::unique_ptr<Component>>& components) {
    for (auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// The first component of `go` that `cast` accepts (null for a null object).
void* FirstComponent(const GameObject* go, ComponentCast cast);
// The same over `go` and its descendants, depth first; inactive ones only when asked.
void* FirstComponentInChildren(const GameObject* go, bool includeInactive, ComponentCast cast);
// The same over `go` and the objects above it.
void* FirstComponentInParent(const GameObject* go, ComponentCast cast);
// The first over the loaded scenes' objects in creation order (active ones unless asked).
void* FirstComponentInScenes(bool includeInactive, ComponentCast cast);
// Every one on active objects of the loaded scenes, in creation order.
std::vector<void*> ComponentsInScenes(ComponentCast cast);

// The first live component of type T in the loaded scenes (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FirstComponentInScenes(includeInactive, &CastTo<T>));
}

// Every live component of type T in the loaded scenes, on active objects, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    for (void* c : ComponentsInScenes(&CastTo<T>))
        found.push_back(static_cast<T*>(c));
    return found;
}

}  // namespace Engine
