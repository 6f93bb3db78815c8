/*
 * Forwards each query or report to a function pointer held by the current engine runtime, testing
 * it first so that any entry may be left null.
 */
#include "gameplay/SessionLink.h"

#include "gameplay/Runner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace {

SessionLink::Calls& Installed() {
    return Engine::Runtime::Current().Facility<SessionLink::Calls>();
}

}  // namespace

// Replaces the whole set: an entry left null here also drops the one installed before.
void SessionLink::Install(const Calls& calls) {
    Installed() = calls;
}

GameState SessionLink::State() {
    auto* state = Installed().state;
    return state ? state() : GameState::Waiting;
}

// An installed function's answer is final, even when null; the scene is searched only without one.
Runner* SessionLink::Player() {
    if (auto* player = Installed().player) return player();
    return Engine::FindObjectOfType<Runner>();
}

void SessionLink::SetPlayer(Runner* runner) {
    if (auto* set = Installed().setPlayer) set(runner);
}

void SessionLink::PlayerDied() {
    if (auto* died = Installed().playerDied) died();
}

void SessionLink::FinishReached() {
    if (auto* finish = Installed().finishReached) finish();
}

void SessionLink::CheckpointReached(Engine::Vector3 position) {
    if (auto* reached = Installed().checkpointReached) reached(position);
}
