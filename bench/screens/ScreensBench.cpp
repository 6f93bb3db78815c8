// The screens' costs: a frame of the main menu (its 3D set, the character and the widgets) at
// 540 x 960 through SDL's offscreen driver (Mesa's software renderer here), and a whole campaign
// of every level played headless from the splash.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "app/GameTypes.h"
#include "bench/render/FrameStats.h"
#include "bot/Campaign.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "progress/PlayerDataManager.h"

namespace fs = std::filesystem;
using namespace Engine;
using namespace BenchFrames;

namespace {

// A store of its own in a fresh folder, for as long as it lives.
class ScratchPrefs {
  public:
    ScratchPrefs() {
        std::string pattern = (fs::temp_directory_path() / "tarnfell-bench-screens-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Paths::SetDataDir(dir_);
        ok_ = !dir_.empty() && PlayerPrefs::Open(dir_ / "prefs.sqlite").Ok();
        PlayerDataManager::Forget();
    }
    ~ScratchPrefs() {
        PlayerDataManager::Forget();
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Ok() const { return ok_; }

  private:
    fs::path dir_;
    bool ok_ = false;
};

void BM_MainMenuFrame(benchmark::State& state) {
    ScratchPrefs prefs;
    if (!prefs.Ok()) return state.SkipWithError("no scratch store");
    Runtime rt;
    App::RegisterGameTypes();
    auto w = Window::Open({.width = 540, .height = 960, .vsync = false, .offscreen = true});
    if (!w) return state.SkipWithError(w.Error().c_str());
    auto created = Renderer::Create(*w.Value());
    if (!created) return state.SkipWithError(created.Error().c_str());
    Window& window = *w.Value();
    Renderer& renderer = *created.Value();
    if (!SceneManager::LoadSceneNow("MainMenu")) return state.SkipWithError("no MainMenu scene");

    DrawList ui;
    auto& drawing = rt.Install<TimedDrawing>([&] {
        UI::UiSystem::Build(ui);
        renderer.Render(ui);
        renderer.Finish();
    });
    for (int i = 0; i < 60; ++i)
        rt.Step(1.f / 60);  // the fade clears, glyphs and meshes are uploaded

    std::vector<double> frames;
    for (auto _ : state) {
        auto t = Clock::now();
        window.PumpEvents(rt);
        rt.Step(1.f / 60);
        window.SwapBuffers();
        frames.push_back(Ms(t));
    }
    if (ui.quads.empty()) return state.SkipWithError("the menu drew nothing");
    state.counters["median_ms"] = Percentile(frames, 0.5);
    state.counters["p95_ms"] = Percentile(frames, 0.95);
    state.counters["fps_median"] = 1000.0 / Percentile(frames, 0.5);
    state.counters["draw_ms"] = drawing.lastMs;
    state.counters["quads"] = double(ui.quads.size());
}
BENCHMARK(BM_MainMenuFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// A new player's campaign through every level: splash, language, levels, end screens, menu.
void BM_CampaignAllLevels(benchmark::State& state) {
    int levels = 0;
    CampaignOutcome out;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchPrefs prefs;
        if (!prefs.Ok()) return state.SkipWithError("no scratch store");
        {
            Runtime count;
            App::RegisterGameTypes();
            levels = LevelsList::Instance() ? int(LevelsList::Instance()->LevelsPaths.size()) : 0;
        }
        if (levels == 0) return state.SkipWithError("no levels");
        state.ResumeTiming();
        CampaignOptions options;
        options.levels = levels;
        options.watchContinue = false;
        out = RunCampaign(options);
        if (!out.advanced) return state.SkipWithError(out.error.c_str());
    }
    state.counters["levels"] = levels;
    state.counters["frames"] = double(out.frames);
    state.counters["game_seconds"] = out.gameTime;
}
BENCHMARK(BM_CampaignAllLevels)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
