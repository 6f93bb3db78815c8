// The screens' costs: a frame of the main menu (its 3D set, the character and the widgets) at
// 540 x 960 through SDL's offscreen driver (Mesa's software renderer here), and a whole campaign
// of every level played headless from the splash.
#include <benchmark/benchmark.h>

#include "app/Frame.h"
#include "app/GameTypes.h"
#include "bench/ScratchData.h"
#include "bench/render/SceneFrames.h"
#include "bot/Campaign.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;
using namespace BenchFrames;

namespace {

// A store of its own in a fresh folder, with no player record left over from another run.
class ScratchPrefs {
  public:
    ScratchPrefs() { PlayerDataManager::Forget(); }
    ~ScratchPrefs() { PlayerDataManager::Forget(); }
    bool Ok() const { return data_.Ok(); }

  private:
    BenchScratch::ScratchData data_;
};

void BM_MainMenuFrame(benchmark::State& state) {
    ScratchPrefs prefs;
    if (!prefs.Ok()) return state.SkipWithError("no scratch store");
    Runtime rt;
    App::RegisterGameTypes();
    SceneFrames scene(rt, "MainMenu", true);
    if (!scene.Error().empty()) return state.SkipWithError(scene.Error().c_str());
    for (int i = 0; i < 60; ++i)
        rt.Step(1.f / 60);  // the fade clears, glyphs and meshes are uploaded

    std::vector<double> frames, cpu;
    for (auto _ : state) {
        frames.push_back(scene.TimedFrame(rt));
        cpu.push_back(scene.LastCpuMs());
    }
    if (scene.ui.quads.empty()) return state.SkipWithError("the menu drew nothing");
    ReportFrames(state, frames);
    state.counters["main_cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["draw_ms"] = scene.LastDrawMs();
    state.counters["quads"] = double(scene.ui.quads.size());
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
            App::HeadlessRuntime count;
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
