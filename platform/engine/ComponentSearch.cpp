/*
 * Finds components by trying a cast on those of one object, a subtree, a chain of parents or the
 * runtime's object list. The wider first-match searches all go through FirstComponent, while
 * ComponentsInScenes goes on past a match and can collect several from one object.
 */
#include "platform/engine/ComponentSearch.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace Engine {

void* FirstComponent(const GameObject* go, ComponentCast cast) {
    if (!go) return nullptr;
    for (auto& c : go->Components())
        if (void* found = cast(c.get())) return found;
    return nullptr;
}

void* FirstComponentInChildren(const GameObject* go, bool includeInactive, ComponentCast cast) {
    void* found = nullptr;
    if (!go) return found;
    go->ForEachInTree(includeInactive, [&](GameObject& g) {
        found = FirstComponent(&g, cast);
        // The walk goes on only while nothing is found, so a later object can't overwrite the
        // match.
        return found == nullptr;
    });
    return found;
}

void* FirstComponentInParent(const GameObject* go, ComponentCast cast) {
    for (const GameObject* g = go; g; g = g->Parent())
        if (void* found = FirstComponent(g, cast)) return found;
    return nullptr;
}

void* FirstComponentInScenes(bool includeInactive, ComponentCast cast) {
    // Entries of the object list can be null and are passed over.
    for (auto& o : Runtime::Current().Objects())
        if (o && (includeInactive || o->ActiveInHierarchy()))
            if (void* found = FirstComponent(o.get(), cast)) return found;
    return nullptr;
}

std::vector<void*> ComponentsInScenes(ComponentCast cast) {
    std::vector<void*> found;
    for (auto& o : Runtime::Current().Objects())
        if (o && o->ActiveInHierarchy())
            for (auto& c : o->Components())
                if (void* t = cast(c.get())) found.push_back(t);
    return found;
}

}  // namespace Engine
