/*
 * Makes a hostage stand up once the player is near, and turns the first hit on it into a lost
 * level. Start launches the waiting routine, TakeDamage cancels it, and isDead lets only one hit
 * count.
 */
#include "gameplay/Hostage.h"

#include <cmath>

#include "gameplay/BodyHitBox.h"
#include "gameplay/GameEvents.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

using namespace Engine;

void Hostage::Reflect(TypeBuilder& t) {
    t.Field("startState", &Hostage::startState);
    t.Field("activeWhenPlayerNear", &Hostage::activeWhenPlayerNear);
    t.Field("anim", &Hostage::anim);
    t.Field("soundDie", &Hostage::soundDie);
    t.Field("soundDieVolume", &Hostage::soundDieVolume);
    t.Field("bloodFX", &Hostage::bloodFX);
    t.Field("isDead", &Hostage::isDead);
    t.Field("vcamFront", &Hostage::vcamFront);
}

void Hostage::Start() {
    if (!anim) anim = GetComponent<Animator>();
    if (startState == START_STATE::Stand && anim) anim->SetBool("stand", true);
    StartCoroutine(WaitForPlayerCo(), "WaitForPlayerCo");
}

Routine Hostage::WaitForPlayerCo() {
    // Only the distance along x counts. With a limit of 2, a hostage at 10 reacts to a player at
    // 8.5 but not at 7. While there is no player the wait simply goes on.
    auto near = [this] {
        PlayerController* p = GameManager::Player();
        return p && std::fabs(transform()->position().x - p->transform()->position().x) <=
                        activeWhenPlayerNear;
    };
    while (!near())
        co_await NextFrame{};
    if (anim) anim->SetBool("stand", true);
}

void Hostage::TakeDamage(int, Vector2, GameObject*, Vector3 hitPoint) {
    if (isDead) return;
    // A wait left running could still set "stand" on the dead hostage when the player comes near.
    StopAllCoroutines();
    SoundManager::PlaySfx(soundDie, soundDieVolume);
    isDead = true;
    if (anim) anim->SetTrigger("die");
    if (bloodFX) AttachToBody(bloodFX.Instantiate(hitPoint, Quaternion(1, 0, 0, 0)), anim.Get());
    if (vcamFront) vcamFront->SetActive(true);
    // Reported before GameOver, so handlers hear the cause before the state change.
    GameEvents::Report(GameEvent::Kind::Kill, gameObject()->GetName(), "hostage", hitPoint);
    if (GameManager* gm = GameManager::Instance()) gm->GameOver();
}
