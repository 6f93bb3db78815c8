/*
 * Packs a gameplay moment into one event for the handlers; with none subscribed, the moment is
 * dropped, not queued for later.
 */
#include "gameplay/GameEvents.h"

#include "platform/engine/Time.h"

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
