/*
 * Applies the level's pace once per runner object, remembering the last one so a respawned runner
 * is paced again and later speed changes stand.
 */
#include "gameplay/LevelPace.h"

#include "gameplay/PlayerController.h"
#include "gameplay/SessionLink.h"

using namespace Engine;

void LevelPace::Reflect(TypeBuilder& t) {
    t.Field("slowMotion", &LevelPace::slowMotion);
    t.Field("moveSpeed", &LevelPace::moveSpeed);
}

void LevelPace::Update() {
    auto* p = dynamic_cast<PlayerController*>(SessionLink::Player());
    if (!p || p == paced_.Get()) return;
    p->slowMotion = slowMotion;
    if (moveSpeed > 0) p->moveSpeed = moveSpeed;
    paced_ = p;
}
