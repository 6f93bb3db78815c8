#pragma once
// Stepped routines as C++20 coroutines. A routine is a function returning Routine that awaits
// NextFrame{}, WaitForSeconds{s} (game time), WaitForSecondsRealtime{s}, EndOfFrame{},
// WaitUntil{pred}, WaitWhile{pred} or another Routine (which runs nested until it finishes).
// Routines are started by a Behaviour and belong to it.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace Engine {

class Behaviour;
struct RoutineTask;

// How control passes to the next routine when one awaits another or ends. Natively by symmetric
// transfer: await_suspend answers the routine to run. Clang 14 compiles that for wasm only with
// the tail-call feature, which older browsers lack, so there the routine handing over just
// suspends and RoutineTask::Resume runs the next one itself. Both run in the same order.
#if defined(__EMSCRIPTEN__) || defined(TARNFELL_ROUTINE_RESUME_LOOP)
inline constexpr bool kSymmetricTransfer = false;
using HandOver = void;
#else
inline constexpr bool kSymmetricTransfer = true;
using HandOver = coro::coroutine_handle<>;
#endif

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, While };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // GameTime/RealTime target
    long frame = 0;    // frame in which the wait began
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        HandOver await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        coro::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle GetHandle() const { return handle_; }

    // Awaiting a routine runs it nested; the awaiting routine continues when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    HandOver await_suspend(coro::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// The running state of one started routine, owned by the runtime.
struct RoutineTask {
    Behaviour* owner = nullptr;
    std::string name;
    Routine root;
    coro::coroutine_handle<> leaf;  // innermost suspended routine
    WaitState wait;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool failed = false;
    bool handedOver = false;  // without symmetric transfer: `leaf` is the next to run at once
    void Resume();
};

// What StartCoroutine answers; reads as not running once the routine has ended or was stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineTask> task) : task_(std::move(task)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    RoutineTask* Task() const;

  private:
    std::weak_ptr<RoutineTask> task_;
};

namespace detail {
RoutineTask* CurrentTask(coro::coroutine_handle<> h);
void BeginWait(coro::coroutine_handle<> h, WaitState wait);
}  // namespace detail

struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaiterBase {
    void await_suspend(coro::coroutine_handle<> h) const;
};
struct EndOfFrame : WaitAwaiterBase {
    void await_suspend(coro::coroutine_handle<> h) const;
};
struct WaitForSeconds : WaitAwaiterBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(coro::coroutine_handle<> h) const;
};
struct WaitForSecondsRealtime : WaitAwaiterBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(coro::coroutine_handle<> h) const;
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace Engine
