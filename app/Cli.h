#pragma once
// The command line: global options, subcommands, and the exit codes every command keeps
// (0 done, 1 a failed check, 2 bad usage).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace App {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

struct Command {
    std::string name;
    std::string summary;  // one line for the overview
    std::string help;     // full text for `tarnfell NAME --help`
    std::function<int(std::vector<std::string>& args)> run;
};

// The subcommands, in the order the overview lists them.
const std::vector<Command>& Commands();
std::string Usage();

// Prints "tarnfell NAME: message" and the command's usage line to stderr; answers kUsage.
int UsageError(const Command& command, const std::string& message);
// Prints "tarnfell: message" to stderr; answers kFailed.
int Fail(const std::string& message);

// Takes "--name VALUE" out of args; nullopt when absent. A missing value is reported.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      bool& missingValue);
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
bool WantsHelp(const std::vector<std::string>& args);

// Opens the preferences store in the data directory; prints why not and answers false.
bool OpenStore();

// A preferences store in a folder of its own for as long as it lives, so that runs of the bot
// and replays never touch the player's progress.
class ScratchStore {
  public:
    ScratchStore();
    ~ScratchStore();
    bool Ok() const { return !dir_.empty(); }

  private:
    std::string dir_;
};

}  // namespace App
