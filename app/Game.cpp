// The game run: the engine's frame loop over the scenes of the build, in a window.
#include <charconv>
#include <chrono>
#include <cstdio>

#include "app/Commands.h"
#include "app/Options.h"
#include "core/CoreTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Physics.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace App {

Options& GlobalOptions() {
    static Options options;
    return options;
}

namespace {

void RegisterAllTypes() {
    Kelvo::RegisterCoreTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterCameraTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterGuiTypes();
    RegisterGameplayTypes();
}

// The scene the game opens with. Until the game's own scenes exist, the widget gallery.
constexpr const char* kStartScene = "Gallery";

const char* kNoDisplay =
    "tarnfell: no display to open the game window on.\n"
    "Without a display these work: tarnfell screenshot, prefs, record, cipher, text\n"
    "(see `tarnfell --help`).\n";

bool ParsePositive(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out > 0;
}

// One window, one renderer, and the engine stepping in real time until the window closes.
class WindowedGame {
  public:
    Engine::Runtime rt;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::DrawList ui;

    Engine::Result<void> Open(Engine::WindowOptions options) {
        if (GlobalOptions().seed) rt.Seed(*GlobalOptions().seed);
        RegisterAllTypes();
        auto w = Engine::Window::Open(std::move(options));
        if (!w) return Engine::Failure{w.Error()};
        window = std::move(w).Value();
        auto r = Engine::Renderer::Create(*window);
        if (!r) return Engine::Failure{r.Error()};
        renderer = std::move(r).Value();
        rt.renderHook = [this] {
            Engine::UI::UiSystem::Build(ui);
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

int RunGame(std::vector<std::string>& args) {
    if (!args.empty()) return Fail("unknown arguments; see `tarnfell play --help`");
    WindowedGame game;
    if (auto opened = game.Open({}); !opened) {
        std::fprintf(stderr, "%s", kNoDisplay);
        std::fprintf(stderr, "(%s)\n", opened.Error().c_str());
        return kUsage;
    }
    Engine::Audio::UseSdlOutput();
    Engine::Haptics::UseGamepadRumble();
    Engine::SceneManager::LoadScene(kStartScene);

    //--- frame loop: input, then the frame (update and draw), then show it ---
    auto last = std::chrono::steady_clock::now();
    while (game.window->PumpEvents(game.rt)) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        game.rt.Step(dt);
        game.window->SwapBuffers();
    }
    //--- shut down ---
    Engine::Audio::Shutdown();
    return kOk;
}

namespace {

int Screenshot(const Command& self, std::vector<std::string>& args) {
    bool missing = false;
    auto scene = TakeOption(args, "--scene", missing);
    auto framesText = TakeOption(args, "--frames", missing);
    auto sizeText = TakeOption(args, "--size", missing);
    if (missing) return UsageError(self, "an option lacks its value");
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
    WindowedGame game;
    Engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    if (auto opened = game.Open(options); !opened) return Fail(opened.Error());
    if (scene)
        Engine::SceneManager::LoadScene(*scene);
    else
        Engine::SceneManager::LoadScene(kStartScene);
    // Frames of a fixed length, so a picture of the same scene is the same picture.
    game.rt.StepFrames(frames, 1.f / 60.f);
    if (scene && Engine::SceneManager::GetActiveScene()->name() != *scene)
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
        "usage: tarnfell play\n\n"
        "Opens the game window (540x960, resizable). Left mouse\n"
        "or touch is the finger; Escape is the back key. Without a display it exits with 2.\n";
    c.run = [](std::vector<std::string>& args) { return RunGame(args); };
    return c;
}

Command ScreenshotCommand() {
    Command c;
    c.name = "screenshot";
    c.summary = "render a scene off screen and save it as a PNG";
    c.help =
        "usage: tarnfell screenshot OUT.png [--scene NAME] [--frames N] [--size WxH]\n\n"
        "Renders the scene NAME (default: the one the game opens with) after N frames of 1/60 s\n"
        "(default 30) at WxH pixels (default 540x960) and writes OUT.png. Needs no display:\n"
        "it draws through SDL's offscreen driver and Mesa.\n";
    c.run = [c](std::vector<std::string>& args) { return Screenshot(c, args); };
    return c;
}

}  // namespace App
