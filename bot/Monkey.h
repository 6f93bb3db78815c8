#pragma once
// The flow monkey: walks the whole game headless with random input, from the splash as a new
// player, and checks the game's own rules after every frame. Every few frames it picks one event:
// a tap on a button a touch would reach, a tap anywhere, a double tap, the back key, a long wait,
// a stretch of play by the aiming bot in a level, or a restart on the same data folder as a kill
// would leave it. Every advertisement load and show and every purchase gets a random outcome.
//
// Everything runs on the fixed step from one seed, so a seed replays its run exactly: a broken
// rule names the frame and the events that led to it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdBehaviour.h"

struct MonkeyOptions {
    long events = 20000;
    uint32_t seed = 1;
    // One answer for every ad unit; none: a random outcome for each load, show and purchase.
    std::optional<Sdk::AdsMode> ads;
    // Told every `progressEvery` events, for long walks.
    long progressEvery = 100000;
    std::function<void(long events, long frames)> progress;
};

struct MonkeyReport {
    long events = 0;
    long frames = 0;
    double gameTime = 0;  // seconds of game time over every start
    long restarts = 0;
    long checks = 0;  // invariant checks made
    std::map<std::string, long> screens;    // times each screen came up
    std::map<std::string, long> shows;      // advertisements by how they went
    std::map<std::string, long> purchases;  // by product and outcome
    long levelsPlayed = 0, levelsWon = 0, levelsLost = 0;

    // A stop signal ended the walk early (see Engine::FrameDriver::RequestStop).
    bool stopped = false;
    // Empty while every rule held; else the rule that broke, in the frame `failedFrame`.
    std::string failure;
    long failedFrame = -1;
    std::vector<std::string> lastEvents;  // the last 50 events, oldest first
};

// The screens the game has, by the names the report gives them.
const std::vector<std::string>& MonkeyScreens();

// Plays on the preferences store that is open (the data folder's), restarting on it; the
// game's types must be registered. A stop signal ends it between two frames.
MonkeyReport RunMonkey(const MonkeyOptions& options);
