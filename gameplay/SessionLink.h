#pragma once
// How the parts of level play below the session reach it. The session (GameManager) calls down
// into the runner, its gun, the triggers, the enemies and the HUD and owns every change of state;
// they read its state and its runner here and report what happens to the calls it installs, so
// none of them includes the session. Until a session is installed in the running engine the
// state is Waiting, the runner is the first one in the scene and reports go nowhere.
#include "platform/engine/EnumNames.h"
#include "platform/engine/Math.h"

class Runner;

enum class GameState { Waiting = 0, Playing = 1, GameOver = 2, Finish = 3 };

TARNFELL_ENUM(GameState, {GameState::Waiting, "Waiting"}, {GameState::Playing, "Playing"},
              {GameState::GameOver, "GameOver"}, {GameState::Finish, "Finish"})

class SessionLink {
  public:
    // The session's side: plain functions of its single-instance holder, so they hold nothing
    // of a scene and answer for whichever session is alive.
    struct Calls {
        GameState (*state)() = nullptr;
        Runner* (*player)() = nullptr;
        void (*setPlayer)(Runner* runner) = nullptr;
        void (*playerDied)() = nullptr;
        void (*finishReached)() = nullptr;
        void (*checkpointReached)(Engine::Vector3 position) = nullptr;
    };
    static void Install(const Calls& calls);

    static GameState State();
    // The runner in play: the session's, else the first one in the scene.
    static Runner* Player();
    // A runner that starts announces itself as the one in play.
    static void SetPlayer(Runner* runner);
    static void PlayerDied();
    static void FinishReached();
    // The runner entered an action; a continue respawns at `position`.
    static void CheckpointReached(Engine::Vector3 position);

    // Bullets added to every action's allowance (GameManager::ExtraBullets); outlives the scene.
    static inline int ExtraBullets = 0;
};
