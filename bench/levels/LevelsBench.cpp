// The cost of play: one frame of the heaviest shipped level (the most objects) headless and
// drawn at 540 x 960 through SDL's offscreen driver (here: Mesa's software renderer), the switch
// from the menu to it, and the aiming bot playing every level from start to finish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Frame.h"
#include "app/GameTypes.h"
#include "bench/render/FrameStats.h"
#include "bot/AimBot.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "progress/PlayerDataManager.h"

namespace fs = std::filesystem;

namespace {

// The game's types and a preferences store of its own, removed at exit, for every benchmark here.
struct Setup {
    Setup() {
        App::RegisterGameTypes();
        std::string pattern = (fs::temp_directory_path() / "tarnfell-bench-levels-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        ok = !dir.empty() && Engine::PlayerPrefs::Open(dir / "prefs.sqlite").Ok();
    }
    ~Setup() {
        Engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path dir;
    bool ok = false;
};

// Why the benchmarks here cannot run (no scratch store, no levels), or empty when they can.
std::string Prepare() {
    static Setup setup;
    if (!setup.ok) return "cannot open a scratch preferences store";
    return {};
}

int LevelCount() {
    App::HeadlessRuntime rt;
    LevelsList* list = LevelsList::Instance();
    return list ? static_cast<int>(list->LevelsPaths.size()) : 0;
}

std::string NoLevels() {
    return "no levels in " + Engine::Paths::Assets().string();
}

// The level with the most objects once loaded, and that count.
std::pair<int, size_t> HeaviestLevel(int count) {
    int best = 0;
    size_t most = 0;
    for (int i = 0; i < count; ++i) {
        App::HeadlessRuntime rt;
        PlayerDataManager::Data().CurrentLevel = i;
        if (!Engine::SceneManager::LoadSceneNow("GameScene").Ok()) continue;
        if (rt.Objects().size() > most) most = rt.Objects().size(), best = i;
        PlayerDataManager::Forget();
    }
    return {best, most};
}

// Each iteration times one whole frame of the bot playing the heaviest level; the level is
// played again from the start whenever it ends.
void BM_HeaviestLevelFrame(benchmark::State& state) {
    if (auto why = Prepare(); !why.empty()) return state.SkipWithError(why.c_str());
    const auto [level, objects] = HeaviestLevel(LevelCount());
    if (objects == 0) return state.SkipWithError(NoLevels().c_str());
    std::vector<double> micros;
    long taps = 0;
    auto rt = std::make_unique<App::HeadlessRuntime>();
    AimBot bot;
    auto open = [&] {
        rt.reset();
        rt = std::make_unique<App::HeadlessRuntime>();
        PlayerDataManager::Forget();
        PlayerDataManager::Data().CurrentLevel = level;
        (void)Engine::SceneManager::LoadSceneNow("GameScene");
        bot = AimBot();
    };
    open();
    for (auto _ : state) {
        if (auto tap = bot.Decide()) {
            Engine::Input::Source().Tap(*tap);
            ++taps;
        }
        const auto t0 = std::chrono::steady_clock::now();
        rt->Step(1.f / 60.f);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        const auto s = GameManager::State();
        if (s == GameManager::GameState::Finish || s == GameManager::GameState::GameOver) {
            state.PauseTiming();
            open();
            state.ResumeTiming();
        }
    }
    rt.reset();
    PlayerDataManager::Forget();
    std::sort(micros.begin(), micros.end());
    state.counters["level"] = level + 1;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["taps"] = static_cast<double>(taps);
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[std::min(micros.size() - 1, micros.size() * 95 / 100)];
}
BENCHMARK(BM_HeaviestLevelFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The switch from the main menu to the game scene on the heaviest level, as Play makes it: the
// scene read and built, the level created from its template, up to the first frame drawn.
void BM_MenuToHeaviestLevel(benchmark::State& state) {
    if (auto why = Prepare(); !why.empty()) return state.SkipWithError(why.c_str());
    const auto [level, heaviest] = HeaviestLevel(LevelCount());
    if (heaviest == 0) return state.SkipWithError(NoLevels().c_str());
    std::vector<double> ms;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            App::HeadlessRuntime rt;
            PlayerDataManager::Forget();
            PlayerDataManager::Data().CurrentLevel = level;
            if (!Engine::SceneManager::LoadSceneNow("MainMenu").Ok())
                return state.SkipWithError("no MainMenu scene");
            rt.StepFrames(2);
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            Engine::SceneManager::LoadScene("GameScene");
            rt.Step(1.f / 60.f);  // the switch happens at the end of this frame
            rt.Step(1.f / 60.f);  // the level's first frame: the template is created in it
            ms.push_back(std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - t0)
                             .count());
            state.PauseTiming();
            objects = rt.Objects().size();
            if (Engine::SceneManager::GetActiveScene()->name() != "GameScene" || !GameManager::Player())
                return state.SkipWithError("the game scene did not start its level");
        }
        PlayerDataManager::Forget();
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["level"] = level + 1;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_MenuToHeaviestLevel)->Iterations(30)->Unit(benchmark::kMillisecond);

// Each iteration is one whole frame of the window build while the bot plays the heaviest level:
// events, the engine's frame with its drawing, the swap. The level starts again when it ends.
void BM_HeaviestLevelDrawnFrame(benchmark::State& state) {
    if (auto why = Prepare(); !why.empty()) return state.SkipWithError(why.c_str());
    const auto [level, objects] = HeaviestLevel(LevelCount());
    if (objects == 0) return state.SkipWithError(NoLevels().c_str());
    auto window = Engine::Window::Open({.width = 540, .height = 960, .vsync = false,
                                        .offscreen = true});
    if (!window) return state.SkipWithError(window.Error().c_str());
    std::vector<double> millis, mainCpu;
    double cpuMs = 0;
    Engine::RenderStats drawn;
    {
        std::unique_ptr<Engine::Runtime> rt;
        BotTaps bot;
        auto open = [&] {
            rt.reset();
            rt = std::make_unique<Engine::Runtime>();
            auto renderer = Engine::Renderer::Create(*window.Value());
            if (!renderer) return false;
            App::InstallFrameFacilities(*rt, std::move(renderer).Value());
            PlayerDataManager::Forget();
            PlayerDataManager::Data().CurrentLevel = level;
            bot = BotTaps();
            return Engine::SceneManager::LoadSceneNow("GameScene").Ok();
        };
        if (!open()) return state.SkipWithError("cannot open the level in a window");
        auto driver = std::make_unique<Engine::FrameDriver>(*rt);
        driver->Run({&bot}, 60);  // uploads and shader warm-up
        timespec cpu0{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu = BenchFrames::ThreadCpuMs();
            window.Value()->PumpEvents(*rt);
            driver->Run({&bot}, 1);
            window.Value()->SwapBuffers();
            App::RendererOf(*rt)->Finish();  // the software renderer's threads are done too
            mainCpu.push_back(BenchFrames::ThreadCpuMs() - cpu);
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (millis.size() == 400) drawn = App::RendererOf(*rt)->Stats();  // an action's view
            if (LevelEnded()) {
                state.PauseTiming();
                driver.reset();
                if (!open()) return state.SkipWithError("cannot open the level again");
                driver = std::make_unique<Engine::FrameDriver>(*rt);
                state.ResumeTiming();
            }
        }
        timespec cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        // Every thread's time, the software renderer's included.
        cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
        driver.reset();
        rt.reset();  // the renderer goes before the window
    }
    PlayerDataManager::Forget();
    std::sort(millis.begin(), millis.end());
    state.counters["cpu_ms_per_frame"] = cpuMs / double(millis.size());
    // The main thread's share: the game's frame and the driver's work on the calling thread
    // (vertex processing, binning), without the rasterizing threads.
    state.counters["main_cpu_median_ms"] = BenchFrames::Percentile(mainCpu, 0.5);
    state.counters["level"] = level + 1;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["meshes_drawn"] = drawn.meshesDrawn;
    state.counters["mesh_batches"] = drawn.meshBatches;
    state.counters["triangles"] = static_cast<double>(drawn.triangles);
    state.SetLabel(window.Value()->GlRenderer());
}
BENCHMARK(BM_HeaviestLevelDrawnFrame)->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_BotPlaysAllLevels(benchmark::State& state) {
    if (auto why = Prepare(); !why.empty()) return state.SkipWithError(why.c_str());
    const int count = LevelCount();
    if (count == 0) return state.SkipWithError(NoLevels().c_str());
    int won = 0;
    long frames = 0;
    for (auto _ : state) {
        won = 0;
        frames = 0;
        for (int i = 0; i < count; ++i) {
            RunOutcome run = RunLevel(i);
            if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
            won += run.won;
            frames += run.frames;
        }
    }
    state.counters["levels"] = count;
    state.counters["won"] = won;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_BotPlaysAllLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
