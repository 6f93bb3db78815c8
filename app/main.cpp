// tarnfell: the game and its tools in one program.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Options.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"

namespace App {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        PlayCommand(),  AutoplayCommand(), ReplayCommand(), LevelsCommand(), ScreenshotCommand(),
        PrefsCommand(), RecordCommand(),   CipherCommand(), TextCommand()};
    return commands;
}

}  // namespace App

namespace {

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "tarnfell: %s\n\n%s", message.c_str(), App::Usage().c_str());
    return App::kUsage;
}

// Takes the global options out of args (wherever they stand); answers an exit code on error.
std::optional<int> ApplyGlobalOptions(std::vector<std::string>& args) {
    bool missing = false;
    if (auto dir = App::TakeOption(args, "--data-dir", missing)) Engine::Paths::SetDataDir(*dir);
    if (auto dir = App::TakeOption(args, "--assets", missing)) Engine::Paths::SetAssets(*dir);
    if (auto file = App::TakeOption(args, "--log-file", missing))
        if (!Engine::Debug::OpenLogFile(*file)) return App::Fail("cannot open log file " + *file);
    if (auto seed = App::TakeOption(args, "--seed", missing)) {
        uint32_t value = 0;
        auto [p, ec] = std::from_chars(seed->data(), seed->data() + seed->size(), value);
        if (ec != std::errc() || p != seed->data() + seed->size())
            return BadUsage("--seed takes a whole number from 0 to 4294967295");
        App::GlobalOptions().seed = value;
    }
    if (missing) return BadUsage("an option lacks its value");
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto exit = ApplyGlobalOptions(args)) return *exit;

    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s", App::Usage().c_str());
        return App::kOk;
    }
    if (!args.empty() && args[0] == "--version") {
        std::printf("tarnfell %s\n", TARNFELL_VERSION);
        return App::kOk;
    }
    if (args.empty()) return App::RunGame(args);
    if (args[0].rfind("-", 0) == 0) return BadUsage("unknown option '" + args[0] + "'");

    for (const auto& command : App::Commands()) {
        if (command.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (App::WantsHelp(rest)) {
            std::printf("%s", command.help.c_str());
            return App::kOk;
        }
        // Tools print their results on stdout; only warnings and errors go to stderr.
        if (command.name != "play") Engine::Debug::SetStderrLevel(Engine::LogType::Warning);
        return command.run(rest);
    }
    return BadUsage("unknown command '" + args[0] + "'");
}
