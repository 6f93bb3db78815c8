#pragma once
// Frame timing helpers shared by the window-build benchmarks.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Runtime.h"

namespace BenchFrames {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// CPU time of the calling thread alone: the frame's own work and the driver's on this thread,
// without the software renderer's rasterizing threads.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// A drawing timed each time it runs; Install puts it in the render moment of the frame's list.
class TimedDrawing {
  public:
    explicit TimedDrawing(std::function<void()> draw) : draw_(std::move(draw)) {}
    void Install(Engine::Runtime& rt) {
        App::FrameList::InstallWith(rt, [this] {
            auto t = Clock::now();
            draw_();
            lastMs = Ms(t);
        });
    }
    double lastMs = 0;

  private:
    std::function<void()> draw_;
};

}  // namespace BenchFrames
