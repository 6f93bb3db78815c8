/*
 * Forwards a component's name, tag and component list to the game object that holds it, and turns
 * a behaviour's enabled flag and its object's activity into lifecycle calls. Activate and
 * Deactivate deliver the awake, enabled and disabled moments; awakened_ keeps Awake to one call
 * and live_ makes the other two alternate. Both then go through RefreshUpdatable, which tells the
 * runtime whether the behaviour runs each frame. Routines and delayed calls are held by the
 * runtime under this behaviour, so the methods for them only pass requests on.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace Engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

std::string Component::GetName() const {
    return gameObject_ ? gameObject_->GetName() : name_;
}

void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        name_ = std::move(name);
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

const std::vector<std::unique_ptr<Component>>& Component::Components() const {
    // Static because a reference is returned: it has to outlive the call.
    static const std::vector<std::unique_ptr<Component>> none;
    return gameObject_ ? gameObject_->Components() : none;
}

void Component::DestroyNow() {
    Runtime::Current().DestroyComponentNow(this);
}

// ---- Behaviour ----

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or on an inactive object, only the flag changes; Activate reads it when it is
    // called.
    if (!gameObject() || !gameObject()->ActiveInHierarchy() || !awakened_) return;
    if (enabled)
        Activate();
    else
        Deactivate(/*stopRoutines=*/false);
}

void Behaviour::Activate() {
    if (!awakened_) {
        awakened_ = true;
        Awake();
    }
    // Awake may itself have called SetEnabled, so the state is read after it. If Awake turned the
    // component off and on again, the nested Activate has already delivered OnEnable, and live_
    // stops a second one.
    if (enabled_ && !live_ && gameObject()->ActiveInHierarchy()) {
        live_ = true;
        OnEnable();
        if (!started_) Runtime::Current().QueueStart(this);
    }
    RefreshUpdatable();
}

void Behaviour::Deactivate(bool stopRoutines) {
    if (live_) {
        live_ = false;
        OnDisable();
    }
    // Deactivating the object ends its routines; turning the component off does not.
    if (stopRoutines) StopAllCoroutines();
    RefreshUpdatable();
}

void Behaviour::RefreshUpdatable() {
    bool runs = started_ && live_;
    // Only changes reach the runtime: a live behaviour not yet started gives false, which
    // updatable_ already holds.
    if (runs == updatable_) return;
    updatable_ = runs;
    Runtime::Current().SetRuns(this, runs);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    if (!gameObject() || !gameObject()->ActiveInHierarchy()) {
        Debug::LogError("Coroutine '" + name + "' couldn't be started because the game object '" +
                        GetName() + "' is inactive!");
        return {};
    }
    return Runtime::Current().StartRoutine(this, std::move(routine), std::move(name));
}

void Behaviour::StopCoroutine(std::string_view name) {
    std::string n(name);
    Runtime::Current().StopRoutines(this, &n);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // A handle without a task, or to another behaviour's routine, is ignored.
    if (auto* t = handle.Task(); t && t->owner == this) Runtime::Current().StopRoutine(t);
}

void Behaviour::StopAllCoroutines() {
    Runtime::Current().StopRoutines(this, nullptr);
}

bool Behaviour::IsRunning(std::string_view name) const {
    return Runtime::Current().HasRoutine(this, name);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    Runtime::Current().AddInvoke(this, std::string(method), delay, 0, false);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    Runtime::Current().AddInvoke(this, std::string(method), delay, repeatRate, true);
}

void Behaviour::CancelInvoke(std::string_view method) {
    Runtime::Current().CancelInvokes(this, &method);
}

void Behaviour::CancelInvoke() {
    Runtime::Current().CancelInvokes(this, nullptr);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return Runtime::Current().HasInvoke(this, &method);
}

bool Behaviour::IsInvoking() const {
    return Runtime::Current().HasInvoke(this, nullptr);
}

}  // namespace Engine
