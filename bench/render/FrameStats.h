#pragma once
// Frame timing helpers shared by the window-build benchmarks.
#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchFrames {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace BenchFrames
