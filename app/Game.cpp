// The game run: the engine's frame loop over the scenes of the build.
#include <charconv>
#include <cstdio>

#include "app/Commands.h"
#include "app/Options.h"
#include "core/CoreTypes.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace App {

Options& GlobalOptions() {
    static Options options;
    return options;
}

namespace {

void RegisterAllTypes() {
    Kelvo::RegisterCoreTypes();
}

}  // namespace

int RunGame(std::vector<std::string>& args) {
    bool missing = false;
    auto framesText = TakeOption(args, "--frames", missing);
    int frames = 600;
    if (framesText) {
        auto [p, ec] =
            std::from_chars(framesText->data(), framesText->data() + framesText->size(), frames);
        if (ec != std::errc() || p != framesText->data() + framesText->size() || frames <= 0)
            return Fail("--frames takes a positive whole number");
    }
    if (missing || !args.empty()) return Fail("unknown arguments; see `tarnfell --help`");

    // The window build is not there yet: the same frame loop runs headless, at 60 frames a
    // second of game time, for a fixed number of frames.
    std::fprintf(stderr,
                 "tarnfell: no window build yet - running the headless game loop for %d frames.\n",
                 frames);
    Engine::Runtime rt;
    if (GlobalOptions().seed) rt.Seed(*GlobalOptions().seed);
    RegisterAllTypes();
    Engine::SceneManager::LoadScene(0);
    //--- frame loop: update, then draw (headless: nothing to draw) ---
    for (int i = 0; i < frames; ++i)
        rt.Step(1.f / 60.f);
    //--- shut down ---
    rt.Quit();
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    std::printf("ran %d frames; scene \"%s\"\n", frames, scene ? scene->name().c_str() : "?");
    return kOk;
}

Command PlayCommand() {
    Command c;
    c.name = "play";
    c.summary = "start the game (the same as no command)";
    c.help =
        "usage: tarnfell play [--frames N]\n\n"
        "Starts the game at the first scene of the build. Until the window build exists this\n"
        "runs the headless game loop for N frames (default 600, ten seconds of game time).\n";
    c.run = [](std::vector<std::string>& args) { return RunGame(args); };
    return c;
}

}  // namespace App
