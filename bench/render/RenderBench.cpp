// Frame time of the window build drawing a level-sized scene, at 540 x 960 through SDL's
// offscreen driver (on this machine: Mesa's llvmpipe). Each iteration is one whole frame: events,
// the engine's frame (whose render hook draws), swap. Counters: median and 95th percentile frame
// time, and the share of the frame spent drawing (Render plus waiting for the GPU to finish).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "bench/render/FrameStats.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

using namespace Engine;

namespace {

using BenchFrames::Clock;
using BenchFrames::Ms;
using BenchFrames::Percentile;

// Moves the camera down the course, as the runner's camera would.
class RunForward : public Behaviour {
  public:
    void Update() override {
        Vector3 p = transform()->localPosition;
        p.z += 8 * Time::deltaTime();
        if (p.z > 200) p.z = -6;
        transform()->localPosition = p;
    }
};

// A course 400 units long: floor tiles, ramps, pillars, people and barrels.
void BuildCourse(int meshes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-6, 6), unit(0, 1);
    for (int i = 0; i < meshes; ++i) {
        GameObject* go = GameObject::Create("Mesh");
        auto* m = go->AddComponent<MeshRenderer>();
        float z = 400.f * float(i) / float(meshes);
        m->color = {0.3f + 0.7f * unit(rng), 0.3f + 0.7f * unit(rng), 0.3f + 0.7f * unit(rng), 1};
        switch (i % 5) {
            case 0:
                m->kind = MeshKind::Box;
                m->size = {12, 0.5f, 1};
                go->transform()->localPosition = {0, -0.25f, z};
                break;
            case 1:
                m->kind = MeshKind::Ramp;
                m->size = {2, 1, 3};
                go->transform()->localPosition = {x(rng), 0.5f, z};
                break;
            case 2:
                m->kind = MeshKind::Cylinder;
                m->radius = 0.4f, m->height = 4;
                go->transform()->localPosition = {x(rng), 2, z};
                break;
            case 3:
                m->kind = MeshKind::Capsule;
                m->radius = 0.35f, m->height = 1.8f;
                go->transform()->localPosition = {x(rng), 0.9f, z};
                go->transform()->SetLocalEulerAngles({0, 360 * unit(rng), 0});
                break;
            default:
                m->kind = MeshKind::Sphere;
                m->radius = 0.5f;
                go->transform()->localPosition = {x(rng), 0.5f, z};
                break;
        }
    }
}

// A HUD: panels, icons and a line of glyphs from an atlas.
DrawList Hud(const Texture* atlas, int quads) {
    DrawList ui;
    for (int i = 0; i < quads; ++i) {
        UiQuad q;
        float x0 = float(20 + (i * 37) % 480), y0 = float(40 + (i * 53) % 880);
        float s = i % 3 == 0 ? 48.f : 14.f;
        q.corners[0] = {x0, y0}, q.corners[1] = {x0 + s, y0};
        q.corners[2] = {x0 + s, y0 + s}, q.corners[3] = {x0, y0 + s};
        q.uv[0] = {0, 0}, q.uv[1] = {0.05f, 0}, q.uv[2] = {0.05f, 0.05f}, q.uv[3] = {0, 0.05f};
        q.color = {1, 1, 1, i % 3 == 0 ? 0.8f : 1.f};
        if (i % 3 != 0) {
            q.texture = atlas;
            q.alphaOnly = true;
        }
        ui.quads.push_back(q);
    }
    return ui;
}

void BM_Frame(benchmark::State& state) {
    Runtime rt;
    auto w = Window::Open({.width = 540, .height = 960, .vsync = false, .offscreen = true});
    if (!w) {
        state.SkipWithError(w.Error().c_str());
        return;
    }
    auto created = Renderer::Create(*w.Value());
    if (!created) {
        state.SkipWithError(created.Error().c_str());
        return;
    }
    Window& window = *w.Value();
    Renderer& renderer = *created.Value();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<RunForward>();
    cam->transform()->localPosition = {0, 3, -6};
    cam->transform()->SetLocalEulerAngles({12, 0, 0});
    BuildCourse(int(state.range(0)));
    Texture atlas(256, 256);
    for (size_t i = 0; i < atlas.Pixels().size(); i += 4)
        atlas.Pixels()[i] = uint8_t(i * 7);
    DrawList ui = Hud(&atlas, int(state.range(1)));

    BenchFrames::TimedDrawing drawing([&] {
        renderer.Render(ui);
        renderer.Finish();
    });
    drawing.Install(rt);
    for (int i = 0; i < 60; ++i)  // uploads and shader warm-up
        rt.Step(1.f / 60);

    std::vector<double> frames, draws, submits;
    RenderStats last;
    for (auto _ : state) {
        auto t = Clock::now();
        window.PumpEvents(rt);
        rt.Step(1.f / 60);
        window.SwapBuffers();
        frames.push_back(Ms(t));
        draws.push_back(drawing.lastMs);
        last = renderer.Stats();
        submits.push_back(last.cpuMilliseconds);
    }

    if (last.meshesDrawn == 0) return state.SkipWithError("the frame drew no mesh");
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p95_ms"] = Percentile(frames, 0.95);
    state.counters["render_share"] = std::accumulate(draws.begin(), draws.end(), 0.0) /
                                     std::accumulate(frames.begin(), frames.end(), 0.0);
    // Of the drawing, the part spent issuing GL calls (the rest is the GPU's own work).
    state.counters["submit_ms"] = Percentile(submits, 0.5);
    state.counters["drawn"] = last.meshesDrawn;
    state.counters["culled"] = last.meshesCulled;
    state.counters["batches"] = last.batches;
    state.SetLabel(window.GlRenderer());
}

}  // namespace

// {meshes, HUD quads}
BENCHMARK(BM_Frame)
    ->Args({2000, 0})
    ->Args({2000, 300})
    ->Args({500, 300})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
