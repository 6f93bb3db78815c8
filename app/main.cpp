// tarnfell: the game and its tools in one program.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/GameTypes.h"
#include "app/Options.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Paths.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/AdBehaviour.h"

namespace App {

std::vector<std::unique_ptr<Command>> Commands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(PlayCommand());
    commands.push_back(AutoplayCommand());
    commands.push_back(ReplayCommand());
    commands.push_back(LevelsCommand());
    commands.push_back(CampaignCommand());
    commands.push_back(MonkeyCommand());
    commands.push_back(ScreenshotCommand());
    commands.push_back(PrefsCommand());
    commands.push_back(RecordCommand());
    commands.push_back(CipherCommand());
    commands.push_back(TextCommand());
    commands.push_back(AdsCommand());
    commands.push_back(StoreCommand());
    commands.push_back(AnalyticsCommand());
    return commands;
}

}  // namespace App

namespace {

// SIGTERM and SIGINT end a command between two frames rather than in one: it leaves nothing
// half-done, cleans up as on any other way out, and the process then ends by the signal, as
// whoever sent it expects. Installed before any library starts: SDL keeps a handler it finds.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
    Engine::FrameDriver::RequestStop();
}

void CatchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No restart: a command waiting for an answer on the terminal hears the stop too.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int EndedBy(int code) {
    if (stopSignal == 0) return code;
    std::fflush(nullptr);
    std::signal(stopSignal, SIG_DFL);
    std::raise(stopSignal);
    return code;
}

std::string Usage(const std::vector<std::unique_ptr<App::Command>>& commands) {
    std::string text = "Tarnfell " TARNFELL_VERSION
                       " - a runner-shooter: tap to fire as your character runs the course.\n\n"
                       "usage: tarnfell [global options] [command [arguments]]\n\n"
                       "With no command the game starts.\n\nCommands:\n";
    // The summaries stand in one column, two spaces past the longest name.
    size_t width = 0;
    for (const auto& c : commands)
        width = std::max(width, c->Name().size());
    for (const auto& c : commands) {
        std::string name = "  " + c->Name();
        name.resize(width + 4, ' ');
        text += name + c->Summary() + "\n";
    }
    text +=
        "\nGlobal options:\n"
        "  --data-dir DIR   where progress and settings are kept\n"
        "                   (default $XDG_DATA_HOME/tarnfell or ~/.local/share/tarnfell)\n"
        "  --assets DIR     the game's assets folder (default: found next to the program)\n"
        "  --seed N         seed of the game's random choices, so a run can be repeated\n"
        "  --log-file FILE  also append every log line to FILE\n"
        "  --ads MODE       how the stand-in ad services answer this run, for every unit:\n"
        "                   fill, nofill, close-early or fail-display (default: as\n"
        "                   sdk-sandbox.json in the data folder says)\n"
        "  --help           this text; `tarnfell COMMAND --help` explains a command\n"
        "  --version        the program's version\n";
    return text;
}

// The help text for `--help` wherever it stands: a command and its actions show the command's.
void UseHelpText(CLI::App& cli, std::string text) {
    cli.formatter_fn([text = std::move(text)](const CLI::App*, std::string, CLI::AppFormatMode) {
        return text;
    });
}

// The parser's message, in the program's words where it speaks of commands and actions.
std::string Explain(const CLI::App& cli, const CLI::ParseError& error) {
    auto actions = cli.get_subcommands([](const CLI::App*) { return true; });
    if (dynamic_cast<const CLI::RequiredError*>(&error) && cli.get_subcommands().empty() &&
        !actions.empty()) {
        std::string names;
        for (size_t i = 0; i < actions.size(); ++i)
            names += (i == 0                    ? ""
                      : i + 1 == actions.size() ? " or "
                                                : ", ") +
                     actions[i]->get_name();
        return "which action: " + names + "?";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && cli.get_parent() == nullptr) {
        auto extra = cli.remaining();
        if (!extra.empty() && extra.front().rfind('-', 0) != 0)
            return "unknown command '" + extra.front() + "'";
    }
    return error.what();
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    Engine::TypeRegistry::RegisterOnFirstUse(App::RegisterGameTypes);
    const auto commands = App::Commands();
    const std::string usage = Usage(commands);

    CLI::App cli("", "tarnfell");
    // Global options stand before or after the command; at most one command.
    cli.fallthrough();
    cli.require_subcommand(0, 1);
    UseHelpText(cli, usage);
    // The folders are set while parsing: the level options count the levels in these assets.
    cli.add_option_function<std::string>("--data-dir", [](const std::string& dir) {
        Engine::Paths::SetDataDir(dir);
        App::GlobalOptions().dataDir = dir;
    });
    cli.add_option_function<std::string>("--assets", Engine::Paths::SetAssets);
    std::string logFile;
    cli.add_option("--log-file", logFile);
    cli.add_option_function<std::string>(
           "--ads", [](const std::string& mode) {
               Sdk::AdBehaviour::SetRunMode(Sdk::AdBehaviour::ParseMode(mode));
           })
        ->check(CLI::IsMember({"fill", "nofill", "close-early", "fail-display"}));
    uint32_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed)
                           ->check(App::WholeNumber(0, std::numeric_limits<uint32_t>::max()));
    bool version = false;
    cli.add_flag("--version", version);
    for (const auto& command : commands) {
        CLI::App* sub = cli.add_subcommand(command->Name());
        UseHelpText(*sub, command->Help());  // before Define: its actions inherit the formatter
        // Defined when the parser reaches the command: the others' options are never built.
        sub->preparse_callback([sub, c = command.get()](size_t) { c->Define(*sub); });
    }

    App::Command* chosen = commands.front().get();  // no command: the game
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return App::kOk;
    } catch (const CLI::ParseError& e) {
        for (const auto& command : commands)
            if (cli.got_subcommand(command->Name()))
                return command->UsageError(Explain(*cli.get_subcommand(command->Name()), e));
        std::fprintf(stderr, "tarnfell: %s\n\n%s", Explain(cli, e).c_str(), usage.c_str());
        return App::kUsage;
    }
    if (version) {
        std::printf("tarnfell %s\n", TARNFELL_VERSION);
        return App::kOk;
    }
    if (!logFile.empty() && !Engine::Debug::OpenLogFile(logFile))
        return App::Fail("cannot open log file " + logFile);
    if (seedOption->count() > 0) App::GlobalOptions().seed = seed;
    for (const auto& command : commands)
        if (cli.got_subcommand(command->Name())) chosen = command.get();
    // No command given: the parser never reached the game's, so its options are made here, unset.
    if (!cli.got_subcommand(chosen->Name())) chosen->Define(*cli.get_subcommand(chosen->Name()));

    // Tools print their results on stdout; only warnings and errors go to stderr.
    if (chosen->Name() != "play") Engine::Debug::SetStderrLevel(Engine::LogType::Warning);
    // Caught here, a failure nobody expected still unwinds: scratch folders are removed and the
    // store is closed as on any other way out.
    try {
        return EndedBy(chosen->Run());
    } catch (const std::exception& e) {
        return EndedBy(App::Fail(std::string("internal error: ") + e.what()));
    }
}
