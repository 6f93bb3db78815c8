// tarnfell analytics: the analytics events recorded on this machine.
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "platform/sdk/EventLog.h"

namespace App {

namespace {

constexpr const char* kAnalyticsHelp =
    "usage: tarnfell analytics tail [-n N]\n\n"
    "  tail     the last N events (default 10), oldest first, one JSON object a line:\n"
    "           time (UTC), service, name, parameters (null when the event had none)\n\n"
    "The events are kept in analytics.jsonl in the data directory (see --data-dir).\n";

class Analytics final : public Command {
  public:
    Analytics() : Command("analytics", "the analytics events recorded so far", kAnalyticsHelp) {}

    void Define(CLI::App& cli) override {
        // Parsing fails unless a subcommand is given, so Run can take it that tail was asked for
        // and never checks.
        cli.require_subcommand(1);
        auto* tail = cli.add_subcommand("tail");
        tail->add_option("-n", count_, "how many events (default 10)")
            ->check(WholeNumber(1, 1000000));
    }

    int Run() override {
        const auto path = Sdk::EventLog::Path();
        std::ifstream in(path, std::ios::binary);
        // A file that does not open counts as no events: the note goes to stderr, stdout stays
        // empty and the exit code is still 0.
        if (!in) {
            std::fprintf(stderr, "tarnfell: no events recorded yet (%s)\n", path.c_str());
            return kOk;
        }
        std::deque<std::string> last;
        for (std::string line; std::getline(in, line);) {
            last.push_back(std::move(line));
            // Drops the oldest line once there is one too many, so memory holds N lines, not the
            // whole file. With -n 3 and lines a to e, d pushes out a and e pushes out b, which
            // leaves c, d, e.
            if (last.size() > size_t(count_)) last.pop_front();
        }
        // getline ends the loop at the end of the file and on a read error alike; bad() tells them
        // apart, before anything is printed.
        if (in.bad()) return Fail("cannot read " + path.string());
        for (const auto& line : last)
            std::printf("%s\n", line.c_str());
        return kOk;
    }

  private:
    int count_ = 10;
};

}  // namespace

std::unique_ptr<Command> AnalyticsCommand() {
    return std::make_unique<Analytics>();
}

}  // namespace App
