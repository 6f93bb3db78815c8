// Frame time of the widget gallery at 540 x 960 through SDL's offscreen driver (Mesa's software
// renderer here): layout and draw list, then drawing, as the window build runs it each frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <numeric>

#include "app/GameTypes.h"
#include "bench/render/SceneFrames.h"
#include "platform/engine/Runtime.h"

using namespace Engine;
using namespace BenchFrames;

namespace {

void BM_GalleryFrame(benchmark::State& state) {
    Runtime rt;
    App::RegisterGameTypes();
    SceneFrames scene(rt, "Gallery", true);
    if (!scene.Error().empty()) return state.SkipWithError(scene.Error().c_str());
    for (int i = 0; i < 30; ++i)
        rt.Step(1.f / 60);  // glyph atlas and uploads

    std::vector<double> frames, draws;
    for (auto _ : state) {
        frames.push_back(scene.TimedFrame(rt));
        draws.push_back(scene.LastDrawMs());
    }
    if (scene.ui.quads.empty()) return state.SkipWithError("the gallery drew nothing");
    ReportFrames(state, frames);
    state.counters["render_share"] = std::accumulate(draws.begin(), draws.end(), 0.0) /
                                     std::accumulate(frames.begin(), frames.end(), 0.0);
    state.counters["quads"] = double(scene.ui.quads.size());
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident memory now (the peak above never falls, so it cannot tell a leak from a pool).
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Peak memory of a long off-screen run, drawn as `tarnfell screenshot` draws it: frame after
// frame with no swap and nothing waiting for the GPU. It must not grow with the frame count.
// Mesa's software renderer queues the frames its rasterizer threads have not drawn yet and
// keeps the queue's buffers for reuse, so the first few hundred frames fill a pool of about
// 150 MB that then stays put (none with LP_NUM_THREADS=0 or a glFinish a frame). A leak shows
// as growth over the second half of the run, when that pool is full.
void BM_GalleryOffscreenPeakMemory(benchmark::State& state) {
    Runtime rt;
    App::RegisterGameTypes();
    SceneFrames scene(rt, "Gallery", false);
    if (!scene.Error().empty()) return state.SkipWithError(scene.Error().c_str());
    for (int i = 0; i < 200; ++i)
        rt.Step(1.f / 60);  // glyph atlas, uploads, the driver's own pools
    const double warm = PeakMegabytes();
    const int frames = int(state.range(0));
    double half = 0;
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) {
            if (i == frames / 2) half = ResidentMegabytes();
            rt.Step(1.f / 60);
        }
    if (scene.ui.quads.empty()) return state.SkipWithError("the gallery drew nothing");
    state.counters["frames"] = frames;
    state.counters["peak_MB_warm"] = warm;
    state.counters["peak_MB_end"] = PeakMegabytes();
    state.counters["growth_MB"] = PeakMegabytes() - warm;
    state.counters["rss_MB_half"] = half;
    state.counters["rss_MB_end"] = ResidentMegabytes();
    state.counters["growth_MB_second_half"] = ResidentMegabytes() - half;
}

}  // namespace

BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_GalleryOffscreenPeakMemory)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(1);
