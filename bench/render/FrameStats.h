#pragma once
// Frame timing helpers shared by the window-build benchmarks.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Runtime.h"

namespace BenchFrames {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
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
