/*
 * Holds what the subcommands share: error messages with their exit codes, checks that turn
 * argument text into values, and the opening of the preferences store. Whole numbers go through
 * ReadWhole, with LevelCount as the upper limit for the level options. Those options only register
 * callbacks here, so their values are checked and stored when CLI11 parses the line. OpenStore
 * opens the store in the data directory, while ScratchStore opens one in a temporary folder and
 * deletes it when it ends.
 */
#include "app/Cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "gameplay/GameManager.h"
#include "platform/engine/CharConv.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PlayerPrefs.h"

namespace App {

Options& GlobalOptions() {
    static Options options;
    return options;
}

int Command::UsageError(const std::string& message) const {
    std::fprintf(stderr, "tarnfell %s: %s\n", name_.c_str(), message.c_str());
    // Without a line break find gives npos, and substr then takes the whole help text.
    std::string firstLine = help_.substr(0, help_.find('\n'));
    std::fprintf(stderr, "%s\n(see `tarnfell %s --help`)\n", firstLine.c_str(), name_.c_str());
    return kUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarnfell: %s\n", message.c_str());
    return kFailed;
}

bool StopRequested() {
    return Engine::FrameDriver::StopRequested();
}

int Stopped(const std::vector<std::string>& outputs) {
    std::error_code ec;
    for (const std::string& path : outputs)
        if (!path.empty()) std::filesystem::remove(path, ec);
    return Fail("stopped");
}

std::optional<int64_t> ReadWhole(const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end must be reached too:
    // "12x" stops at x and is refused. A number too large for int64_t sets ec.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

CLI::Validator WholeNumber(int64_t min, int64_t max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    // Captures by value, since the validator is used after this call has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            auto value = ReadWhole(text, min, max);
            if (!value) return "'" + text + "' is not a whole number from " + range;
            text = std::to_string(*value);  // the parser reads 010 as octal: hand it plain decimal
            return {};
        },
        "N");
}

CLI::Validator PositiveNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            float value = 0;
            auto [p, ec] = Engine::FromChars(text.data(), text.data() + text.size(), value);
            // NaN is not <= 0 either, so it is isfinite that turns it away.
            if (text.empty() || ec != std::errc() || p != text.data() + text.size() ||
                !std::isfinite(value) || value <= 0)
                return "'" + text + "' is not a number above 0";
            return {};
        },
        "X");
}

int LevelCount() {
    // The lambda runs on the first call only, and a count of 0 is kept as well. The number is
    // taken out before the runtime, local to the lambda, is destroyed.
    static const int count = [] {
        Engine::Runtime rt;
        LevelsList* list = LevelsList::Instance();
        return list ? static_cast<int>(list->LevelsPaths.size()) : 0;
    }();
    return count;
}

namespace {

std::string LevelsAre() {
    if (LevelCount() == 0)
        return "no levels: Levels-List is missing or empty in " + Engine::Paths::Assets().string();
    return "levels are numbered 1 to " + std::to_string(LevelCount());
}

}  // namespace

// The level count is read when the option is, after the global --assets has been applied.
CLI::Option* AddLevelOption(CLI::App& cli, int& level) {
    // Holds a reference to the caller's int, which must still exist when the line is parsed. With
    // no levels the range is 1 to 0, so every number is refused.
    auto read = [&level](const std::string& text) {
        auto n = ReadWhole(text, 1, LevelCount());
        if (!n) throw CLI::ValidationError("--level", "'" + text + "': " + LevelsAre());
        level = static_cast<int>(*n);
    };
    return cli.add_option_function<std::string>("--level", read);
}

CLI::Option* AddLevelSpanOption(CLI::App& cli, std::pair<int, int>& span) {
    auto read = [&span](const std::string& text) {
        const int count = LevelCount();
        // The search starts at 1 so that a leading minus is not taken for the separator. "3-7"
        // splits into 3 and 7; "-3-5" gives -3, which is below 1; "5" has no dash, so b stays
        // empty and it is refused.
        auto dash = text.find('-', 1);
        auto a = ReadWhole(text.substr(0, dash), 1, count);
        auto b =
            dash == std::string::npos ? std::nullopt : ReadWhole(text.substr(dash + 1), 1, count);
        if (!a || !b || *b < *a)
            throw CLI::ValidationError("--levels", "'" + text + "': " + LevelsAre());
        span = {static_cast<int>(*a), static_cast<int>(*b)};
    };
    return cli.add_option_function<std::string>("--levels", read);
}

bool OpenStore() {
    auto path = Engine::Paths::DataDir() / "prefs.sqlite";
    auto opened = Engine::PlayerPrefs::Open(path);
    if (opened) return true;
    Fail("cannot use the preferences store: " + opened.Error());
    return false;
}

ScratchStore::ScratchStore(bool fromPlayers) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfell-run-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern and returns null on failure; dir_ then
    // stays empty, Ok() answers false and no store is opened here.
    if (char* made = mkdtemp(pattern.data())) dir_ = made;
    if (dir_.empty()) return;
    const std::filesystem::path scratch = std::filesystem::path(dir_) / "prefs.sqlite";
    const std::filesystem::path players = Engine::Paths::DataDir() / "prefs.sqlite";
    std::error_code ec;
    // The copy must come before Open, which works on the scratch file. With ec a failed copy does
    // not throw.
    if (fromPlayers && std::filesystem::is_regular_file(players, ec))
        std::filesystem::copy_file(players, scratch, ec);
    (void)Engine::PlayerPrefs::Open(scratch);
}

ScratchStore::~ScratchStore() {
    // The store is closed before the folder that holds its file is removed.
    Engine::PlayerPrefs::Close();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace App
