#pragma once
// Headless runs of the shipped levels, for the command line, the tests and the benchmarks: one
// level played by the aiming bot or by recorded taps at a fixed 1/60 s step, and the checks that
// every level in "Levels-List" can be won. The program registers the game's types (every room's
// components) before it asks for a run; the bot knows only the rooms it plays.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/AimBot.h"
#include "gameplay/GameEvents.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

using RecordedTap = Engine::RecordedTap;

// The aiming bot as a tap source: after each frame it decides, and taps before the next one.
class BotTaps final : public Engine::TapSource {
  public:
    bool BeforeFrame(Engine::FrameDriver& driver) override;
    void AfterFrame(Engine::FrameDriver& driver) override;

  private:
    AimBot bot_;
    std::optional<Engine::Vector2> next_;
};

// Whether the level being played is won or lost.
bool LevelEnded();

struct RunOptions {
    bool bot = true;                // the aiming bot taps; otherwise only `taps` are delivered
    std::vector<RecordedTap> taps;  // delivered as well as the bot's
    uint32_t seed = 1;              // the engine's random source
    long frameLimit = 60 * 300;     // the run stops (neither won nor lost) after this many
    int extraBullets = 0;           // GameManager::ExtraBullets during the run
    std::string assets;             // asset folder; empty keeps the current one
    std::function<void(const GameEvent&)> eventSink;  // hears every event as it happens
    Engine::TapSource* watcher = nullptr;  // hears every frame as well (tools that watch a run)
    long framesAfterEnd = 0;               // frames still stepped once the level is won or lost
    // Level 1's lesson during the run: taken as learnt (true), as never seen (false), or as the
    // preferences say (unset); the stored answer is put back afterwards.
    std::optional<bool> lessonLearnt;
};

struct RunOutcome {
    bool won = false;
    bool lost = false;  // neither: the frame limit ended the run (or it could not start)
    int shots = 0;
    int kills = 0;  // enemies killed
    double gameTime = 0;
    long frames = 0;
    std::vector<RecordedTap> taps;  // every tap delivered, by frame (replays the run)
    std::string error;              // why the run could not start
};

// Plays level `levelIndex` of "Levels-List" in the game scene: the record's CurrentLevel is set
// in memory only (the record is dropped from memory afterwards, nothing is saved). Needs no
// runtime of the caller's: it makes its own. Uses the preferences store that is open; tools
// that must not touch the player's open a throw-away one first (PlayerPrefs::Open).
RunOutcome RunLevel(int levelIndex, const RunOptions& options = {});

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

// Opens the game scene on level `index` (from 0) in the current runtime, setting the record's
// CurrentLevel in memory; the reason when it cannot.
std::optional<std::string> OpenLevel(int index);

// Opens the game scene on the level the player's record leads to, leaving the record as it is:
// the session chooses it as it always does (past the end of the list a drawn level, for a
// negative level the first one). The index of the level made, or why there is none.
Engine::Result<int> OpenRecordLevel();
