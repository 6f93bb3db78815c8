#pragma once
// The whole game played headless, as a player would: from the splash (confirming the language
// on a first run) through the real scenes and the real level end screen, the aiming bot playing
// each level. On a finish it takes the plain reward, or asks for the doubled one and takes the
// plain one when that video does not pay; on a death it watches or declines the continue, and
// restarts the level when no continue came. It never touches an advertisement on show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameEvents.h"

struct CampaignOptions {
    int levels = 1;             // levels the record must advance
    bool watchContinue = true;  // on a death: watch the continue video, or decline it
    bool doubleReward = false;  // on a finish: the doubled reward instead of no-thanks
    uint32_t seed = 1;
    long frameLimit = 60L * 60 * 30;  // half an hour of game time at most
    std::function<void(const GameEvent&)> eventSink;
};

// One level as it ended on the end screen (or an unfinished run at the frame limit).
struct CampaignLevel {
    std::string scenes;   // the scenes passed through to reach it, e.g. "Splash > GameScene"
    // "won", "won, doubled" or "won, not doubled", then ", N continued" and ", N restarted"
    std::string outcome;
    int cash = 0;         // the record's cash once the end screen moved on
    int currentLevel = 0;
};

struct CampaignOutcome {
    std::vector<CampaignLevel> levels;
    int startLevel = 0, endLevel = 0;  // the record's CurrentLevel before and after
    long frames = 0;
    double gameTime = 0;
    bool advanced = false;  // the record advanced `levels` levels
    std::string error;      // why the run stopped short, if it did
};

// Plays on the preferences store that is open (the caller's data folder), in a runtime of its
// own, with the scenes and assets as they are; the game's types must be registered.
CampaignOutcome RunCampaign(const CampaignOptions& options);
