#pragma once
#include "app/Cli.h"

namespace App {

Command PlayCommand();
Command ScreenshotCommand();
Command PrefsCommand();
Command RecordCommand();
Command CipherCommand();
Command TextCommand();

Command AutoplayCommand();
Command ReplayCommand();
Command LevelsCommand();

// Starts the game (the run with no command).
int RunGame(std::vector<std::string>& args);
// The bot plays levels first..last (numbered from 1) in the window.
int WatchBot(int first, int last);
// The number of levels in Levels-List (0 when it is missing). Call it while no runtime of the
// caller's is running: it loads the list in a runtime of its own.
int LevelCount();

}  // namespace App
