// tarnfell monkey: the flow monkey walks the game with random input and checks its rules.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/Cli.h"
#include "app/Commands.h"
#include "app/Options.h"
#include "bot/Monkey.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

namespace App {

namespace {

constexpr const char* kMonkeyHelp =
    "usage: tarnfell monkey [--events N] [--seed S]\n"
    "                       [--ads mix|fill|nofill|close-early|fail-display] [--data-dir DIR]\n\n"
    "Walks the whole game headless with random input, from the splash as a new player (in a\n"
    "fresh scratch data folder, unless --data-dir names one to play on). Every few frames it\n"
    "picks one event: a tap on a button a touch would reach, a tap anywhere, a double tap, the\n"
    "back key, a long wait, a stretch of play by the aiming bot, or now and then a restart on\n"
    "the same data folder as a kill would leave it. With --ads mix (the default) every\n"
    "advertisement load and show and every purchase gets a random outcome: fill, no fill, a\n"
    "load or display failure, an early close, latency, a cancel, each purchase failure.\n\n"
    "After every frame it checks the game's rules: never two full-screen shows at once; no\n"
    "screen is stuck for 30 s; a show pays at most one reward, and none when it was closed\n"
    "early, failed or not filled; cash changes only by a reward, a price or the pack and is\n"
    "never negative; CurrentLevel, owned characters and owned products never go back; the saved\n"
    "record reads back; no error line the game did not expect. It stops at the first broken\n"
    "rule with exit 1, printing the seed, the frame and the last 50 events: everything runs on\n"
    "the fixed step, so the same --seed replays it exactly. At the end it prints the events\n"
    "run, the screens visited, the shows by outcome, the purchases, the levels played and the\n"
    "checks made. N defaults to 20000; S to a new seed each run (printed). SIGTERM or SIGINT\n"
    "ends the walk between two frames: it prints what it did so far and ends by the signal.\n";

// Gives the same words that --ads accepts, so Run can put the result in ads_ and parse or print it
// like typed input. The switch has no default label, which lets a compiler warn about a mode
// without a case. Such a mode would come out as "mix".
const char* Mode(Sdk::AdsMode mode) {
    switch (mode) {
        case Sdk::AdsMode::Fill: return "fill";
        case Sdk::AdsMode::NoFill: return "nofill";
        case Sdk::AdsMode::CloseEarly: return "close-early";
        case Sdk::AdsMode::FailDisplay: return "fail-display";
    }
    return "mix";
}

class Monkey final : public Command {
  public:
    Monkey() : Command("monkey", "walk the game with random input, checking its rules every frame",
                       kMonkeyHelp) {}

    void Define(CLI::App& cli) override {
        // The upper bound keeps the count within a long even where that has 32 bits, whose largest
        // value is 2147483647.
        cli.add_option("--events", events_)->check(WholeNumber(1, 1000000000));
        cli.add_option("--ads", ads_)
            ->check(CLI::IsMember({"mix", "fill", "nofill", "close-early", "fail-display"}));
    }

    int Run() override {
        MonkeyOptions options;
        options.events = events_;
        // Without --seed a random one is drawn. It is kept in the options because Print must show
        // it, or a broken rule could not be replayed.
        options.seed = GlobalOptions().seed.value_or(std::random_device{}());
        // Progress goes to stderr, which keeps the report on stdout free of it when that is sent
        // to a file.
        options.progress = [total = events_](long events, long frames) {
            std::fprintf(stderr, "monkey: %ld of %ld events, frame %ld\n", events, total, frames);
        };
        // The global --ads stands for the walk's mode unless the walk names its own.
        if (ads_ == "mix" && Sdk::AdBehaviour::RunMode()) ads_ = Mode(*Sdk::AdBehaviour::RunMode());
        // Parsed only after the global mode has had its chance to replace ads_, so the walk and
        // the printed replay line use the same mode.
        options.ads = Sdk::AdBehaviour::ParseMode(ads_);

        // A new player: a scratch folder of its own, unless the caller names one.
        std::filesystem::path scratch;
        if (!GlobalOptions().dataDir) {
            // In memory where the system has a place for it: the store commits every write to
            // disk, and a long walk writes often.
            std::error_code ec;
            // The error_code form returns false where the folder does not exist instead of
            // throwing, and the system's temporary folder is used then.
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            std::string pattern = (base / "tarnfell-monkey-XXXXXX").string();
            // mkdtemp writes the chosen letters over the six X's in place, so it needs the
            // string's own writable buffer. Afterwards pattern holds the real folder name.
            if (!mkdtemp(pattern.data())) return Fail("cannot make a scratch data folder");
            scratch = pattern;
            // Must come before OpenStore below, so that the store is opened in the new folder and
            // not in the player's own.
            Engine::Paths::SetDataDir(scratch);
        }
        int code = kOk;
        if (OpenStore()) {
            const auto start = std::chrono::steady_clock::now();
            // The walk brings about failures the game logs as errors; the report says which
            // line broke a rule.
            Engine::Debug::SetStderrQuiet(true);
            const MonkeyReport report = RunMonkey(options);
            // Lifted as soon as the walk ends, so errors from printing or from closing the store
            // show on stderr again.
            Engine::Debug::SetStderrQuiet(false);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            Print(options, report, seconds);
            if (!report.failure.empty()) code = kFailed;
            // Comes after the failure check, so a walk that was stopped takes its exit code from
            // Stopped whatever was set before.
            if (report.stopped) code = Stopped();
            // The store is closed before its folder is deleted below.
            Engine::PlayerPrefs::Close();
        } else {
            code = kFailed;
        }
        std::error_code ec;
        // The path is empty when the caller named a data folder, so that one is left in place. An
        // error while deleting is ignored and does not change the exit code.
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
        return code;
    }

  private:
    void Print(const MonkeyOptions& options, const MonkeyReport& r, double seconds) const {
        // No parsed mode means mixed outcomes, and the word is needed for the replay line at the
        // end.
        const std::string mode = options.ads ? ads_ : "mix";
        // The last two figures are real time, the earlier ones game time: 20000 events in 40 s
        // print as 500 events/s. A measured time of zero prints a rate of 0.
        std::printf("seed %u: %ld events, %ld frames (%.0f s of game time), %ld restarts, "
                    "%.1f s (%.0f events/s)\n",
                    options.seed, r.events, r.frames, r.gameTime, r.restarts, seconds,
                    seconds > 0 ? r.events / seconds : 0.0);
        std::printf("screens visited:\n");
        // Goes through the full list of screens and not just those in the report, so a screen the
        // walk never reached shows up with 0.
        for (const std::string& screen : MonkeyScreens()) {
            auto it = r.screens.find(screen);
            std::printf("  %-18s %ld\n", screen.c_str(), it == r.screens.end() ? 0 : it->second);
        }
        std::printf("shows by outcome:\n");
        for (const auto& [what, n] : r.shows)
            std::printf("  %-40s %ld\n", what.c_str(), n);
        std::printf("purchases:\n");
        for (const auto& [what, n] : r.purchases)
            std::printf("  %-40s %ld\n", what.c_str(), n);
        std::printf("levels: %ld played, %ld won, %ld lost\n", r.levelsPlayed, r.levelsWon,
                    r.levelsLost);
        std::printf("invariant checks: %ld\n", r.checks);
        if (r.stopped)
            std::printf("\nstopped by a signal at frame %ld after %ld of %ld events (seed %u): "
                        "every rule held until then\n",
                        r.frames, r.events, options.events, options.seed);
        // What follows is for a broken rule only: the rule, the events that led to it and a
        // command to repeat the walk.
        if (r.failure.empty()) return;
        std::printf("\nBROKEN at frame %ld (seed %u): %s\nthe last %zu events:\n", r.failedFrame,
                    options.seed, r.failure.c_str(), r.lastEvents.size());
        for (const std::string& e : r.lastEvents)
            std::printf("  %s\n", e.c_str());
        // Gives the number of events asked for, not the number reached, since the repeated walk
        // stops at the broken rule by itself.
        std::printf("replay: tarnfell monkey --seed %u --events %ld --ads %s\n", options.seed,
                    options.events, mode.c_str());
    }

    long events_ = 20000;
    std::string ads_ = "mix";
};

}  // namespace

std::unique_ptr<Command> MonkeyCommand() {
    return std::make_unique<Monkey>();
}

}  // namespace App
