#pragma once
// Headless runs of the shipped levels, for the command line, the tests and the benchmarks: one
// level played by the aiming bot or by recorded taps at a fixed 1/60 s step (the checks of every
// level are in LevelValidation.h). The program registers the game's types (every room's
// components) before it asks for a run; the bot knows only the rooms it plays.
#include <cstdint>
#include <filesystem>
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

// Puts the asset folder, the extra bullets and the record back as they were when a run ends.
class RunScope {
  public:
    RunScope(const std::string& assets, int extraBullets);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    std::filesystem::path assets_;
    int extra_;
};

// Plays level `levelIndex` of "Levels-List" in the game scene: the record's CurrentLevel is set
// in memory only (the record is dropped from memory afterwards, nothing is saved). Needs no
// runtime of the caller's: it makes its own. Uses the preferences store that is open; tools
// that must not touch the player's open a throw-away one first (PlayerPrefs::Open).
RunOutcome RunLevel(int levelIndex, const RunOptions& options = {});

// Opens the game scene on level `index` (from 0) in the current runtime, setting the record's
// CurrentLevel in memory; the reason when it cannot.
std::optional<std::string> OpenLevel(int index);

// Opens the game scene on the level the player's record leads to, leaving the record as it is:
// the session chooses it as it always does (past the end of the list a drawn level, for a
// negative level the first one). The index of the level made, or why there is none.
Engine::Result<int> OpenRecordLevel();
