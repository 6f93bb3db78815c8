// Frame time of the widget gallery at 540 x 960 through SDL's offscreen driver (Mesa's software
// renderer here): layout and draw list, then drawing, as the window build runs it each frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
        auto t = Clock::now();
        scene.window().PumpEvents(rt);
        rt.Step(1.f / 60);
        scene.window().SwapBuffers();
        frames.push_back(Ms(t));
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

// Peak memory of a long off-screen run, drawn as `tarnfell screenshot` draws it: frame after
// frame with no swap and nothing waiting for the GPU. It must not grow with the frame count.
void BM_GalleryOffscreenPeakMemory(benchmark::State& state) {
    Runtime rt;
    App::RegisterGameTypes();
    SceneFrames scene(rt, "Gallery", false);
    if (!scene.Error().empty()) return state.SkipWithError(scene.Error().c_str());
    for (int i = 0; i < 200; ++i)
        rt.Step(1.f / 60);  // glyph atlas, uploads, the driver's own pools
    const double warm = PeakMegabytes();
    const int frames = int(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < frames; ++i)
            rt.Step(1.f / 60);
    if (scene.ui.quads.empty()) return state.SkipWithError("the gallery drew nothing");
    state.counters["frames"] = frames;
    state.counters["peak_MB_warm"] = warm;
    state.counters["peak_MB_end"] = PeakMegabytes();
    state.counters["growth_MB"] = PeakMegabytes() - warm;
}

}  // namespace

BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_GalleryOffscreenPeakMemory)->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(1);
