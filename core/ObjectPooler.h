#pragma once
// A pool of scene objects made from one template: returned objects are handed out again before
// new ones are made, and an optional cap recycles the oldest one.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace Kelvo::Common {

// The component each pooled object carries; its identifier names the object.
class PoolObjectBase : public Engine::Behaviour {
  public:
    // Filled with a generated number when the pool is set to do so; otherwise it keeps the value
    // copied from the template.
    int ObjectUniqueId = 0;

    static void Reflect(Engine::TypeBuilder& t) {
        t.Field("ObjectUniqueId", &PoolObjectBase::ObjectUniqueId);
    }
};

// What new pooled objects are made from: an object template, or a live object that is copied.
class PoolSource {
  public:
    PoolSource() = default;
    // This constructor and the next are implicit on purpose of use: a pooler can be given a prefab
    // or a live object directly.
    PoolSource(std::shared_ptr<const Engine::Prefab> prefab) : prefab_(std::move(prefab)) {}
    PoolSource(Engine::GameObject* original) : original_(original) {}

    // False when there is nothing to copy (none given, or the live original is destroyed).
    explicit operator bool() const { return prefab_ != nullptr || original_.Get() != nullptr; }
    // Tries the prefab first, then the live original, and answers null when neither is there.
    Engine::GameObject* Make() const;

  private:
    std::shared_ptr<const Engine::Prefab> prefab_;
    Engine::Ref<Engine::GameObject> original_;
};

// A random number from 1 to 89897786 plus the current time stamp, wrapped to 32 bits.
int GeneratePoolObjectId();

template <class T>
class ObjectPooler {
    // The pool reads and writes ObjectUniqueId through T, so it needs this base class.
    static_assert(std::is_base_of_v<PoolObjectBase, T>, "pooled components derive PoolObjectBase");

  public:
    using SetObjectParentAction = std::function<void(T* poolObject, Engine::Transform* transform)>;

    // Order matters: searches start at the front, new objects go to the back, and recycling takes
    // from the front.
    std::vector<Engine::Ref<T>> PooledObjects;
    // Zero or a negative number means no cap. It is still -1 while the constructor runs, so it
    // does not limit the objects made in advance.
    int MaxPooledObjects = -1;

    // With an empty source the pool logs an error and stays empty, and GetObject then answers
    // null.
    ObjectPooler(PoolSource pooledObject, int prePooledObjectsCount = 0,
                 Engine::Transform* defaultParent = nullptr, bool worldPositionStays = false,
                 bool autoGenerateObjectIds = true,
                 SetObjectParentAction customSetParentAction = {},
                 Engine::Transform* inactiveParent = nullptr) {
        if (!pooledObject) {
            Engine::Debug::LogError("Pooled Object CAN NOT BE NULL!!");
            return;
        }
        pooledObject_ = std::move(pooledObject);
        defaultParent_ = defaultParent;
        inactiveParent_ = inactiveParent;
        worldPositionStays_ = worldPositionStays;
        customSetParentAction_ = std::move(customSetParentAction);
        autoGenerateObjectIds_ = autoGenerateObjectIds;
        while (prePooledObjectsCount > PooledObjectsCount()) {
            T* item = MakeItem();
            // Without this exit a template that cannot be copied would keep the loop running
            // forever, as the count would not grow.
            if (!item) break;
            // A custom parent action takes over the placing of new objects, so the inactive parent
            // is left out here.
            if (!customSetParentAction_ && inactiveParent_.Get())
                item->transform()->SetParent(inactiveParent_.Get(), worldPositionStays_);
            item->gameObject()->SetActive(false);
            Identify(item);
            PooledObjects.emplace_back(item);
        }
        activeCount_ = 0;
    }

    int ActiveCount() const { return activeCount_; }
    int PooledObjectsCount() const { return static_cast<int>(PooledObjects.size()); }
    bool IsAnyActive() const { return activeCount_ != 0; }

    // Prefers the first idle object in the list, then recycling at the cap, then a new copy. The
    // answer can be null, so callers must check it.
    T* GetObject() {
        if (!pooledObject_) {
            Engine::Debug::LogError("Pooled Object is invalid.");
            return nullptr;
        }
        for (auto& ref : PooledObjects) {
            T* item = ref.Get();
            if (!item || item->gameObject()->ActiveSelf()) continue;
            // Objects change parents only when an inactive parent is in use; otherwise they stay
            // where they were while idle.
            if (inactiveParent_.Get()) MoveUnder(item, defaultParent_.Get());
            item->gameObject()->SetActive(true);
            if (defaultParent_.Get()) item->transform()->SetAsLastSibling();
            ++activeCount_;
            return item;
        }
        // Reached when the scan found no idle object. With a cap of 3 and A, B, C in use, A is
        // handed out again and the list becomes B, C, A. A stays active throughout, so the active
        // count does not change.
        if (MaxPooledObjects > 0 && PooledObjectsCount() >= MaxPooledObjects) {
            Engine::Ref<T> oldest = PooledObjects.front();
            PooledObjects.erase(PooledObjects.begin());
            if (T* item = oldest.Get()) item->transform()->SetAsFirstSibling();
            PooledObjects.push_back(oldest);
            return oldest.Get();
        }
        // The new object is listed after it has been activated and identified; a failed copy
        // leaves both the list and the count alone.
        T* item = MakeItem();
        if (!item) return nullptr;
        item->gameObject()->SetActive(true);
        Identify(item);
        item->transform()->SetAsLastSibling();
        PooledObjects.emplace_back(item);
        ++activeCount_;
        return item;
    }

    T* GetObjectById(int id) {
        for (auto& ref : PooledObjects) {
            T* item = ref.Get();
            if (!item || item->ObjectUniqueId != id) continue;
            if (inactiveParent_.Get()) MoveUnder(item, defaultParent_.Get());
            // An object already out is not counted again: the count would run past the list.
            if (!item->gameObject()->ActiveSelf()) ++activeCount_;
            item->gameObject()->SetActive(true);
            return item;
        }
        return nullptr;
    }

    // The pointers are a snapshot: they do not follow later resets, and must not be kept beyond
    // the life of the objects.
    std::vector<T*> GetAllActive() const {
        std::vector<T*> out;
        for (auto& ref : PooledObjects)
            if (T* item = ref.Get(); item && item->gameObject()->ActiveSelf()) out.push_back(item);
        return out;
    }

    void ResetAllPooledObjects() {
        for (auto& ref : PooledObjects) {
            T* item = ref.Get();
            if (!item) continue;
            if (inactiveParent_.Get()) MoveUnder(item, inactiveParent_.Get());
            item->gameObject()->SetActive(false);
        }
        activeCount_ = 0;
    }

    // The range is checked against the active count: callers keep handed-out objects at the
    // front of the list when they use it. It never reaches past the list, whatever the count
    // says (objects switched off behind the pool's back are counted again when handed out).
    void ResetRange(int startingIndex, int count) {
        const long long end = static_cast<long long>(startingIndex) + count;
        if (startingIndex < 0 || count < 0 || end > activeCount_ || end > PooledObjectsCount()) {
            Engine::Debug::LogError("[ObjectPooler]::ResetRange : Index out of range.");
            return;
        }
        for (int i = startingIndex; i < startingIndex + count; ++i) {
            if (T* item = PooledObjects[i].Get()) {
                item->gameObject()->SetActive(false);
                if (inactiveParent_.Get()) MoveUnder(item, inactiveParent_.Get());
            }
            --activeCount_;
        }
    }

  private:
    // A new instance of the template with its T component, parented for handing out.
    T* MakeItem() {
        Engine::GameObject* go = pooledObject_.Make();
        if (!go) return nullptr;
        T* item = go->GetComponent<T>();
        if (!item) {
            Engine::Debug::LogError("[ObjectPooler]: the pooled object has no " +
                                    ShortTypeName(typeid(T)) + " component.");
            // The copy is already in the scene, so it has to be destroyed or it would stay there
            // outside the pool.
            Engine::Object::Destroy(go);
            return nullptr;
        }
        if (customSetParentAction_)
            customSetParentAction_(item, item->transform());
        else if (defaultParent_.Get())
            item->transform()->SetParent(defaultParent_.Get(), worldPositionStays_);
        return item;
    }
    // The name is set even when generation is off, from the identifier the object already carries.
    void Identify(T* item) {
        if (autoGenerateObjectIds_) item->ObjectUniqueId = GeneratePoolObjectId();
        item->gameObject()->SetName(std::to_string(item->ObjectUniqueId));
    }
    void MoveUnder(T* item, Engine::Transform* parent) {
        item->transform()->SetParent(parent, worldPositionStays_);
    }

    PoolSource pooledObject_;
    // A parent that was destroyed reads as none, and the steps that depend on it are then skipped.
    Engine::Ref<Engine::Transform> defaultParent_;
    Engine::Ref<Engine::Transform> inactiveParent_;
    bool worldPositionStays_ = false;
    SetObjectParentAction customSetParentAction_;
    bool autoGenerateObjectIds_ = true;
    // Kept by hand, not by scanning: handing out raises it, ResetRange lowers it and a full reset
    // clears it. ResetRange checks its arguments against it.
    int activeCount_ = 0;
};

}  // namespace Kelvo::Common
