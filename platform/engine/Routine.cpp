/*
 * Steps coroutines by hand: a task remembers the innermost suspended frame as `leaf` and what it
 * waits for as `wait`, and Resume continues that frame until the next wait or the end. Awaiting a
 * routine points `leaf` at the child, and the child's final suspend points it back at the parent.
 * The wait awaiters just record a condition and the current frame number; deciding when it is met
 * is left to the runtime that holds the task.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <type_traits>

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"

namespace Engine {

namespace {
// The address is reinterpreted without a check, so the handle must belong to a Routine coroutine.
Routine::Handle AsRoutine(coro::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address());
}

// Runs `next` now: as the answer of await_suspend, or left to RoutineTask::Resume.
template <class H = HandOver>
H PassTo(RoutineTask* task, coro::coroutine_handle<> next) {
    if constexpr (std::is_void_v<H>) {
        if (task)
            task->handedOver = true;
        else
            next.resume();
    } else {
        (void)task;
        return next;
    }
}

// Goes back to whoever resumed the routine.
template <class H = HandOver>
H PassBack() {
    if constexpr (!std::is_void_v<H>) return coro::noop_coroutine();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Destroying a frame also destroys the Routine objects living in it, so nested frames go
        // with it.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

HandOver Routine::await_suspend(coro::coroutine_handle<> awaiting) {
    // The child takes over the awaiting routine's task before it first runs, so waits begun inside
    // it land on the same task.
    RoutineTask* task = AsRoutine(awaiting).promise().task;
    handle_.promise().task = task;
    handle_.promise().parent = awaiting;
    if (task) task->leaf = handle_;
    return PassTo(task, handle_);
}

HandOver Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    RoutineTask* task = p.task;
    if (p.parent && task && !task->failed) {
        task->leaf = p.parent;
        task->wait = {};
        return PassTo(task, p.parent);
    }
    // Reached when the root routine ends, and also when a nested one ends after a failure: the
    // parent is then not resumed and the whole task is over.
    if (task) task->finished = true;
    return PassBack();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("A stepped routine failed and was stopped: " + what);
    if (task) task->failed = true;
}

void RoutineTask::Resume() {
    running = true;
    // A wait begun while the frame runs fills this in again.
    wait = {};
    do {
        handedOver = false;
        leaf.resume();
    } while (handedOver);
    running = false;
}

bool RoutineHandle::Running() const {
    auto t = task_.lock();
    return t && !t->finished;
}

RoutineTask* RoutineHandle::Task() const {
    auto t = task_.lock();
    return t && !t->finished ? t.get() : nullptr;
}

namespace {
WaitState MakeWait(WaitKind kind, double until = 0, std::function<bool()> predicate = {}) {
    WaitState w;
    w.kind = kind;
    w.until = until;
    w.predicate = std::move(predicate);
    return w;
}
}  // namespace

namespace detail {

RoutineTask* CurrentTask(coro::coroutine_handle<> h) {
    return AsRoutine(h).promise().task;
}

void BeginWait(coro::coroutine_handle<> h, WaitState wait) {
    RoutineTask* task = CurrentTask(h);
    if (!task) return;
    wait.frame = Runtime::Current().time.frameCount;
    task->leaf = h;
    task->wait = std::move(wait);
}

}  // namespace detail

void NextFrame::await_suspend(coro::coroutine_handle<> h) const {
    detail::BeginWait(h, MakeWait(WaitKind::NextFrame));
}

void EndOfFrame::await_suspend(coro::coroutine_handle<> h) const {
    detail::BeginWait(h, MakeWait(WaitKind::EndOfFrame));
}

void WaitForSeconds::await_suspend(coro::coroutine_handle<> h) const {
    // With game time at 10 and `seconds` at 0.5 the target is 10.5. A wait of zero still lasts
    // until a later frame, because BeginWait records the current one.
    detail::BeginWait(h, MakeWait(WaitKind::GameTime, Runtime::Current().time.time + seconds));
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<> h) const {
    detail::BeginWait(h,
                      MakeWait(WaitKind::RealTime, Runtime::Current().time.unscaledTime + seconds));
}

void WaitUntil::await_suspend(coro::coroutine_handle<> h) const {
    detail::BeginWait(h, MakeWait(WaitKind::Until, 0, predicate));
}

void WaitWhile::await_suspend(coro::coroutine_handle<> h) const {
    detail::BeginWait(h, MakeWait(WaitKind::While, 0, predicate));
}

}  // namespace Engine
