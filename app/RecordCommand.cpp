// tarnfell record: the player's progress record.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Commands.h"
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

int Run(const Command& self, std::vector<std::string>& args) {
    bool yes = TakeFlag(args, "--yes");
    if (args.size() != 1 || (args[0] != "show" && args[0] != "reset"))
        return UsageError(self, args.empty() ? "show or reset?" : "unknown arguments");
    if (args[0] == "reset" && !yes &&
        !Confirm("Reset the player record in " + Engine::Paths::DataDir().string() +
                 "? All progress and cash will be lost."))
        return Fail("not reset");
    if (!OpenStore()) return kFailed;
    if (args[0] == "reset") {
        auto deleted = Engine::PlayerPrefs::TryDeleteKey(PlayerDataManager::StorageKey);
        if (!deleted) return Fail(deleted.Error());
    }
    // The first access creates and saves a new record exactly as the game's first run does.
    const auto& record = PlayerDataManager::Data();
    if (!Engine::PlayerPrefs::HasKey(PlayerDataManager::StorageKey))
        return Fail("the player record could not be stored");
    std::printf("%s\n", Engine::JsonUtility::ToJson(record).c_str());
    return kOk;
}

}  // namespace

Command RecordCommand() {
    Command c;
    c.name = "record";
    c.summary = "show or reset the player's progress record";
    c.help =
        "usage: tarnfell record show | reset [--yes]\n\n"
        "  show    prints the deciphered player record as JSON; on a fresh data directory it\n"
        "          creates the first-run record exactly as the game would\n"
        "  reset   starts a new record (asks first unless --yes) and prints it\n";
    c.run = [c](std::vector<std::string>& args) { return Run(c, args); };
    return c;
}

}  // namespace App
