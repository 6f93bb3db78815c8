#pragma once
// State of a service stand-in that belongs to one runtime: a facility of it, made from the
// runtime on first use and dropped when the runtime ends (after every object is gone), so each
// runtime, and each test, starts afresh.
#include "platform/engine/Runtime.h"

namespace Sdk {

template <class T>
T& PerRuntime() {
    Engine::Runtime& rt = Engine::Runtime::Current();
    if (T* state = rt.FindFacility<T>()) return *state;
    return rt.Install<T>(rt);
}

}  // namespace Sdk
