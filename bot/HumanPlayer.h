#pragma once
// Simulated players for measuring how hard a level is: each is drawn from a model of a human
// thumb on a phone and plays the real level through the frame driver, as the bot does, but taps
// late, sometimes twice and sometimes at nothing. Many of them give a level's win rate.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/FrameDriver.h"
#include "platform/engine/Math.h"

// Every number of the model, in real seconds (slow motion does not slow a thumb).
struct HumanModel {
    // From the moment a target is first under the sight to the tap: each player has a usual
    // reaction, drawn around the median, and each shot varies it a little.
    double reactionMedian = 0.45;
    double reactionSpread = 0.25;  // log-normal sigma of a player's usual reaction
    double reactionLow = 0.30;     // players are drawn inside this span
    double reactionHigh = 0.80;
    double aimNoise = 0.04;  // standard deviation of one shot's timing around the player's usual
    // About one shot in ten is followed by a second tap, this long after it.
    double doubleTapChance = 0.10;
    double doubleTapGap = 0.12;
    // While the sight shows and is on nothing, now and then a tap: this many a second on average.
    double strayTapRate = 0.08;
    // The first touch that starts the level comes this long after it waits for one.
    double startDelay = 0.8;
};

// Why a simulated player lost.
enum class LossCause { None, ShotByEnemy, OutOfBullets, HostageHit, Barrel };  // None: unfinished
const char* LossCauseName(LossCause cause);

// One simulated player as a tap source; the same seed gives the same player and the same taps.
class HumanTaps final : public Engine::TapSource {
  public:
    HumanTaps(const HumanModel& model, uint32_t seed);
    bool BeforeFrame(Engine::FrameDriver& driver) override;
    void AfterFrame(Engine::FrameDriver& driver) override;
    // This player's usual reaction, in seconds.
    double Reaction() const { return reaction_; }

  private:
    long FramesAfter(double seconds) const;
    void Plan(long frame);

    HumanModel model_;
    std::mt19937 random_;
    double reaction_;
    std::vector<long> planned_;  // frames to tap in, in order
    long aimedTap_ = -1;         // frame of the tap planned for the target last seen
    long frame_ = 0;
};

struct HumanResult {
    bool won = false;
    LossCause cause = LossCause::None;
    double seconds = 0;  // real time from the level's start to its end
};

// Plays level `levelIndex` (from 0) as player `player` of a population drawn with `seed`.
HumanResult PlayAsHuman(int levelIndex, uint32_t seed, int player, const HumanModel& model = {},
                        const std::string& assets = "");

// Plays `players` players on one level, in up to `workers` processes of their own at once (the
// engine runs one game per process); the results in player order, or none when a worker failed
// or a stop signal came (the workers are stopped and waited for first).
std::optional<std::vector<HumanResult>> PlayPopulation(int levelIndex, uint32_t seed, int players,
                                                       int workers, const HumanModel& model = {},
                                                       const std::string& assets = "");

struct DifficultyFigures {
    int players = 0;
    int wins = 0;
    LossCause commonestLoss = LossCause::None;
    double medianSeconds = 0;  // of the won runs (0 when none was won)
    double WinRate() const { return players > 0 ? 100.0 * wins / players : 0; }
};
DifficultyFigures SummariseDifficulty(const std::vector<HumanResult>& results);
