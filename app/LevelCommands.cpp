// Level tools: the aiming bot playing levels, replays of recorded taps, and level checks.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Commands.h"
#include "app/Options.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/json/JsonUtility.h"

namespace App {

namespace {

bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Writes what happened as JSON lines, stamped with frame and game time only, so that two runs
// with the same seed give the same file.
class EventFile {
  public:
    Engine::Result<void> Open(const std::string& path) {
        out_.open(path, std::ios::trunc);
        if (!out_) return Engine::Failure{"cannot write " + path};
        return {};
    }
    bool IsOpen() const { return out_.is_open(); }
    void Level(int number) {
        if (IsOpen()) out_ << Engine::JsonUtility::Dump({{"level", number}}) << '\n';
    }
    void Write(const GameEvent& e) {
        if (!IsOpen()) return;
        Engine::Json j = {{"frame", e.frame},   {"time", e.time},     {"event", ToString(e.kind)},
                          {"object", e.object}, {"detail", e.detail}, {"position", e.position}};
        out_ << Engine::JsonUtility::Dump(j) << '\n';
    }

  private:
    std::ofstream out_;
};

void PrintOutcome(int number, const RunOutcome& r) {
    const char* verdict = r.won ? "won" : r.lost ? "lost" : "unfinished";
    std::printf("level %d: %s  shots %d  kills %d  time %.2f s\n", number, verdict, r.shots,
                r.kills, r.gameTime);
}

// "--level N" or "--levels A-B" (numbered from 1); all levels when neither is given.
std::optional<std::pair<int, int>> LevelRange(const Command& self, std::vector<std::string>& args,
                                              int& exitCode) {
    bool missing = false;
    auto one = TakeOption(args, "--level", missing);
    auto range = TakeOption(args, "--levels", missing);
    const int count = LevelCount();
    exitCode = kOk;
    if (missing || (one && range)) {
        exitCode = UsageError(self, "give --level N or --levels A-B");
        return std::nullopt;
    }
    int a = 1, b = count;
    if (one && (!ParseInt(*one, a) || (b = a, false))) a = 0;
    if (range) {
        auto dash = range->find('-');
        if (dash == std::string::npos || !ParseInt(range->substr(0, dash), a) ||
            !ParseInt(range->substr(dash + 1), b))
            a = 0;
    }
    if (a < 1 || b < a || b > count) {
        exitCode = UsageError(self, "levels are numbered 1 to " + std::to_string(count));
        return std::nullopt;
    }
    return std::make_pair(a, b);
}

// Writes the touches of a run as a recording `tarnfell replay` plays back.
Engine::Result<void> WriteRecording(const std::string& path, int level, uint32_t seed,
                                    const std::vector<RecordedTap>& taps) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return Engine::Failure{"cannot write " + path};
    out << Engine::JsonUtility::Dump({{"level", level}, {"seed", seed}}) << '\n';
    for (const auto& t : taps)
        out << Engine::JsonUtility::Dump({{"frame", t.frame}, {"x", t.point.x}, {"y", t.point.y}})
            << '\n';
    return {};
}

int Autoplay(const Command& self, std::vector<std::string>& args) {
    bool missing = false;
    auto events = TakeOption(args, "--events", missing);
    auto record = TakeOption(args, "--record", missing);
    bool window = TakeFlag(args, "--window");
    int exitCode;
    auto range = LevelRange(self, args, exitCode);
    if (!range) return exitCode;
    if (missing || !args.empty()) return UsageError(self, "unknown arguments");
    if (record && range->first != range->second)
        return UsageError(self, "--record takes one level (--level N)");
    if (window) return WatchBot(range->first, range->second);
    ScratchStore store;
    if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
    EventFile file;
    if (events)
        if (auto opened = file.Open(*events); !opened) return Fail(opened.Error());
    bool allWon = true;
    for (int n = range->first; n <= range->second; ++n) {
        RunOptions options;
        options.seed = GlobalOptions().seed.value_or(options.seed);
        options.eventSink = [&](const GameEvent& e) { file.Write(e); };
        file.Level(n);
        RunOutcome r = RunLevel(n - 1, options);
        if (!r.error.empty()) return Fail("level " + std::to_string(n) + ": " + r.error);
        PrintOutcome(n, r);
        allWon = allWon && r.won;
        if (record)
            if (auto written = WriteRecording(*record, n, options.seed, r.taps); !written)
                return Fail(written.Error());
    }
    return allWon ? kOk : kFailed;
}

// A recorded run: a first line {"level": N, "seed": S}, then one {"frame": F, "x": X, "y": Y}
// per touch.
struct Recording {
    int level = 1;
    std::optional<uint32_t> seed;
    std::vector<RecordedTap> taps;
};

Engine::Result<Recording> ReadRecording(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Engine::Failure{"cannot read " + path};
    Recording rec;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto j = Engine::JsonUtility::Parse(line);
        auto bad = [&] {
            return Engine::Failure{path + ":" + std::to_string(number) + ": not a recorded touch"};
        };
        if (!j || !j.Value().is_object()) return bad();
        const Engine::Json& v = j.Value();
        try {
            if (v.contains("level")) {
                rec.level = v.at("level").get<int>();
                if (v.contains("seed")) rec.seed = v.at("seed").get<uint32_t>();
                continue;
            }
            RecordedTap t;
            t.frame = v.at("frame").get<long>();
            t.point = {v.at("x").get<float>(), v.at("y").get<float>()};
            if (t.frame < 0) return bad();
            rec.taps.push_back(t);
        } catch (const std::exception&) {
            return bad();
        }
    }
    return rec;
}

int Replay(const Command& self, std::vector<std::string>& args) {
    bool missing = false;
    auto events = TakeOption(args, "--events", missing);
    auto level = TakeOption(args, "--level", missing);
    if (missing || args.size() != 1) return UsageError(self, "give one recording file");
    auto rec = ReadRecording(args[0]);
    if (!rec) return Fail(rec.Error());
    int number = rec.Value().level;
    if (level && !ParseInt(*level, number)) return UsageError(self, "--level takes a number");
    const int levels = LevelCount();
    if (number < 1 || number > levels)
        return UsageError(self, "levels are numbered 1 to " + std::to_string(levels));
    ScratchStore store;
    if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
    EventFile file;
    if (events)
        if (auto opened = file.Open(*events); !opened) return Fail(opened.Error());
    RunOptions options;
    options.bot = false;
    options.taps = rec.Value().taps;
    options.seed = GlobalOptions().seed.value_or(rec.Value().seed.value_or(options.seed));
    options.eventSink = [&](const GameEvent& e) { file.Write(e); };
    file.Level(number);
    RunOutcome r = RunLevel(number - 1, options);
    if (!r.error.empty()) return Fail(r.error);
    PrintOutcome(number, r);
    return r.won ? kOk : kFailed;
}

int Levels(const Command& self, std::vector<std::string>& args) {
    if (args.size() != 1 || args[0] != "validate") return UsageError(self, "levels validate");
    ScratchStore store;
    if (!store.Ok()) return Fail("cannot make a scratch folder for the run");
    auto problems = ValidateLevels();
    for (const auto& p : problems)
        std::printf("%s\n", p.c_str());
    if (!problems.empty()) return kFailed;
    std::printf("%d levels: no problems\n", LevelCount());
    return kOk;
}

}  // namespace

int LevelCount() {
    Engine::Runtime rt;
    RegisterLevelTypes();
    LevelsList* list = LevelsList::Instance();
    return list ? static_cast<int>(list->LevelsPaths.size()) : 0;
}

Command AutoplayCommand() {
    Command c;
    c.name = "autoplay";
    c.summary = "the built-in aiming bot plays levels (headless, or watch it with --window)";
    c.help =
        "usage: tarnfell autoplay [--level N | --levels A-B] [--window] [--events FILE]\n"
        "                         [--record FILE]\n\n"
        "The bot taps whenever the cursor's aim is on a live enemy and no hostage is in the way.\n"
        "One line per level: won or lost, shots, kills, game time. Exits 0 only when every level\n"
        "was won. Levels are numbered from 1; all of them when none is given. --events writes\n"
        "what happened as JSON lines (frame and game time, never wall-clock time). --record\n"
        "writes the bot's touches of one level for `tarnfell replay`.\n";
    c.run = [c](std::vector<std::string>& args) { return Autoplay(c, args); };
    return c;
}

Command ReplayCommand() {
    Command c;
    c.name = "replay";
    c.summary = "play a recorded run again headless and print its outcome";
    c.help =
        "usage: tarnfell replay FILE [--level N] [--events FILE]\n\n"
        "Plays the touches recorded by `tarnfell play --record FILE` (JSON lines: a first line\n"
        "{\"level\": N, \"seed\": S}, then {\"frame\": F, \"x\": X, \"y\": Y} per touch) at a "
        "fixed\n"
        "1/60 s step. With the same seed a replay reproduces the run exactly. Exits 0 when won.\n";
    c.run = [c](std::vector<std::string>& args) { return Replay(c, args); };
    return c;
}

Command LevelsCommand() {
    Command c;
    c.name = "levels";
    c.summary = "check every level (finish, bullet allowances, spacing, reach) and play it";
    c.help =
        "usage: tarnfell levels validate\n\n"
        "Static checks of every level in Levels-List (a finish exists, every action's allowance\n"
        "fits the HUD's 20 bullets with 3 extra, actions do not overlap, every enemy is passed by\n"
        "some action's sweep of the cursor), then a bot run of each. Prints the problems and\n"
        "exits 1 when there are any.\n";
    c.run = [c](std::vector<std::string>& args) { return Levels(c, args); };
    return c;
}

}  // namespace App
