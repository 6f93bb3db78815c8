#include "gameplay/GameEvents.h"

#include "platform/engine/Time.h"

std::string_view ToString(GameEvent::Kind kind) {
    switch (kind) {
        case GameEvent::Kind::State:
            return "state";
        case GameEvent::Kind::Shot:
            return "shot";
        case GameEvent::Kind::Kill:
            return "kill";
        case GameEvent::Kind::Explosion:
            return "explosion";
        case GameEvent::Kind::EnemyFire:
            return "enemy-fire";
        case GameEvent::Kind::PlayerDeath:
            return "player-death";
        case GameEvent::Kind::Finish:
            return "finish";
        case GameEvent::Kind::Checkpoint:
            return "checkpoint";
    }
    return "unknown";
}

void GameEvents::Report(GameEvent::Kind kind, std::string object, std::string detail,
                        Engine::Vector3 position) {
    if (OnEvent.Empty()) return;
    GameEvent e;
    e.kind = kind;
    e.frame = Engine::Time::frameCount();
    e.time = Engine::Time::time();
    e.object = std::move(object);
    e.detail = std::move(detail);
    e.position = position;
    OnEvent.Invoke(e);
}
