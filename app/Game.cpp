// The game run: the engine's frame loop over the scenes of the build, in a window.
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

#include "ads/AdsTypes.h"
#include "app/AdRun.h"
#include "app/Commands.h"
#include "app/Frame.h"
#include "app/Options.h"
#include "bot/ButtonTaps.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/json/JsonUtility.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowTaps.h"
#include "progress/PlayerDataManager.h"

namespace App {

namespace {

// The scene screenshots show when none is named: the widget gallery.
constexpr const char* kStartScene = "Gallery";
// The frame of a screenshot's one start tap: the level's prompt is up by then.
constexpr long kStartFrame = 10;
// The scene the app starts on.
constexpr const char* kFirstScene = "Splash";
// The watched bot shows the end of each level for this many frames.
constexpr long kFramesAfterEnd = 90;

// What to do without a display: every command that runs headless, from the one list.
std::string NoDisplayMessage() {
    constexpr size_t kWidth = 80;
    std::vector<std::string> names;
    for (const auto& command : Commands())
        if (!command->NeedsDisplay()) names.push_back(command->Name());
    std::string text =
        "tarnfell: no display to open the game window on.\n"
        "Without a display these commands work (see `tarnfell --help`):\n";
    std::string line = " ";
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string item = " " + names[i] + (i + 1 < names.size() ? "," : "");
        if (line.size() + item.size() > kWidth) {
            text += line + "\n";
            line = " ";
        }
        line += item;
    }
    return text + line + "\n";
}

// One window, and a runtime whose frame facilities draw into it, stepping until the window
// closes. The window outlives the runtime: the renderer goes with the runtime.
class WindowedGame {
  public:
    std::unique_ptr<Engine::Window> window;
    Engine::Runtime rt;
    Engine::Renderer* renderer = nullptr;

    Engine::Result<void> Open(Engine::WindowOptions options) {
        if (GlobalOptions().seed) rt.Seed(*GlobalOptions().seed);
        auto w = Engine::Window::Open(std::move(options));
        if (!w) return Engine::Failure{w.Error()};
        window = std::move(w).Value();
        auto r = Engine::Renderer::Create(*window, Engine::Paths::DataDir() / "shaders");
        if (!r) return Engine::Failure{r.Error()};
        InstallFrameFacilities(rt, std::move(r).Value());
        renderer = RendererOf(rt);
        return {};
    }

    ~WindowedGame() { rt.Quit(); }
};

// None when `name` is a scene of the build, else why it is not, naming the ones there are.
std::optional<std::string> NotAScene(const std::string& name) {
    std::string scenes;
    for (int i = 0; i < Engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        const std::string scene = Engine::SceneManager::SceneNameByBuildIndex(i);
        if (scene == name) return std::nullopt;
        scenes += (scenes.empty() ? "" : ", ") + scene;
    }
    return "scene '" + name + "' is not one of the game's scenes (" +
           (scenes.empty() ? "none are listed" : scenes) + ")";
}

}  // namespace

// Opens the window with sound, or says why not (no display: exit 2 naming the headless tools).
std::optional<int> OpenWindow(WindowedGame& game) {
    if (auto opened = game.Open({}); !opened) {
        std::fprintf(stderr, "%s", NoDisplayMessage().c_str());
        std::fprintf(stderr, "(%s)\n", opened.Error().c_str());
        return kUsage;
    }
    Engine::Audio::UseSdlOutput();
    Engine::Haptics::UseGamepadRumble();
    return std::nullopt;
}

namespace {

constexpr const char* kPlayHelp =
    "usage: tarnfell play [--level N] [--record FILE] [--scene NAME]\n\n"
    "Opens the game window (540x960, resizable) on the splash, as the app starts: on to the\n"
    "game scene during the first three levels, else the main menu. --level N opens the game\n"
    "scene at level N (numbered from 1) instead. A mouse button or a touch is the finger;\n"
    "Escape is the back key. --record writes every touch with its frame (for `tarnfell replay`)\n"
    "of the game scene at the player's level (or N); the game then steps a fixed 1/60 s per\n"
    "frame. --scene opens another scene (e.g. MainMenu, Gallery); a name that is not one of\n"
    "the game's scenes exits with 1, naming it. Without a display it exits with 2.\n";

class Play final : public Command {
  public:
    Play() : Command("play", "start the game in a window (the same as no command)", kPlayHelp) {}
    bool NeedsDisplay() const override { return true; }

    void Define(CLI::App& cli) override {
        AddLevelOption(cli, level_);
        record_ = cli.add_option("--record", recordPath_);
        scene_ = cli.add_option("--scene", sceneName_);
    }

    int Run() override;

  private:
    int level_ = 0;  // 0: the record's level
    CLI::Option *record_ = nullptr, *scene_ = nullptr;
    std::string recordPath_, sceneName_;
};

int Play::Run() {
    int level = level_;
    const bool record = record_->count() > 0;
    // What the frames use lives apart from this call's stack: a web page's frames go on after it
    // has given control back to the browser.
    struct Frames {
        WindowedGame game;
        std::ofstream taps;
        std::unique_ptr<Engine::WindowTaps> window;
        std::unique_ptr<Engine::FrameDriver> driver;
    };
    auto frames = std::make_shared<Frames>();
    WindowedGame& game = frames->game;
    if (scene_->count() > 0)
        if (auto why = NotAScene(sceneName_)) return Fail(*why);
    if (auto exit = OpenWindow(game)) return *exit;
    // Until a scene carries them, the ad services start with the game.
    Kelvo::Ads::StartAdServices();
    // A recorded run steps a fixed 1/60 s, as replays do, so that it plays back the same.
    const uint32_t seed = GlobalOptions().seed.value_or(RunOptions{}.seed);
    Engine::Random::InitState(seed);
    if (scene_->count() > 0) {
        // A scene file that does not load leaves nothing to show: the window closes again.
        if (auto loaded = Engine::SceneManager::LoadSceneNow(sceneName_); !loaded)
            return Fail("scene '" + sceneName_ + "' could not be loaded: " + loaded.Error());
    } else if (level == 0 && !record) {
        Engine::SceneManager::LoadScene(kFirstScene);
    } else if (level > 0) {
        if (auto error = OpenLevel(level - 1)) return Fail(*error);
    } else {
        // A recording of the player's level: chosen as the session chooses it and the record
        // left as it is, so that what the end screen saves is the player's own progress.
        auto opened = OpenRecordLevel();
        if (!opened) return Fail(opened.Error());
        level = opened.Value() + 1;
    }
    std::ofstream& taps = frames->taps;
    if (record) {
        taps.open(recordPath_, std::ios::trunc);
        if (!taps) return Fail("cannot write " + recordPath_);
        taps << Engine::JsonUtility::Dump({{"level", level}, {"seed", seed}}) << '\n';
    }

    //--- frames: the player's touches, the frame (update and draw), then show it ---
    frames->window = std::make_unique<Engine::WindowTaps>(*game.window, game.rt);
    frames->driver = std::make_unique<Engine::FrameDriver>(
        game.rt, record ? Engine::FrameDriver::kFixedStep : 0.f);
    Engine::FrameDriver& driver = *frames->driver;
    if (record)
        driver.onPress = [&taps](const RecordedTap& t) {
            taps << Engine::JsonUtility::Dump({{"frame", t.frame}, {"x", t.point.x}, {"y", t.point.y}})
                 << '\n'
                 << std::flush;
        };
    driver.RunUntilClosed({frames->window.get()}, frames);
    //--- shut down ---
    Engine::Audio::Shutdown();
    return kOk;
}

}  // namespace

int WatchBot(int first, int last) {
    ScratchStore store;
    WindowedGame game;
    if (auto exit = OpenWindow(game)) return *exit;
    Engine::WindowTaps window(*game.window, game.rt);
    BotTaps bot;
    Engine::FrameDriver driver(game.rt);
    using End = Engine::FrameDriver::End;
    bool allWon = true;
    for (int n = first; n <= last; ++n) {
        Engine::Random::InitState(GlobalOptions().seed.value_or(RunOptions{}.seed));
        if (auto error = OpenLevel(n - 1)) return Fail(*error);
        if (driver.Run({&window, &bot}, Engine::FrameDriver::kNoLimit, LevelEnded) != End::Until)
            return kOk;  // closed or stopped
        const bool won = GameManager::State() == GameManager::GameState::Finish;
        allWon = allWon && won;
        std::printf("level %d: %s\n", n, won ? "won" : "lost");
        // The end of the level stays on screen for a moment and a half.
        if (driver.Run({&window}, kFramesAfterEnd) != End::Frames) return kOk;
    }
    Engine::Audio::Shutdown();
    return allWon ? kOk : kFailed;
}

namespace {

constexpr const char* kScreenshotHelp =
    "usage: tarnfell screenshot OUT.png [--scene NAME | --level N [--bot | --start]] [--frames N]\n"
    "                           [--size WxH] [--tap OBJECT]... [--ad FORMAT [--ad-id ID]]\n\n"
    "Renders the scene NAME (default: the widget gallery), or the game scene at level N\n"
    "(with --bot the aiming bot plays it meanwhile; with --start one tap starts the run and\n"
    "nothing is shot, so the first enemy fires back and the level is lost: the continue popup,\n"
    "then mission failed), after N frames of 1/60 s\n"
    "(default 30) at WxH pixels (default 540x960) and writes OUT.png. A scene still fading in\n"
    "then (the splash comes out of black) is let settle first, so the picture shows it as the\n"
    "player sees it. Each --tap touches the button named OBJECT, in order, once the screen has\n"
    "settled (nothing moving), and the picture is taken when the last one has settled too, e.g.\n"
    "  tarnfell screenshot chars.png --scene MainMenu --tap CharactersBttn --tap NextBttn\n"
    "A name that is not a button on the screen shown exits with 1, naming it.\n"
    "--ad starts the ad services and asks for an advertisement as a screen does (interstitial,\n"
    "rewarded, rewarded-interstitial, app-open, banner, or the mediation debugger: debugger);\n"
    "the N frames count from the moment it is on screen. --ad-id picks the unit by its Id (a\n"
    "banner: its ad unit id). Needs no display: it draws through SDL's offscreen driver and\n"
    "Mesa.\n";

class Screenshot final : public Command {
  public:
    Screenshot()
        : Command("screenshot", "render a scene off screen and save it as a PNG", kScreenshotHelp) {
    }

    void Define(CLI::App& cli) override {
        cli.add_option("OUT.png", out_)->required();
        scene_ = cli.add_option("--scene", sceneName_);
        AddLevelOption(cli, level_)->excludes(scene_);
        auto* bot = cli.add_flag("--bot", bot_);
        cli.add_flag("--start", start_)->excludes(bot)->excludes(scene_);
        cli.add_option("--tap", taps_)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        cli.add_option("--frames", frames_)->check(WholeNumber(1, std::numeric_limits<int>::max()));
        cli.add_option("--ad", ad_)->check(CLI::IsMember(AdFormats(true)));
        cli.add_option("--ad-id", adId_);
        cli.add_option_function<std::string>("--size", [this](const std::string& text) {
            auto x = text.find('x');
            auto w = ReadWhole(text.substr(0, x), 1, 8192);
            auto h = x == std::string::npos ? std::nullopt : ReadWhole(text.substr(x + 1), 1, 8192);
            if (!w || !h) throw CLI::ValidationError("--size", "takes WIDTHxHEIGHT, e.g. 540x960");
            width_ = static_cast<int>(*w);
            height_ = static_cast<int>(*h);
        });
    }

    int Run() override;

  private:
    std::string out_, sceneName_, ad_, adId_;
    CLI::Option* scene_ = nullptr;
    int level_ = 0;  // 0: a scene
    bool bot_ = false, start_ = false;
    int frames_ = 30, width_ = 540, height_ = 960;
    std::vector<std::string> taps_;
};

int Screenshot::Run() {
    // Pictures show the player's language and progress, and never change them.
    ScratchStore store(true);
    WindowedGame game;
    if (scene_->count() > 0)
        if (auto why = NotAScene(sceneName_)) return Fail(*why);
    Engine::WindowOptions options;
    options.width = width_;
    options.height = height_;
    options.offscreen = true;
    options.vsync = false;
    if (auto opened = game.Open(options); !opened) return Fail(opened.Error());
    Engine::Random::InitState(GlobalOptions().seed.value_or(RunOptions{}.seed));
    // A scene may move on by itself (a splash film to the splash): it counts once it loaded.
    auto sceneLoaded = std::make_shared<bool>(false);
    Engine::SceneManager::sceneLoaded().Add(
        [sceneLoaded, name = sceneName_](Engine::Scene* scene, Engine::LoadSceneMode) {
            *sceneLoaded = *sceneLoaded || scene->name() == name;
        });
    if (level_ > 0) {
        if (auto error = OpenLevel(level_ - 1)) return Fail(*error);
    } else {
        Engine::SceneManager::LoadScene(scene_->count() > 0 ? sceneName_ : kStartScene);
    }
    std::unique_ptr<AdRun> ads;
    if (!ad_.empty()) {
        ads = std::make_unique<AdRun>(game.rt);
        if (!ads->Started()) return Fail("the advertising services cannot start (see above)");
        const auto why = ads->ShowOnScreen(ad_, adId_);
        if (StopRequested()) return Stopped();
        if (why) return Fail("no " + ad_ + " on screen: " + *why);
    }
    // Frames of a fixed length, so a picture of the same scene is the same picture.
    Engine::FrameDriver driver(game.rt);
    BotTaps bot;
    Engine::RecordedTaps start({{.frame = kStartFrame, .point = Engine::Screen::size() * 0.5f}});
    std::vector<Engine::TapSource*> taps;
    if (bot_) taps.push_back(&bot);
    if (start_) taps.push_back(&start);
    driver.Run(taps, frames_);
    if (StopRequested()) return Stopped();
    if (scene_->count() > 0 && !*sceneLoaded)
        return Fail("scene '" + sceneName_ + "' could not be loaded");
    // A scene that is still fading in is not yet what the player sees. An advertisement asked
    // for stays over it meanwhile.
    constexpr long kSettleLimit = 60 * 20;
    if (level_ == 0 && !ButtonTaps::ScreensStill())
        driver.Run(taps, kSettleLimit, ButtonTaps::ScreensStill);
    // Each tap waits for the screen to settle (a fade, a glide, a popup), as a player would.
    if (!taps_.empty()) {
        ButtonTaps::NamedTaps named(taps_);
        driver.Run({&named}, kSettleLimit * static_cast<long>(taps_.size() + 1),
                   [&] { return named.Done() && ButtonTaps::Settled(); });
        if (!named.Error().empty()) return Fail("--tap: " + named.Error());
    }
    // Stopped meanwhile: no picture of a screen that was still on its way.
    if (StopRequested()) return Stopped();
    auto saved = Engine::SavePng(out_, game.renderer->ReadPixels());
    if (!saved) return Fail(saved.Error());
    std::printf("%s\n", out_.c_str());
    return kOk;
}

}  // namespace

std::unique_ptr<Command> PlayCommand() {
    return std::make_unique<Play>();
}
std::unique_ptr<Command> ScreenshotCommand() {
    return std::make_unique<Screenshot>();
}

}  // namespace App
