#pragma once
// State of a service stand-in that belongs to one runtime: made on first use, dropped when the
// runtime ends (after every object is gone), so each runtime, and each test, starts afresh.
#include <memory>

#include "platform/engine/Runtime.h"

namespace Sdk {

template <class T>
T& PerRuntime() {
    static std::unique_ptr<T> state;
    static const int key = 0;
    Engine::Runtime::Current().InstallOnce(&key, [](Engine::Runtime& rt) {
        state = std::make_unique<T>(rt);
        rt.teardownHooks.push_back([] { state.reset(); });
    });
    return *state;
}

}  // namespace Sdk
