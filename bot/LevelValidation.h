#pragma once
// The checks that every level in "Levels-List" is sound and can be won: static checks of each
// level's contents, then bot runs and the fairness survey (LevelSurvey.h).
#include <string>
#include <vector>

#include "platform/engine/FrameDriver.h"

// What validation found out about one level.
struct LevelReport {
    std::string path;
    int targets = 0;                      // enemies and barrels
    double shortestWindow = -1;           // real seconds a target stays open to a shot, at least
    double medianWindow = -1;             // and for the middle target
    std::vector<std::string> introduces;  // behaviours no earlier level has
};

struct LevelValidation {
    // Each line starts with the level's resource path; empty when all is well.
    std::vector<std::string> problems;
    std::vector<LevelReport> levels;
};

// Checks the shipped levels: a level without a finish, an allowance above the HUD's 20 even with
// `extraBullets` more, actions whose spans overlap, an enemy that no action's sweep of the cursor
// passes, more than one new behaviour in a level (crouching, prone, moving, barrels, hostages,
// jumps, slides). When `play` holds each level is also played: the bot must win it killing
// every enemy, and the survey's fairness rules must hold (see LevelSurvey.h), with windows that
// get no longer from one level to the next. `only` (from 0) checks and reports that one level,
// against the levels before it. `watcher`, when given, also watches the bot's run of each level
// reported.
LevelValidation ValidateLevels(bool play = true, int extraBullets = 3,
                               const std::string& assets = "", int only = -1,
                               Engine::TapSource* watcher = nullptr);
