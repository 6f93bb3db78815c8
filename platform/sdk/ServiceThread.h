#pragma once
// A service's own worker thread. Work is scheduled on the engine's unscaled clock and runs on this
// thread once that time is reached; the frame that reaches it waits until the work is done, so a
// callback posted to the main-thread queue from there is seen in the same frame in every run, and
// headless runs repeat exactly. Work scheduled from inside work runs in a later frame at the
// earliest. Stopping (the destructor) drops what is not due yet and joins the thread. When the
// process runs single-threaded (Engine::SingleThreaded) there is no thread: the frame runs the
// due work itself, in the same order.
#include <functional>
#include <memory>

namespace Engine {
class Runtime;
}

namespace Sdk {

class ServiceThread {
  public:
    explicit ServiceThread(Engine::Runtime& rt);
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // From the main thread or this thread. `delay` is in seconds of unscaled engine time.
    void Schedule(double delay, std::function<void()> work);
    // Whether the caller runs on this thread (single-threaded: inside this service's work).
    bool IsCurrent() const;
    // Whether the caller runs inside the work of any service thread.
    static bool InWork();
    // Hands every service thread of `rt` the work that has come due (the frame's step, right
    // after input).
    static void RunDue(Engine::Runtime& rt);

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace Sdk
