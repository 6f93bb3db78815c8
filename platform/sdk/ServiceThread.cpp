/*
 * Runs delayed work for a service on its own thread, in step with the engine's frames. Schedule
 * queues a task with a due time; the static RunDue, called with the runtime, visits its services
 * in turn, hands each worker what has come due and blocks until that batch has run. Work therefore
 * never overlaps the code that called RunDue. Without threads, the same work runs inline in that
 * call.
 */
#include "platform/sdk/ServiceThread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/engine/Threads.h"

namespace Sdk {

namespace {
// Engine time is a sum of float deltas; due times within this much count as reached.
constexpr double kTimeEpsilon = 1e-6;

// Per thread, so a worker's flag does not show on the main thread unless work runs inline there.
thread_local bool inWork = false;

void RunWork(const std::function<void()>& work) {
    inWork = true;
    work();
    inWork = false;
}
}  // namespace

struct ServiceThread::Shared {
    explicit Shared(Engine::Runtime& r) : rt(r) {}

    // The order number breaks ties between equal due times: tasks due at 1.0, 0.5 and 1.0,
    // numbered 0, 1 and 2, run as 1, 0, 2.
    struct Task {
        double due;
        uint64_t order;
        std::function<void()> work;
    };

    Engine::Runtime& rt;
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a batch arrived or stop
    std::condition_variable done;  // the main thread: the batch ran
    std::vector<Task> scheduled;
    std::deque<std::function<void()>> batch;
    bool running = false;
    bool stop = false;
    uint64_t nextOrder = 0;
    std::thread thread;  // none when single-threaded
    bool runningInline = false;

    // Main thread, once a frame: hands over what is due, in order, and waits for it.
    void RunDue() {
        std::unique_lock lock(mutex);
        if (scheduled.empty() || stop) return;
        const double now = rt.time.unscaledTime + kTimeEpsilon;
        auto firstLater = std::stable_partition(scheduled.begin(), scheduled.end(),
                                                [now](const Task& t) { return t.due <= now; });
        if (firstLater == scheduled.begin()) return;
        std::vector<Task> due(std::make_move_iterator(scheduled.begin()),
                              std::make_move_iterator(firstLater));
        scheduled.erase(scheduled.begin(), firstLater);
        std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (!thread.joinable()) {
            // Work may call Schedule, which takes this same non-recursive mutex, so it must be
            // released first.
            lock.unlock();
            runningInline = true;
            for (auto& t : due)
                RunWork(t.work);
            runningInline = false;
            return;
        }
        for (auto& t : due)
            batch.push_back(std::move(t.work));
        wake.notify_one();
        // Waiting releases the mutex, so work can schedule more; such tasks land in the scheduled
        // list and wait for a later RunDue, even with no delay.
        done.wait(lock, [this] { return batch.empty() && !running; });
    }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !batch.empty(); });
            if (batch.empty()) return;  // stopping
            auto work = std::move(batch.front());
            batch.pop_front();
            // Set under the same lock as the pop; otherwise the waiter could see an empty batch
            // and return while the work is still running.
            running = true;
            lock.unlock();
            RunWork(work);
            lock.lock();
            running = false;
            if (batch.empty()) done.notify_all();
        }
    }
};

namespace {

// The service threads of one runtime.
struct DueWork {
    // Weak, so the list does not keep a destroyed service's state alive; RunDue drops expired
    // entries.
    std::vector<std::weak_ptr<ServiceThread::Shared>> threads;
};

}  // namespace

void ServiceThread::RunDue(Engine::Runtime& rt) {
    DueWork* due = rt.FindFacility<DueWork>();
    if (!due) return;
    auto& threads = due->threads;
    std::erase_if(threads, [](const auto& t) { return t.expired(); });
    // Indexed: a service made by this work joins at once.
    for (size_t i = 0; i < threads.size(); ++i)
        if (auto s = threads[i].lock()) s->RunDue();
}

ServiceThread::ServiceThread(Engine::Runtime& rt) : shared_(std::make_shared<Shared>(rt)) {
    // The raw pointer stays valid because the destructor joins the thread before releasing the
    // shared state.
    if (!Engine::SingleThreaded()) shared_->thread = std::thread([s = shared_.get()] { s->Loop(); });
    rt.Facility<DueWork>().threads.push_back(shared_);
}

ServiceThread::~ServiceThread() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->scheduled.clear();
    }
    shared_->wake.notify_one();
    if (shared_->thread.joinable()) shared_->thread.join();
}

// A negative delay counts as zero. With 1.5 at unscaled time 10, the task is due at 11.5 and runs
// in the first RunDue that reaches it.
void ServiceThread::Schedule(double delay, std::function<void()> work) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stop) return;
    shared_->scheduled.push_back(Shared::Task{shared_->rt.time.unscaledTime + std::max(0.0, delay),
                                              shared_->nextOrder++, std::move(work)});
}

bool ServiceThread::IsCurrent() const {
    if (!shared_->thread.joinable()) return shared_->runningInline;
    return std::this_thread::get_id() == shared_->thread.get_id();
}

bool ServiceThread::InWork() {
    return inWork;
}

}  // namespace Sdk
