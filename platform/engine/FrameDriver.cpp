/*
 * Steps the runtime frame by frame, collecting touches from the tap sources before each step and
 * telling them after it. Run holds the loop: on the desktop RunUntilClosed calls it once without a
 * limit, in the browser once per animation frame. The frame number, clock and recorded presses
 * therefore live in the driver and carry over between calls. The stop flag is shared by all
 * drivers and is not reset here.
 */
#include "platform/engine/FrameDriver.h"

#include <algorithm>
#include <atomic>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace Engine {

RecordedTaps::RecordedTaps(const std::vector<RecordedTap>& taps) {
    for (const RecordedTap& t : taps)
        (t.frame >= 0 ? byFrame_ : byTime_).push_back(t);
    // Stable sorts keep taps with the same frame or time in the order they were given.
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [](const RecordedTap& a, const RecordedTap& b) { return a.frame < b.frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [](const RecordedTap& a, const RecordedTap& b) { return a.time < b.time; });
}

bool RecordedTaps::BeforeFrame(FrameDriver& driver) {
    // Taps already due go in too: with taps for frames 3 and 5 and the driver at 5, both are
    // delivered now.
    while (nextFrame_ < byFrame_.size() && byFrame_[nextFrame_].frame <= driver.Frame())
        driver.Tap(byFrame_[nextFrame_++].point);
    while (nextTime_ < byTime_.size() && byTime_[nextTime_].time <= driver.GameTime())
        driver.Tap(byTime_[nextTime_++].point);
    return true;
}

namespace {
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void FrameDriver::RequestStop() {
    stopRequested.store(true);
}

bool FrameDriver::StopRequested() {
    return stopRequested.load();
}

FrameDriver::FrameDriver(Runtime& rt, float step) : rt_(rt), step_(step) {}

void FrameDriver::Tap(Vector2 point) {
    rt_.inputSource.Tap(point);
}

double FrameDriver::GameTime() const {
    return rt_.time.time;
}

FrameDriver::End FrameDriver::Run(const std::vector<TapSource*>& sources, long frames,
                                  const std::function<bool()>& until) {
    using Clock = std::chrono::steady_clock;
    // A fixed step repeats exactly only if background loads are ready at set frames too.
    rt_.Scenes().SetLoadsOnFrames(step_ > 0);
    // The clock starts once per driver. A later run's first step thus covers the time since the
    // previous frame, which single-frame runs depend on.
    if (step_ <= 0 && !clockStarted_) {
        lastFrame_ = Clock::now();
        clockStarted_ = true;
    }
    for (long i = 0; i < frames; ++i) {
        if (StopRequested()) return End::Stopped;
        for (TapSource* source : sources)
            if (!source->BeforeFrame(*this)) return End::Closed;
        // Taken before the step, because RecordedTap times refer to the start of a frame.
        const double startTime = rt_.time.time;
        float step = step_;
        if (step <= 0) {
            const Clock::time_point now = Clock::now();
            step = std::chrono::duration<float>(now - lastFrame_).count();
            lastFrame_ = now;
        }
        rt_.Step(step);
        if (rt_.input.pointerDown) {
            // `frame_` is not yet advanced, so the press carries the number of the frame that saw
            // it.
            presses_.push_back({frame_, startTime, rt_.input.pointerPosition});
            if (onPress) onPress(presses_.back());
        }
        ++frame_;
        for (TapSource* source : sources)
            source->AfterFrame(*this);
        // Tested only after a step, so a condition that already holds still costs one frame.
        if (until && until()) return End::Until;
    }
    return End::Frames;
}

void FrameDriver::RunUntilClosed(const std::vector<TapSource*>& sources,
                                 std::shared_ptr<void> keep) {
#ifdef __EMSCRIPTEN__
    struct Frames {
        FrameDriver* driver;
        std::vector<TapSource*> sources;
        std::shared_ptr<void> keep;
    };
    emscripten_set_main_loop_arg(
        [](void* frames) {
            auto* f = static_cast<Frames*>(frames);
            if (f->driver->Run(f->sources, 1) != End::Closed) return;
            emscripten_cancel_main_loop();
            // This may release the last hold on the driver and the sources, so nothing of `f` is
            // used after it.
            delete f;
            emscripten_force_exit(0);
        },
        new Frames{this, sources, std::move(keep)}, 0, true);
#else
    (void)keep;
    Run(sources, kNoLimit);
#endif
}

}  // namespace Engine
