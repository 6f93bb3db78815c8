// Level tools: the aiming bot playing levels, replays of recorded taps, and level checks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Commands.h"
#include "app/Options.h"
#include "bot/Campaign.h"
#include "bot/HumanPlayer.h"
#include "bot/LevelRun.h"
#include "bot/LevelValidation.h"
#include "bot/Recording.h"
#include "gameplay/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Loudness.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/json/JsonUtility.h"

namespace App {

namespace {

// Writes what happened as JSON lines, stamped with frame and game time only, so that two runs
// with the same seed give the same file.
class EventFile {
  public:
    // Truncates an existing file, so an earlier run's events are gone once this succeeds. Callers
    // skip it when no path was given. The stream then stays closed, and Level and Write do
    // nothing.
    Engine::Result<void> Open(const std::string& path) {
        out_.open(path, std::ios::trunc);
        if (!out_) return Engine::Failure{"cannot write " + path};
        return {};
    }
    bool IsOpen() const { return out_.is_open(); }
    // Marks where a level begins. In a file covering several levels, the events below {"level":2}
    // belong to level 2 until the next such line. The number counts from 1, unlike the index given
    // to RunLevel.
    void Level(int number) {
        if (IsOpen()) out_ << Engine::JsonUtility::Dump({{"level", number}}) << '\n';
    }
    // Returns at once when no file is open, so the commands can install their event sink whether
    // or not --events was given.
    void Write(const GameEvent& e) {
        if (!IsOpen()) return;
        Engine::Json j = {{"frame", e.frame},   {"time", e.time},     {"event", ToString(e.kind)},
                          {"object", e.object}, {"detail", e.detail}, {"position", e.position}};
        out_ << Engine::JsonUtility::Dump(j) << '\n';
    }

  private:
    std::ofstream out_;
};

// Winning is looked at first, then losing. A run that ended with neither flag set prints as
// "unfinished", and the commands' exit codes treat it like a loss.
void PrintOutcome(int number, const RunOutcome& r) {
    const char* verdict = r.won ? "won" : r.lost ? "lost" : "unfinished";
    std::printf("level %d: %s  shots %d  kills %d  time %.2f s\n", number, verdict, r.shots,
                r.kills, r.gameTime);
}

// What a level's mix measured: loudness, peak and how often the limiter came near its work.
void PrintLoudness(const Engine::LoudnessMeter& m) {
    const double minutes = m.Seconds() / 60;
    // The ceiling is a linear amplitude, and 20 * log10 turns it into decibels below full scale:
    // 1.0 would print as 0 dBFS and 0.5 as about -6.0.
    const double ceiling = 20 * std::log10(Engine::Audio::LimiterCeiling());
    std::printf(
        "  mix: %.1f LUFS, peak %.1f dBFS, %.1f samples a minute within %.1f dB of the "
        "limiter's ceiling (%.1f dBFS), %.1f s\n",
        m.IntegratedLufs(), m.Peak() > 0 ? 20 * std::log10(m.Peak()) : -120.0,
        minutes > 0 ? double(m.NearCeiling()) / minutes : 0.0,
        Engine::LoudnessMeter::kNearCeilingDb, ceiling, m.Seconds());
}

// Plain text that nothing ties to Define, so an option added or renamed there must be changed here
// by hand. The same goes for the 0.5 dB and 48 kHz figures, which PrintLoudness and Run take from
// constants.
constexpr const char* kAutoplayHelp =
    "usage: tarnfell autoplay [--level N | --levels A-B] [--window] [--events FILE]\n"
    "                         [--record FILE] [--loudness]\n\n"
    "The bot taps whenever the cursor's aim is on a live enemy and no hostage is in the way.\n"
    "One line per level: won or lost, shots, kills, game time. Exits 0 only when every level\n"
    "was won. Levels are numbered from 1; all of them when none is given. --events writes\n"
    "what happened as JSON lines (frame and game time, never wall-clock time). --record\n"
    "writes the bot's touches of one level for `tarnfell replay`. --loudness measures each\n"
    "level's mix as the sound device would get it (every voice through the master limiter,\n"
    "48 kHz stereo): integrated loudness per ITU-R BS.1770 (K-weighted, gated), the peak,\n"
    "and the samples a minute that come within 0.5 dB of the limiter's ceiling.\n";

// Plays a span of levels one after another through RunLevel, with fresh options and a fresh meter
// for each. The event file, the recording and the store are shared by the whole span.
class Autoplay final : public Command {
  public:
    Autoplay()
        : Command("autoplay",
                  "the built-in aiming bot plays levels (headless, or watch it with --window)",
                  kAutoplayHelp) {}

    void Define(CLI::App& cli) override {
        // The span option has to be added first: its pointer is what --level is told to exclude,
        // so giving both is refused while the command line is parsed.
        auto* span = AddLevelSpanOption(cli, span_);
        AddLevelOption(cli, level_)->excludes(span);
        cli.add_flag("--window", window_);
        cli.add_option("--events", events_);
        cli.add_option("--record", record_);
        cli.add_flag("--loudness", loudness_);
    }

    int Run() override;

  private:
    int level_ = 0;
    std::pair<int, int> span_{1, 0};  // all levels unless asked otherwise
    bool window_ = false;
    bool loudness_ = false;
    std::string events_, record_;
};

int Autoplay::Run() {
    // A single level becomes a span of one, so --level 3 plays from 3 to 3 and the loop below
    // needs no special case.
    auto [first, last] = level_ > 0 ? std::make_pair(level_, level_) : span_;
    // A last level of 0 stands for the end of the list. If the list is empty too, last stays 0
    // while first is 1, and the next check reports that there is nothing to play.
    if (last == 0) last = LevelCount();
    if (last < first)
        return Fail("no levels to play: Levels-List is missing or empty in " +
                    Engine::Paths::Assets().string());
    // A recording begins with one line naming its level and seed, so a second level's touches
    // could not be told apart from the first's.
    if (!record_.empty() && first != last)
        return UsageError("--record takes one level (--level N)");
    if (window_) return WatchBot(first, last);
    // Every file is opened before anything plays, so a path that cannot be written fails now.
    std::ofstream recording;
    if (!record_.empty()) {
        recording.open(record_, std::ios::trunc);
        if (!recording) return Fail("cannot write " + record_);
    }
    // Declared outside the loop, so one store serves all levels of the span and lasts until Run
    // returns, by whichever path.
    ScratchStore store;
    if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
    EventFile file;
    if (!events_.empty())
        if (auto opened = file.Open(events_); !opened) return Fail(opened.Error());
    bool allWon = true;
    for (int n = first; n <= last; ++n) {
        RunOptions options;
        // The options are rebuilt for each level, so all levels of a span start from the same
        // seed: level 5 gets the same one in --levels 1-9 as in --level 5. Without --seed the
        // default in RunOptions stands.
        options.seed = GlobalOptions().seed.value_or(options.seed);
        options.eventSink = [&](const GameEvent& e) { file.Write(e); };
        file.Level(n);
        // New for each level, so one level's loudness never mixes into the next one's figures. It
        // stays empty without --loudness, which is also how the printing below knows to skip it.
        std::optional<Engine::LoudnessMeter> meter;
        if (loudness_) {
            // The finish or the last fall sounds out too.
            options.framesAfterEnd = 120;
            // The meter must exist before the capture starts, because the callback holds a
            // reference to this optional and reads through it without checking.
            meter.emplace(Engine::Audio::kCaptureFrequency, 2, Engine::Audio::LimiterCeiling());
            Engine::Audio::CaptureMix(
                [&meter](const float* samples, int frames) { meter->Add(samples, frames); });
        }
        // RunLevel counts from 0 while the command line and the printed lines count from 1, so
        // level 1 is index 0.
        RunOutcome r = RunLevel(n - 1, options);
        // Ends the capture before the meter it refers to goes out of scope at the end of this
        // pass. It stands ahead of the returns below, so none of them leaves a callback pointing
        // at a dead meter.
        Engine::Audio::CaptureMix({});
        // Asked before the error and the outcome are looked at, so a level cut short by a signal
        // is neither printed as a result nor reported as a failure.
        if (StopRequested()) return Stopped({events_, record_});
        if (!r.error.empty()) return Fail("level " + std::to_string(n) + ": " + r.error);
        PrintOutcome(n, r);
        if (meter) PrintLoudness(*meter);
        // A lost level does not end the span. The later ones still play, and the loss only shows
        // in the exit code.
        allWon = allWon && r.won;
        // Written for a lost run as well. It stores the seed that was really used, default or not,
        // so that a replay starts from the same one.
        if (recording.is_open() && !WriteRecording(recording, n, options.seed, r.taps))
            return Fail("cannot write " + record_);
    }
    return allWon ? kOk : kFailed;
}

constexpr const char* kReplayHelp =
    "usage: tarnfell replay FILE [--level N] [--events FILE]\n\n"
    "Plays the touches recorded by `tarnfell play --record FILE` (JSON lines: a first line\n"
    "{\"level\": N, \"seed\": S}, then {\"frame\": F, \"x\": X, \"y\": Y} per touch) at a "
    "fixed\n"
    "1/60 s step. With the same seed a replay reproduces the run exactly. Exits 0 when won;\n"
    "a recording that does not read back (a level, frame or seed that is not a whole number\n"
    "in range, a position that is not a number) exits 2 before anything plays.\n";

// Feeds a recording's touches to RunLevel in place of the bot. The recording supplies the level
// and seed, and the command line can override either.
class Replay final : public Command {
  public:
    Replay()
        : Command("replay", "play a recorded run again headless and print its outcome",
                  kReplayHelp) {}

    void Define(CLI::App& cli) override {
        cli.add_option("FILE", path_)->required();
        AddLevelOption(cli, level_);
        cli.add_option("--events", events_);
    }

    int Run() override {
        // A recording that does not read back is bad input: nothing plays.
        auto rec = ReadRecording(path_);
        if (!rec) return UsageError(rec.Error());
        const int number = level_ > 0 ? level_ : rec.Value().level;
        const int levels = LevelCount();
        // Covers a number that came from the recording as well as one from --level, since the
        // level list may have changed since the recording was made.
        if (number < 1 || number > levels)
            return UsageError("levels are numbered 1 to " + std::to_string(levels));
        ScratchStore store;
        if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
        EventFile file;
        if (!events_.empty())
            if (auto opened = file.Open(events_); !opened) return Fail(opened.Error());
        RunOptions options;
        // With the bot left on, its own shots would mix with the recorded touches.
        options.bot = false;
        options.taps = rec.Value().taps;
        // The seed given on the command line wins, then the recording's, then the default. A
        // recording with seed 7 replays with 7, but with 9 under --seed 9, and may then end
        // differently.
        options.seed = GlobalOptions().seed.value_or(rec.Value().seed.value_or(options.seed));
        options.eventSink = [&](const GameEvent& e) { file.Write(e); };
        file.Level(number);
        RunOutcome r = RunLevel(number - 1, options);
        if (StopRequested()) return Stopped({events_});
        if (!r.error.empty()) return Fail(r.error);
        PrintOutcome(number, r);
        return r.won ? kOk : kFailed;
    }

  private:
    std::string path_, events_;
    int level_ = 0;  // 0: the recording's level
};

constexpr const char* kLevelsHelp =
    "usage: tarnfell levels validate [--level N]\n"
    "       tarnfell levels difficulty [--players N] [--seed S] [--level N] [--jobs J]\n\n"
    "validate: static checks of every level in Levels-List (a finish exists, every action's\n"
    "allowance fits the HUD's 20 bullets with 3 extra, actions do not overlap, every enemy is\n"
    "passed by some action's sweep of the cursor, one new behaviour per level), a bot run of\n"
    "each (won, every enemy killed) and a survey run with nobody firing: every target can be\n"
    "hit long enough (0.5 s on level 1, 0.25 s after), an enemy's chance to fire back ends\n"
    "with its action, no hostage stands in the line of fire behind an enemy, each action's\n"
    "first target comes within 1.2 s of slow motion, the camera never passes through a mesh,\n"
    "and the median window gets no longer from level to level. Prints each level's targets\n"
    "and windows (real seconds a shot can be taken), then the problems; exits 1 when there\n"
    "are any. --level N checks level N alone, against the levels before it.\n\n"
    "difficulty: plays each level (or level N) with N simulated players (default 200) drawn\n"
    "from a model of a human thumb: a reaction of 0.3 to 0.8 s (median 0.45) from the moment\n"
    "a target is under the sight, a little timing noise, a double tap after about one shot in\n"
    "ten, now and then a tap at nothing. Prints per level the win rate, the commonest cause\n"
    "of loss (shot by an enemy, out of bullets, hostage hit, barrel) and the median time of a\n"
    "win. The same seed (default 1) gives the same figures. J processes play at once\n"
    "(default: half the cores). SIGTERM or SIGINT stops every process between two frames;\n"
    "the levels printed by then stand, and it ends by the signal.\n";

// Two tools under one name, both using level_. Define must run before Run, which reads the
// difficulty_ pointer set there.
class Levels final : public Command {
  public:
    Levels()
        : Command("levels",
                  "check every level (finish, allowances, spacing, reach, fairness) and play it",
                  kLevelsHelp) {}

    void Define(CLI::App& cli) override {
        // Exactly one subcommand must be given. Run relies on this: when difficulty was not
        // parsed, it takes the command to be validate.
        cli.require_subcommand(1);
        AddLevelOption(*cli.add_subcommand("validate"), level_);
        difficulty_ = cli.add_subcommand("difficulty");
        AddLevelOption(*difficulty_, level_);
        difficulty_->add_option("--players", players_)->check(WholeNumber(1, 100000));
        difficulty_->add_option("--jobs", jobs_)->check(WholeNumber(1, 256));
    }

    int Run() override {
        if (difficulty_->parsed()) return Difficulty();
        ScratchStore store;
        if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
        // The field counts from 1 with 0 for every level, so the argument is -1 when no level was
        // named and 4 for --level 5.
        const LevelValidation v = ValidateLevels(true, 3, "", level_ - 1);
        if (StopRequested()) return Stopped();
        for (const LevelReport& l : v.levels) {
            std::string news;
            // The first entry brings the heading and later ones a comma, so entries a and b give "
            // new: a, b". A level that introduces nothing adds no text to its line.
            for (const std::string& b : l.introduces)
                news += (news.empty() ? "  new: " : ", ") + b;
            std::printf("%s: %d targets, windows %.2f s shortest, %.2f s median%s\n",
                        l.path.c_str(), l.targets, l.shortestWindow, l.medianWindow, news.c_str());
        }
        for (const auto& p : v.problems)
            std::printf("%s\n", p.c_str());
        // The level figures and all problems are out by now, so a failing check still shows the
        // whole report.
        if (!v.problems.empty()) return kFailed;
        if (level_ > 0)
            std::printf("level %d: no problems\n", level_);
        else
            std::printf("%d levels: no problems\n", LevelCount());
        return kOk;
    }

  private:
    int Difficulty();

    int level_ = 0;  // 0: every level
    CLI::App* difficulty_ = nullptr;
    int players_ = 200;
    // hardware_concurrency may return 0 when the count is unknown, and half of one core rounds
    // down to 0. Both are raised to one process, while 8 cores give 4.
    int jobs_ = std::max(1u, std::thread::hardware_concurrency() / 2);
};

int Levels::Difficulty() {
    const int count = LevelCount();
    // Comes before the range check, so an empty list is reported as missing levels and not as a
    // bad level number.
    if (count == 0)
        return Fail("no levels: Levels-List is missing or empty in " +
                    Engine::Paths::Assets().string());
    if (level_ > count) return UsageError("levels are numbered 1 to " + std::to_string(count));
    ScratchStore store;  // for a run in this process; each worker makes its own
    if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
    // Falls back to a fixed seed, so two calls without --seed give figures that can be compared.
    const uint32_t seed = GlobalOptions().seed.value_or(1);
    const int first = level_ > 0 ? level_ : 1, last = level_ > 0 ? level_ : count;
    std::printf("%d simulated players a level, seed %u\n", players_, seed);
    for (int n = first; n <= last; ++n) {
        const auto results = PlayPopulation(n - 1, seed, players_, jobs_);
        // Asked before the results are tested, so a stop is not mistaken for a failed player
        // process.
        if (StopRequested()) {
            std::printf("stopped by a signal while level %d was played; the levels printed "
                        "above are complete\n", n);
            return Stopped();
        }
        if (!results) return Fail("level " + std::to_string(n) + ": a player process failed");
        const DifficultyFigures f = SummariseDifficulty(*results);
        std::printf("level %2d: won %5.1f %%  commonest loss: %-16s  median time %.1f s\n", n,
                    f.WinRate(), LossCauseName(f.commonestLoss), f.medianSeconds);
        // Output to a pipe or file is buffered in blocks. Flushing here gets each finished level
        // out at once, even if a signal later ends the process.
        std::fflush(stdout);
    }
    return kOk;
}

}  // namespace

std::unique_ptr<Command> AutoplayCommand() {
    return std::make_unique<Autoplay>();
}
namespace {

constexpr const char* kCampaignHelp =
    "usage: tarnfell campaign [--levels N] [--continue watch|decline] [--double]\n"
    "                         [--events FILE]\n\n"
    "Plays the game headless as a player would, on the progress in the data folder: from the\n"
    "splash (confirming the language on a first run) through the real scenes and the level end\n"
    "screen, the aiming bot playing each level, until the record has advanced N levels\n"
    "(default 1). A finished level takes the plain reward, or asks for the doubled one with\n"
    "--double and takes the plain one when that video does not pay; a death watches the\n"
    "continue video (default) or declines it, and restarts the level when no continue came.\n"
    "Advertisements are left to the viewer, who closes them; they are never tapped. One\n"
    "line per level: the scenes passed through, the outcome, the cash and CurrentLevel after\n"
    "it. Everything runs in game time at a fixed 1/60 s step (the splash's hold and the videos\n"
    "too), so a long campaign takes seconds. Exits 0 when the record advanced N levels.\n"
    "Use a fresh --data-dir to start as a new player.\n";

// Works on the progress in the data folder and makes no ScratchStore, unlike the other commands
// here, so where it starts depends on that folder.
class Campaign final : public Command {
  public:
    Campaign()
        : Command("campaign", "play the whole game headless: splash, levels, end screens, menu",
                  kCampaignHelp) {}

    void Define(CLI::App& cli) override {
        cli.add_option("--levels", levels_)->check(WholeNumber(1, 10000));
        cli.add_option("--continue", continue_)->check(CLI::IsMember({"watch", "decline"}));
        cli.add_flag("--double", double_);
        cli.add_option("--events", events_);
    }

    int Run() override {
        EventFile file;
        if (!events_.empty())
            if (auto opened = file.Open(events_); !opened) return Fail(opened.Error());
        CampaignOptions options;
        options.levels = levels_;
        // Define admits only "watch" and "decline", so anything but "watch" here means declining.
        options.watchContinue = continue_ == "watch";
        options.doubleReward = double_;
        options.seed = GlobalOptions().seed.value_or(options.seed);
        options.eventSink = [&](const GameEvent& e) { file.Write(e); };
        const CampaignOutcome out = RunCampaign(options);
        if (StopRequested()) return Stopped({events_});
        // Holds the level before the first one played, as the loop adds one before printing: a
        // start of 4 prints "level 5" first. It counts entries, while CurrentLevel on the same
        // line comes from the record.
        int number = out.startLevel;
        for (const CampaignLevel& level : out.levels)
            std::printf("level %d: %s  %s  cash %d  CurrentLevel %d\n", ++number,
                        level.scenes.c_str(), level.outcome.c_str(), level.cash,
                        level.currentLevel);
        // Success depends on the record having advanced, not on the outcomes printed above. The
        // levels that were played are listed before the error.
        if (!out.advanced) return Fail(out.error);
        return kOk;
    }

  private:
    // A number of levels to advance, not a level to play as with --level in the other commands.
    int levels_ = 1;
    std::string continue_ = "watch";
    bool double_ = false;
    std::string events_;
};

}  // namespace

std::unique_ptr<Command> CampaignCommand() {
    return std::make_unique<Campaign>();
}
std::unique_ptr<Command> ReplayCommand() {
    return std::make_unique<Replay>();
}
std::unique_ptr<Command> LevelsCommand() {
    return std::make_unique<Levels>();
}

}  // namespace App
