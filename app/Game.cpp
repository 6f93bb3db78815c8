// The game run: the engine's frame loop over the scenes of the build, in a window.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/Commands.h"
#include "app/Options.h"
#include "bot/AimBot.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/haptics/Haptics.h"
#include "platform/json/JsonUtility.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "progress/PlayerDataManager.h"

namespace App {

Options& GlobalOptions() {
    static Options options;
    return options;
}

namespace {

// The scene screenshots show when none is named: the widget gallery.
constexpr const char* kStartScene = "Gallery";
constexpr float kFrame = 1.f / 60.f;

const char* kNoDisplay =
    "tarnfell: no display to open the game window on.\n"
    "Without a display these work: tarnfell screenshot, prefs, record, cipher, text\n"
    "(see `tarnfell --help`).\n";

bool ParsePositive(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out > 0;
}

// Text placed in the world is drawn over the 3D scene and under the canvases: its quads are
// projected through the main camera; those not wholly in front of it are left out.
void AddWorldText(const std::vector<Engine::UI::WorldQuad>& world, Engine::DrawList& ui) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera || world.empty()) return;
    std::vector<Engine::UiQuad> projected;
    for (const auto& w : world) {
        Engine::UiQuad q;
        bool visible = true;
        for (int i = 0; i < 4; ++i) {
            Engine::Vector3 p = camera->WorldToScreenPoint(w.corners[i]);
            visible = visible && p.z > camera->nearClipPlane;
            q.corners[i] = {p.x, p.y};
            q.uv[i] = w.uv[i];
        }
        if (!visible) continue;
        q.color = w.color;
        q.texture = w.texture;
        q.alphaOnly = w.alphaOnly;
        projected.push_back(q);
    }
    ui.quads.insert(ui.quads.begin(), projected.begin(), projected.end());
}

// One window, one renderer, and the engine stepping in real time until the window closes.
class WindowedGame {
  public:
    Engine::Runtime rt;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::DrawList ui;
    std::vector<Engine::UI::WorldQuad> worldText;

    Engine::Result<void> Open(Engine::WindowOptions options) {
        if (GlobalOptions().seed) rt.Seed(*GlobalOptions().seed);
        RegisterLevelTypes();
        auto w = Engine::Window::Open(std::move(options));
        if (!w) return Engine::Failure{w.Error()};
        window = std::move(w).Value();
        auto r = Engine::Renderer::Create(*window);
        if (!r) return Engine::Failure{r.Error()};
        renderer = std::move(r).Value();
        rt.renderHook = [this] {
            Engine::UI::UiSystem::Build(ui);
            worldText.clear();
            Engine::UI::UiSystem::BuildWorldText(worldText);
            AddWorldText(worldText, ui);
            renderer->Render(ui);
        };
        return {};
    }

    ~WindowedGame() {
        rt.Quit();
        rt.renderHook = nullptr;  // the renderer goes before the window
        renderer.reset();
        window.reset();
    }
};

}  // namespace

// Opens the window with sound, or says why not (no display: exit 2 naming the headless tools).
std::optional<int> OpenWindow(WindowedGame& game) {
    if (auto opened = game.Open({}); !opened) {
        std::fprintf(stderr, "%s", kNoDisplay);
        std::fprintf(stderr, "(%s)\n", opened.Error().c_str());
        return kUsage;
    }
    Engine::Audio::UseSdlOutput();
    Engine::Haptics::UseGamepadRumble();
    return std::nullopt;
}

int RunGame(std::vector<std::string>& args) {
    bool missing = false;
    auto levelText = TakeOption(args, "--level", missing);
    auto record = TakeOption(args, "--record", missing);
    auto sceneName = TakeOption(args, "--scene", missing);
    if (missing || !args.empty()) return Fail("unknown arguments; see `tarnfell play --help`");
    int level = 0;
    // Counted before the game's runtime exists: the count loads the level list in one of its own.
    const int levels = LevelCount();
    if (levelText && (!ParsePositive(*levelText, level) || level > levels))
        return Fail("--level takes a level number from 1 to " + std::to_string(levels));

    WindowedGame game;
    if (auto exit = OpenWindow(game)) return *exit;
    // A recorded run steps a fixed 1/60 s, as replays do, so that it plays back the same.
    const uint32_t seed = GlobalOptions().seed.value_or(RunOptions{}.seed);
    Engine::Random::InitState(seed);
    if (sceneName) {
        Engine::SceneManager::LoadScene(*sceneName);
    } else {
        // Until the splash and the main menu exist the game opens on the game scene, at the
        // record's level unless one is asked for.
        int index = level > 0 ? level - 1 : PlayerDataManager::Data().CurrentLevel;
        if (auto error = OpenLevel(std::min(index, levels - 1))) return Fail(*error);
        level = PlayerDataManager::Data().CurrentLevel + 1;
    }
    std::ofstream taps;
    if (record) {
        taps.open(*record, std::ios::trunc);
        if (!taps) return Fail("cannot write " + *record);
        taps << Engine::JsonUtility::Dump({{"level", level}, {"seed", seed}}) << '\n';
    }

    //--- frame loop: input, then the frame (update and draw), then show it ---
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; game.window->PumpEvents(game.rt); ++frame) {
        auto now = std::chrono::steady_clock::now();
        float dt = record ? kFrame : std::chrono::duration<float>(now - last).count();
        last = now;
        game.rt.Step(dt);
        if (record && Engine::Input::GetMouseButtonDown(0)) {
            Engine::Vector2 p = Engine::Input::mousePosition();
            taps << Engine::JsonUtility::Dump({{"frame", frame}, {"x", p.x}, {"y", p.y}}) << '\n'
                 << std::flush;
        }
        game.window->SwapBuffers();
    }
    //--- shut down ---
    Engine::Audio::Shutdown();
    return kOk;
}

int WatchBot(int first, int last) {
    ScratchStore store;
    WindowedGame game;
    if (auto exit = OpenWindow(game)) return *exit;
    AimBot bot;
    bool allWon = true;
    for (int n = first; n <= last; ++n) {
        Engine::Random::InitState(GlobalOptions().seed.value_or(RunOptions{}.seed));
        if (auto error = OpenLevel(n - 1)) return Fail(*error);
        std::optional<Engine::Vector2> tap;
        int afterEnd = -1;  // frames shown since the level ended
        while (afterEnd < 90) {
            if (!game.window->PumpEvents(game.rt)) return kOk;
            if (tap) Engine::Input::Source().Tap(*tap);
            game.rt.Step(kFrame);
            game.window->SwapBuffers();
            auto state = GameManager::State();
            bool ended = state == GameManager::GameState::Finish ||
                         state == GameManager::GameState::GameOver;
            if (ended && afterEnd < 0) {
                allWon = allWon && state == GameManager::GameState::Finish;
                std::printf("level %d: %s\n", n,
                            state == GameManager::GameState::Finish ? "won" : "lost");
            }
            if (ended) ++afterEnd;
            tap = ended ? std::nullopt : bot.Decide();
        }
    }
    Engine::Audio::Shutdown();
    return allWon ? kOk : kFailed;
}

namespace {

int Screenshot(const Command& self, std::vector<std::string>& args) {
    bool missing = false;
    auto scene = TakeOption(args, "--scene", missing);
    auto framesText = TakeOption(args, "--frames", missing);
    auto sizeText = TakeOption(args, "--size", missing);
    auto levelText = TakeOption(args, "--level", missing);
    const bool bot = TakeFlag(args, "--bot");
    if (missing) return UsageError(self, "an option lacks its value");
    int level = 0;
    const int levels = LevelCount();
    if (levelText && (!ParsePositive(*levelText, level) || level > levels))
        return UsageError(self, "--level takes a level number from 1 to " + std::to_string(levels));
    if (args.size() != 1) return UsageError(self, "give one output file");
    int frames = 30, width = 540, height = 960;
    if (framesText && !ParsePositive(*framesText, frames))
        return UsageError(self, "--frames takes a positive whole number");
    if (sizeText) {
        auto x = sizeText->find('x');
        if (x == std::string::npos || !ParsePositive(sizeText->substr(0, x), width) ||
            !ParsePositive(sizeText->substr(x + 1), height) || width > 8192 || height > 8192)
            return UsageError(self, "--size takes WIDTHxHEIGHT, e.g. 540x960");
    }
    ScratchStore store;  // pictures never touch the player's progress
    WindowedGame game;
    Engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    if (auto opened = game.Open(options); !opened) return Fail(opened.Error());
    Engine::Random::InitState(GlobalOptions().seed.value_or(RunOptions{}.seed));
    if (level > 0) {
        if (auto error = OpenLevel(level - 1)) return Fail(*error);
    } else {
        Engine::SceneManager::LoadScene(scene ? *scene : kStartScene);
    }
    // Frames of a fixed length, so a picture of the same scene is the same picture.
    AimBot aim;
    std::optional<Engine::Vector2> tap;
    for (int i = 0; i < frames; ++i) {
        if (tap) Engine::Input::Source().Tap(*tap);
        game.rt.Step(kFrame);
        tap = bot ? aim.Decide() : std::nullopt;
    }
    if (level == 0 && scene && Engine::SceneManager::GetActiveScene()->name() != *scene)
        return Fail("scene '" + *scene + "' could not be loaded");
    auto saved = Engine::SavePng(args[0], game.renderer->ReadPixels());
    if (!saved) return Fail(saved.Error());
    std::printf("%s\n", args[0].c_str());
    return kOk;
}

}  // namespace

Command PlayCommand() {
    Command c;
    c.name = "play";
    c.summary = "start the game in a window (the same as no command)";
    c.help =
        "usage: tarnfell play [--level N] [--record FILE] [--scene NAME]\n\n"
        "Opens the game window (540x960, resizable) on the game scene at the player's level, or\n"
        "at level N (numbered from 1). Left mouse or touch is the finger; Escape is the back\n"
        "key. --record writes every touch with its frame (for `tarnfell replay`); the game then\n"
        "steps a fixed 1/60 s per frame. --scene opens another scene (e.g. Gallery).\n"
        "Without a display it exits with 2.\n";
    c.run = [](std::vector<std::string>& args) { return RunGame(args); };
    return c;
}

Command ScreenshotCommand() {
    Command c;
    c.name = "screenshot";
    c.summary = "render a scene off screen and save it as a PNG";
    c.help =
        "usage: tarnfell screenshot OUT.png [--scene NAME | --level N [--bot]] [--frames N]\n"
        "                           [--size WxH]\n\n"
        "Renders the scene NAME (default: the widget gallery), or the game scene at level N\n"
        "(with --bot the aiming bot plays it meanwhile), after N frames of 1/60 s\n"
        "(default 30) at WxH pixels (default 540x960) and writes OUT.png. Needs no display:\n"
        "it draws through SDL's offscreen driver and Mesa.\n";
    c.run = [c](std::vector<std::string>& args) { return Screenshot(c, args); };
    return c;
}

}  // namespace App
