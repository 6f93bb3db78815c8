/*
 * Decides whether work stays on one thread; natively the environment is read once and that answer
 * kept.
 */
#include "platform/engine/Threads.h"

#include <cstdlib>
#include <string_view>

namespace Engine {

bool SingleThreaded() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    static const bool forced = [] {
        const char* mode = std::getenv("TARNFELL_SINGLE_THREADED");
        return mode && std::string_view(mode) == "1";
    }();
    return forced;
#endif
}

}  // namespace Engine
