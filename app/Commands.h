#pragma once
#include <memory>

#include "app/Cli.h"

namespace App {

std::unique_ptr<Command> PlayCommand();
std::unique_ptr<Command> ScreenshotCommand();
std::unique_ptr<Command> PrefsCommand();
std::unique_ptr<Command> RecordCommand();
std::unique_ptr<Command> CipherCommand();
std::unique_ptr<Command> TextCommand();
std::unique_ptr<Command> AnalyticsCommand();
std::unique_ptr<Command> StoreCommand();

std::unique_ptr<Command> AutoplayCommand();
std::unique_ptr<Command> ReplayCommand();
std::unique_ptr<Command> LevelsCommand();
std::unique_ptr<Command> CampaignCommand();
std::unique_ptr<Command> AdsCommand();
std::unique_ptr<Command> MonkeyCommand();

// The bot plays levels first..last (numbered from 1) in the window.
int WatchBot(int first, int last);
// The number of levels in Levels-List (0 when it is missing), counted once: the first call loads
// the list in a runtime of its own, so make it while no runtime of the caller's is running.
int LevelCount();

}  // namespace App
