/*
 * Pairs a typed pointer with a shared token that Reset takes from the object; Get checks that
 * token before answering, so a Ref does not own its target and need not touch its memory to learn
 * that it is gone.
 */
#pragma once
// A handle to an engine object that reads as none once the object is destroyed.
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace Engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return token_ && *token_ ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* target = nullptr) {
        target_ = target;
        token_.reset();
        if (!target) return;
        const Object* object;
        // A type that does not derive from Object needs a runtime cast to reach the token; if that
        // cast fails, the token stays empty and the Ref reads as null.
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        if (object) token_ = object->HandleToken();
    }

  private:
    T* target_ = nullptr;
    std::shared_ptr<Object*> token_;
};

}  // namespace Engine
