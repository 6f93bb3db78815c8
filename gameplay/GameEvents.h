#pragma once
// What happened during play, for tools that watch a run (the command line writes these as JSON
// lines). Every gameplay moment worth replaying is reported here with its frame and game time.
#include <string>
#include <string_view>

#include "platform/engine/Callbacks.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/Math.h"

struct GameEvent {
    enum class Kind {
        State,        // the session state changed; `detail` is the new state's name
        Shot,         // a bullet left the gun; `object` is what it hit ("" when nothing)
        Kill,         // something died from damage; `object` is its name, `detail` its kind
        Explosion,    // a barrel exploded; `object` is the barrel
        EnemyFire,    // an enemy's fatal shot left its gun; `object` is the enemy
        PlayerDeath,  // the player character died
        Finish,       // the player reached the finish
        Checkpoint,   // a checkpoint was set; `position` is where a continue respawns
    };
    Kind kind = Kind::State;
    long frame = 0;
    double time = 0;  // game time
    std::string object;
    std::string detail;
    Engine::Vector3 position{0, 0, 0};
};

TARNFELL_ENUM(GameEvent::Kind, {GameEvent::Kind::State, "state"}, {GameEvent::Kind::Shot, "shot"},
              {GameEvent::Kind::Kill, "kill"}, {GameEvent::Kind::Explosion, "explosion"},
              {GameEvent::Kind::EnemyFire, "enemy-fire"},
              {GameEvent::Kind::PlayerDeath, "player-death"}, {GameEvent::Kind::Finish, "finish"},
              {GameEvent::Kind::Checkpoint, "checkpoint"})

class GameEvents {
  public:
    // Handlers hear every event as it happens, in the order they were added.
    static inline Engine::Event<const GameEvent&> OnEvent;

    // Stamps the event with the current frame and game time and reports it.
    static void Report(GameEvent::Kind kind, std::string object = {}, std::string detail = {},
                       Engine::Vector3 position = {0, 0, 0});
};
