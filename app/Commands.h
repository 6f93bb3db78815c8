/*
 * Declares the functions that make the subcommands, so that a list of commands can be built
 * without seeing their classes. The caller owns the returned object and uses it through Command:
 * Define before parsing, Run after it.
 */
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

}  // namespace App
