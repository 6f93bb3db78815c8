#pragma once
// The components of one type in a runtime, each listed by itself as it is made, so that what
// reads them every frame (drawing) need not walk every object. They come in the order the scene
// holds them: object by object in creation order, each object's in its component order.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"

namespace Engine {

template <class T>
class SceneList final {
  public:
    // Called by T's constructor: lists it in the current runtime.
    static void Add(T* component) {
        if (!Runtime::HasCurrent()) return;
        auto& list = Runtime::Current().Facility<SceneList<T>>();
        list.listed_.emplace_back(component);
        list.added_ = true;
    }

    // Those still alive, in the scene's order.
    const std::vector<T*>& InOrder() {
        const size_t before = listed_.size();
        std::erase_if(listed_, [](const Ref<T>& c) { return !c; });
        if (!added_ && listed_.size() == before) return ordered_;
        if (added_) {
            // Objects are numbered as they are made, and so are components, which an object
            // keeps in the order they were added: the numbers give the scene's order.
            auto key = [](const T* c) {
                const GameObject* o = c->gameObject();
                return std::pair(o ? o->GetInstanceID() : 0, c->GetInstanceID());
            };
            std::stable_sort(listed_.begin(), listed_.end(), [&](const Ref<T>& a, const Ref<T>& b) {
                return key(a.Get()) < key(b.Get());
            });
            // One not yet on an object (being made) is placed again once it is.
            added_ = std::any_of(listed_.begin(), listed_.end(),
                                 [](const Ref<T>& c) { return !c->gameObject(); });
        }
        ordered_.clear();
        for (const auto& c : listed_)
            ordered_.push_back(c.Get());
        return ordered_;
    }

  private:
    std::vector<Ref<T>> listed_;
    std::vector<T*> ordered_;
    bool added_ = false;
};

}  // namespace Engine
