// tarnfell record: the player's progress record.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Commands.h"
#include "core/Encryption.h"
#include "platform/engine/Paths.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"

namespace App {

namespace {

bool Confirm(const std::string& question) {
    std::fprintf(stderr, "%s [y/N] ", question.c_str());
    std::string answer;
    if (!std::getline(std::cin, answer)) answer.clear();
    return answer == "y" || answer == "Y" || answer == "yes";
}

constexpr const char* kRecordHelp =
    "usage: tarnfell record show | reset [--yes]\n\n"
    "  show    prints the deciphered player record as JSON; on a fresh data directory it\n"
    "          creates the first-run record exactly as the game would\n"
    "  reset   starts a new record (asks first unless --yes) and prints it\n";

class Record final : public Command {
  public:
    Record() : Command("record", "show or reset the player's progress record", kRecordHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        cli.add_subcommand("show");
        reset_ = cli.add_subcommand("reset");
        cli.add_flag("--yes", yes_);
    }

    int Run() override {
        // Without a usable cipher the record can be neither read nor written: touch nothing.
        if (auto cipher = Kelvo::Encryption::Status(); !cipher)
            return Fail("the player record cannot be read or saved: " + cipher.Error());
        if (reset_->parsed() && !yes_ &&
            !Confirm("Reset the player record in " + Engine::Paths::DataDir().string() +
                     "? All progress and cash will be lost."))
            return Fail("not reset");
        if (!OpenStore()) return kFailed;
        if (reset_->parsed()) {
            auto deleted = Engine::PlayerPrefs::TryDeleteKey(PlayerDataManager::StorageKey);
            if (!deleted) return Fail(deleted.Error());
        }
        // The first access creates and saves a new record exactly as the game's first run does.
        const auto& record = PlayerDataManager::Data();
        // The load has said why the record it made is not saved.
        if (!PlayerDataManager::SaveProblem().empty()) return kFailed;
        if (!Engine::PlayerPrefs::HasKey(PlayerDataManager::StorageKey))
            return Fail("the player record could not be stored");
        std::printf("%s\n", Engine::JsonUtility::ToJson(record).c_str());
        return kOk;
    }

  private:
    CLI::App* reset_ = nullptr;
    bool yes_ = false;
};

}  // namespace

std::unique_ptr<Command> RecordCommand() {
    return std::make_unique<Record>();
}

}  // namespace App
