#pragma once
// One scene drawn off screen as the window build draws it (540 x 960 through SDL's offscreen
// driver), for the benchmarks that time whole frames of a scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/render/FrameStats.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace BenchFrames {

class SceneFrames {
  public:
    // Opens the window and the renderer, loads `scene` and installs the timed drawing in `rt`.
    // `finish` waits for the drawing to be done each frame (frame timing); without it frames
    // are only queued, as `tarnfell screenshot` queues them. Error() says what failed.
    SceneFrames(Engine::Runtime& rt, const std::string& scene, bool finish) {
        auto w = Engine::Window::Open({.width = 540, .height = 960, .vsync = false, .offscreen = true});
        if (!w) {
            error_ = w.Error();
            return;
        }
        window_ = std::move(w).Value();
        auto created = Engine::Renderer::Create(*window_);
        if (!created) {
            error_ = created.Error();
            return;
        }
        renderer_ = std::move(created).Value();
        if (!Engine::SceneManager::LoadSceneNow(scene)) {
            error_ = "no " + scene + " scene";
            return;
        }
        drawing_ = std::make_unique<TimedDrawing>([this, finish] {
            Engine::UI::UiSystem::Build(ui);
            renderer_->Render(ui);
            if (finish) renderer_->Finish();
        });
        drawing_->Install(rt);
    }

    const std::string& Error() const { return error_; }
    // One frame as the window build runs it (events, step, swap); answers its milliseconds.
    double TimedFrame(Engine::Runtime& rt) {
        auto t = Clock::now();
        const double cpu = ThreadCpuMs();
        window_->PumpEvents(rt);
        rt.Step(1.f / 60);
        window_->SwapBuffers();
        lastCpuMs_ = ThreadCpuMs() - cpu;
        return Ms(t);
    }
    double LastDrawMs() const { return drawing_->lastMs; }
    // The main thread's CPU time in the last TimedFrame.
    double LastCpuMs() const { return lastCpuMs_; }

    Engine::DrawList ui;

  private:
    std::string error_;
    double lastCpuMs_ = 0;
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Engine::Renderer> renderer_;
    std::unique_ptr<TimedDrawing> drawing_;
};

// Frame-time counters of a run: median, 95th percentile and frames per second at the median.
inline void ReportFrames(benchmark::State& state, const std::vector<double>& frames) {
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p95_ms"] = Percentile(frames, 0.95);
    state.counters["fps_median"] = 1000.0 / Percentile(frames, 0.5);
}

}  // namespace BenchFrames
