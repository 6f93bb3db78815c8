#include "app/Cli.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Paths.h"
#include "platform/prefs/PlayerPrefs.h"

namespace App {

std::string Usage() {
    std::string text = "Tarnfell " TARNFELL_VERSION
                       " - a runner-shooter: tap to fire as your character runs the course.\n\n"
                       "usage: tarnfell [global options] [command [arguments]]\n\n"
                       "With no command the game starts.\n\nCommands:\n";
    for (const auto& c : Commands()) {
        std::string name = "  " + c.name;
        name.resize(std::max<size_t>(name.size() + 2, 12), ' ');
        text += name + c.summary + "\n";
    }
    text +=
        "\nGlobal options:\n"
        "  --data-dir DIR   where progress and settings are kept\n"
        "                   (default $XDG_DATA_HOME/tarnfell or ~/.local/share/tarnfell)\n"
        "  --assets DIR     the game's assets folder (default: found next to the program)\n"
        "  --seed N         seed of the game's random choices, so a run can be repeated\n"
        "  --log-file FILE  also append every log line to FILE\n"
        "  --help           this text; `tarnfell COMMAND --help` explains a command\n"
        "  --version        the program's version\n";
    return text;
}

int UsageError(const Command& command, const std::string& message) {
    std::fprintf(stderr, "tarnfell %s: %s\n", command.name.c_str(), message.c_str());
    std::string firstLine = command.help.substr(0, command.help.find('\n'));
    std::fprintf(stderr, "%s\n(see `tarnfell %s --help`)\n", firstLine.c_str(),
                 command.name.c_str());
    return kUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarnfell: %s\n", message.c_str());
    return kFailed;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      bool& missingValue) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return std::nullopt;
    if (it + 1 == args.end()) {
        missingValue = true;
        args.erase(it);
        return std::nullopt;
    }
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

bool WantsHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end() ||
           std::find(args.begin(), args.end(), "-h") != args.end();
}

bool OpenStore() {
    auto path = Engine::Paths::DataDir() / "prefs.sqlite";
    auto opened = Engine::PlayerPrefs::Open(path);
    if (opened) return true;
    Fail("cannot use the preferences store: " + opened.Error());
    return false;
}

ScratchStore::ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfell-run-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) dir_ = made;
    if (!dir_.empty())
        (void)Engine::PlayerPrefs::Open(std::filesystem::path(dir_) / "prefs.sqlite");
}

ScratchStore::~ScratchStore() {
    Engine::PlayerPrefs::Close();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace App
