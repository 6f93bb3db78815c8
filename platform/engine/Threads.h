#pragma once
// Whether everything runs on the main thread, as in a browser page, which has no threads: the
// service stand-ins run their due work inline, in the order their thread would, and background
// work (scene loads, cipher and file tasks) runs in the frame that first asks for its result.
// Always so in the web build; natively TARNFELL_SINGLE_THREADED=1 in the environment forces it,
// so that the tests cover the page's way too.
#include <chrono>
#include <future>

namespace Engine {

bool SingleThreaded();

// How background work starts: on a thread of its own, or deferred until its result is asked for.
inline std::launch BackgroundLaunch() {
    return SingleThreaded() ? std::launch::deferred : std::launch::async;
}

// Whether the result can be taken without blocking on another thread: finished, or deferred (it
// then runs as it is taken).
template <class T>
bool CanTakeResult(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace Engine
