/*
 * Builds scene objects, hangs components on them and keeps each object's own active flag in step
 * with the state it inherits from its ancestors. The current Runtime is asked to create, register
 * and destroy, and its object list is what lookups scan. Activation flows down the transform tree:
 * SetActive works out the new effective state, then ApplyHierarchyActive spreads it and wakes or
 * stops the Behaviour components. Tree walks follow transform_, which must be set before they run.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace Engine {

GameObject* GameObject::Create(std::string name, bool rect) {
    auto& rt = Runtime::Current();
    return rt.NewObject(std::move(name), rect, rt.Scenes().Active());
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, bool awaken) {
    Component* c = component.get();
    // The back pointer and type are set first, so registration and activation meet a component
    // that already knows its object.
    c->gameObject_ = this;
    c->type_ = type;
    components_.push_back(std::move(component));
    Runtime::Current().Register(c);
    if (awaken && activeInHierarchy_)
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->Activate();
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A registered type without a create function gives null too, and nothing is attached.
    if (!type || !type->create) return nullptr;
    auto owned = type->create();
    Component* c = owned.get();
    Attach(std::move(owned), type, true);
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    // An object switched on under an inactive parent gets activeSelf_ true but nowActive false, so
    // no moment is delivered until the parent comes on.
    bool nowActive = active && (!parent || parent->gameObject()->activeInHierarchy_);
    if (nowActive != activeInHierarchy_) ApplyHierarchyActive(nowActive);
}

void GameObject::ApplyHierarchyActive(bool active) {
    // Flags first for the whole subtree, so that moments see a consistent hierarchy.
    std::vector<GameObject*> changed;
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        // A descendant that is switched off itself stays off whatever its ancestors do, so its
        // whole branch is skipped.
        if (g != this && !g->activeSelf_) return;
        if (g->activeInHierarchy_ == active) return;
        g->activeInHierarchy_ = active;
        changed.push_back(g);
        for (Transform* child : g->transform_->Children())
            mark(child->gameObject());
    };
    mark(this);
    for (GameObject* g : changed) {
        // Indexed, with the size read again each turn, so the loop stays valid if components_
        // grows while a Behaviour runs.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            if (active)
                b->Activate();
            else
                b->Deactivate(/*stopRoutines=*/true);
        }
    }
}

void GameObject::ForEachInTree(bool includeInactive,
                               const std::function<bool(GameObject&)>& fn) const {
    std::function<bool(const GameObject*)> walk = [&](const GameObject* g) {
        // Returning true here skips this branch but lets siblings continue; false ends the whole
        // walk.
        if (!includeInactive && !g->activeInHierarchy_) return true;
        if (!fn(const_cast<GameObject&>(*g))) return false;
        for (Transform* child : g->transform_->Children())
            if (!walk(child->gameObject())) return false;
        return true;
    };
    walk(this);
}

void GameObject::SetScene(Scene* scene) {
    // Inactive objects are included, so a switched-off branch changes scene with its root.
    ForEachInTree(true, [&](GameObject& g) {
        g.scene_ = scene;
        return true;
    });
}

void GameObject::Reflect(TypeBuilder& t) {
    t.Method("SetActive", &GameObject::SetActive);
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::DestroyNow() {
    Runtime::Current().DestroyObjectNow(this);
}

GameObject* GameObject::Find(std::string_view name) {
    // Entries in the runtime's list can be null, hence the test before each use.
    for (auto& o : Runtime::Current().Objects())
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (auto& o : Runtime::Current().Objects())
        if (o && o->activeInHierarchy_ && o->tag == t) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (auto& o : Runtime::Current().Objects())
        if (o && o->activeInHierarchy_ && o->tag == t) out.push_back(o.get());
    return out;
}

}  // namespace Engine
