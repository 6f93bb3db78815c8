#pragma once
// The command line: global options, subcommands, and the exit codes every command keeps
// (0 done, 1 a failed check, 2 bad usage). CLI11 parses; every command declares its arguments
// with the checks below, so a number or a level reads the same way in every command.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// One subcommand. Adding a command: a subclass in a unit of its own, and one line in the list of
// Commands().
class Command {
  public:
    Command(std::string name, std::string summary, std::string help)
        : name_(std::move(name)), summary_(std::move(summary)), help_(std::move(help)) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Summary() const { return summary_; }  // one line for the overview
    const std::string& Help() const { return help_; }        // `tarnfell NAME --help`
    // The command opens the game window: without a display it cannot run.
    virtual bool NeedsDisplay() const { return false; }

    // Declares the arguments, bound to the command's own members; parsing fills and checks them.
    virtual void Define(CLI::App& cli) = 0;
    // The work, once the whole command line was read without fault.
    virtual int Run() = 0;

    // Prints "tarnfell NAME: message" and the command's usage line to stderr; answers kUsage.
    int UsageError(const std::string& message) const;

  private:
    std::string name_, summary_, help_;
};

// The subcommands, in the order the overview lists them.
std::vector<std::unique_ptr<Command>> Commands();

// Prints "tarnfell: message" to stderr; answers kFailed.
int Fail(const std::string& message);

// Whether a stop signal ended the frames (see Engine::FrameDriver::RequestStop).
bool StopRequested();
// The end of a run that a stop signal cut short: the files it was writing are removed, so that
// nothing half-done is left, and it fails (the program then ends by the signal).
int Stopped(const std::vector<std::string>& outputs = {});

// `text` as a whole number from min to max, written in decimal; none otherwise.
std::optional<int64_t> ReadWhole(const std::string& text, int64_t min, int64_t max);
// An option's check: a whole number from min to max, written in decimal.
CLI::Validator WholeNumber(int64_t min, int64_t max);
// A finite number above 0.
CLI::Validator PositiveNumber();
// The number of levels in Levels-List (0 when it is missing), counted once: the first call loads
// the list in a runtime of its own, so make it while no runtime of the caller's is running.
int LevelCount();
// "--level N": a level number, from 1 to the number of levels.
CLI::Option* AddLevelOption(CLI::App& cli, int& level);
// "--levels A-B": two level numbers, the first not after the second.
CLI::Option* AddLevelSpanOption(CLI::App& cli, std::pair<int, int>& span);

// Opens the preferences store in the data directory; prints why not and answers false.
bool OpenStore();

// A preferences store in a folder of its own for as long as it lives, so that runs of the bot
// and replays never touch the player's progress. With `fromPlayers` it starts as a copy of the
// player's store (language, progress), which stays untouched all the same.
class ScratchStore {
  public:
    explicit ScratchStore(bool fromPlayers = false);
    ~ScratchStore();
    bool Ok() const { return !dir_.empty(); }

  private:
    std::string dir_;
};

}  // namespace App
