#pragma once
#include "app/Cli.h"

namespace App {

Command PlayCommand();
Command ScreenshotCommand();
Command PrefsCommand();
Command RecordCommand();
Command CipherCommand();
Command TextCommand();

// Starts the game (the run with no command).
int RunGame(std::vector<std::string>& args);

}  // namespace App
