#pragma once
// What a player meets in a level, measured by running it with nobody shooting and no enemy
// allowed to fire: when each target first comes under the cursor while the gun is open, when
// each enemy would fire back (the cursor leaves it on its far side or moves onto another enemy),
// where the camera goes, and what stands behind what. The runner's path and every camera do not
// depend on the player's taps, so this is what every player sees. `levels validate` turns the
// figures into its fairness checks.
#include <string>
#include <utility>
#include <vector>

struct TargetWindow {
    std::string name;
    std::string kind;       // "enemy" or "barrel"
    std::string action;     // the action in which it first came under the cursor ("" never)
    double hittable = -1;   // real seconds into that action when a shot could first hit it
    double firesBack = -1;  // real seconds into it when it would fire back (enemies; -1 never)
    bool carriedOver = false;  // still due to fire back when its action ended
    // Real seconds a shot can be taken before it fires back (enemies), or while it can be hit
    // (barrels); -1 when it can never be hit.
    double Window() const;
};

struct ActionPace {
    std::string action;
    double firstTarget = -1;  // real seconds from the start of slow motion to the first target
                              // under the cursor (shown while the gun is open); -1 for none
};

struct LevelSurvey {
    std::vector<TargetWindow> targets;
    std::vector<ActionPace> actions;
    // Hostages within a shot's width behind an enemy under the cursor: "hostage behind enemy".
    std::vector<std::string> hostagesBehind;
    // Moments the camera was inside a solid mesh: "where: mesh".
    std::vector<std::string> cameraInside;
    bool finished = false;  // the runner reached the finish
    std::string error;      // why the level could not be surveyed
};

// Runs level `levelIndex` of "Levels-List" headless with its own runtime, as RunLevel does.
LevelSurvey SurveyLevel(int levelIndex, const std::string& assets = "");

// The shortest time every target must stay open to a shot: longer on the first level, which
// teaches the game.
double WindowFloor(int levelIndex);
// Slow motion is for shooting: the first target of an action comes under the cursor this soon.
inline constexpr double kFirstTargetWithin = 1.2;

// The fairness problems a survey shows, each line starting with `path`: a target that can never
// be hit or whose window is shorter than the floor, an enemy whose chance to fire back outlives
// its action, a hostage in the line of fire behind an enemy, an action whose first target comes
// late, a camera inside a mesh, a level the runner does not finish.
void JudgeSurvey(const std::string& path, int levelIndex, const LevelSurvey& survey,
                 std::vector<std::string>& problems);

// The shortest and the median window of a survey's targets (seconds; -1 without targets).
std::pair<double, double> WindowFigures(const LevelSurvey& survey);
