/*
 * Takes an enemy from its opening pose to its death. Start hides the effects, sets the pose and,
 * if a move is scripted, starts the coroutine that waits for the player and then makes it. Shoot
 * runs two coroutines side by side: one stages the fatal shot, the other keeps the enemy turned to
 * the player. TakeDamage stops whatever is running and begins the fall; isDead makes later hits
 * count for nothing.
 */
#include "gameplay/EnemyController.h"

#include <cmath>

#include "gameplay/ActionTrigger.h"
#include "gameplay/BodyHitBox.h"
#include "gameplay/GameEvents.h"
#include "gameplay/Runner.h"
#include "gameplay/SessionLink.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

using namespace Engine;

namespace {

// Gives back the target itself once it is within maxDelta, so the walk below can test for arrival
// with an exact comparison. From x 0 to x 2 in steps of 0.75 it answers 0.75, 1.5, then 2.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + d / dist * maxDelta;
}

// Switching the object off first makes an effect that is still active go through OnEnable again,
// which is where it starts over.
void Restart(const Ref<GameObject>& fx) {
    if (!fx) return;
    fx->SetActive(false);
    fx->SetActive(true);
}

}  // namespace

void EnemyController::Reflect(TypeBuilder& t) {
    t.Field("startState", &EnemyController::startState);
    t.Field("action", &EnemyController::action);
    t.Field("activeWhenPlayerNear", &EnemyController::activeWhenPlayerNear);
    t.Field("moveDistance", &EnemyController::moveDistance);
    t.Field("moveSpeed", &EnemyController::moveSpeed);
    t.Field("anim", &EnemyController::anim);
    t.Field("isDead", &EnemyController::isDead);
    t.Field("muzzleFX", &EnemyController::muzzleFX);
    t.Field("vcamBack", &EnemyController::vcamBack);
    t.Field("soundFire", &EnemyController::soundFire);
    t.Field("soundFireVolume", &EnemyController::soundFireVolume);
    t.Field("soundDie", &EnemyController::soundDie);
    t.Field("soundDieVolume", &EnemyController::soundDieVolume);
    t.Field("bloodFX", &EnemyController::bloodFX);
    t.Field("warningFX", &EnemyController::warningFX);
    t.Method("Shoot", &EnemyController::Shoot);
}

void EnemyController::Start() {
    if (warningFX) warningFX->SetActive(false);
    if (vcamBack) vcamBack->SetActive(false);
    if (muzzleFX) muzzleFX->SetActive(false);
    if (!anim) anim = GetComponent<Animator>();
    if (Animator* a = anim.Get()) {
        if (startState == START_STATE::Prone) a->SetBool("prone", true);
        if (startState == START_STATE::Crouch) a->SetBool("isCrouching", true);
    }
    if (action != MOVING::None) StartCoroutine(WaitingForActionCo(), "WaitingForActionCo");
}

void EnemyController::Update() {
    GameObject* warning = warningFX.Get();
    if (!warning) return;
    Runner* p = SessionLink::Player();
    const bool show = !isDead && p && p->TrackedEnemy() == this;
    if (warning->ActiveSelf() != show) warning->SetActive(show);
}

Routine EnemyController::WaitingForActionCo() {
    // Distance counts along x alone. With the default 1.5 and the enemy at x 10, a player at x 8
    // keeps it waiting and one at x 8.5 sets it off.
    auto far = [this] {
        Runner* p = SessionLink::Player();
        if (!p) return true;  // nobody to react to yet
        return std::fabs(transform()->position().x - p->transform()->position().x) >
               activeWhenPlayerNear;
    };
    while (far())
        co_await NextFrame{};

    Animator* a = anim.Get();
    switch (action) {
        case MOVING::None:
            co_return;
        case MOVING::toProne:
            if (a) {
                a->SetBool("prone", true);
                a->SetBool("isCrouching", false);
            }
            co_return;
        case MOVING::toCrouch:
            if (a) {
                a->SetBool("isCrouching", true);
                a->SetBool("prone", false);
            }
            co_return;
        case MOVING::toStand:
            if (a) {
                a->SetBool("isCrouching", false);
                a->SetBool("prone", false);
            }
            co_return;
        case MOVING::toRightSide:
        case MOVING::toLeftSide:
            break;
    }
    // The goal is fixed once, when the walk begins. With moveDistance 2 and a right vector of (1,
    // 0, 0), an enemy at x 10 heads for x 12, or for x 8 with toLeftSide.
    const float side = action == MOVING::toLeftSide ? -1.f : 1.f;
    const Vector3 target = transform()->position() + transform()->right() * moveDistance * side;
    if ((a = anim.Get())) {
        a->SetBool("isMovingRight", action == MOVING::toRightSide);
        a->SetFloat("speed", 1);
    }
    // The walk keeps its real-time speed in slow motion; the end test compares x only.
    do {
        // Dividing by the scale undoes the slowdown: at scale 0.05 a game step of 0.001 s stands
        // for 0.02 s of real time, or 0.04 units at speed 2. A scale of zero cannot be divided by,
        // so the unscaled step serves there.
        const float scale = Time::timeScale();
        const float realDt = scale > 0 ? Time::deltaTime() / scale : Time::unscaledDeltaTime();
        transform()->SetPosition(MoveTowards(transform()->position(), target, moveSpeed * realDt));
        co_await NextFrame{};
    } while (transform()->position().x != target.x);
    if ((a = anim.Get())) a->SetFloat("speed", 0);
}

void EnemyController::TakeDamage(int, Vector2, GameObject* instigator, Vector3 hitPoint) {
    if (isDead) return;
    // Has to come before FallCo is started, or it would stop that as well. It ends a scripted
    // move, and also a shot in progress, so ShootCo does not go on to the player's Die.
    StopAllCoroutines();
    SoundManager::PlaySfx(soundDie, soundDieVolume);
    isDead = true;
    if (Animator* a = anim.Get()) {
        a->SetInteger("deadType", Random::Range(1, 4));
        // The body falls the way the shot (or the blast) pushed it, in its own frame.
        if (instigator) {
            // The inverse rotation turns the world direction into the enemy's own. A push along
            // world +z gives fallZ 1 to an enemy with no rotation, and fallZ -1 to one turned half
            // round about y. Height is dropped, and a push with almost no length left is skipped
            // because it cannot be normalized.
            Vector3 push = glm::inverse(transform()->rotation()) *
                           (hitPoint - instigator->transform()->position());
            push.y = 0;
            if (glm::length(push) > 1e-3f) {
                push = glm::normalize(push);
                a->SetFloat("fallX", push.x);
                a->SetFloat("fallZ", push.z);
            }
        }
    }
    // The falling body still stops shots (a quick second tap must not go through it to whatever
    // stands behind), but it is no enemy for the gun's tracking any more; once down it stops
    // nothing.
    gameObject()->layer = 0;
    StartCoroutine(FallCo(), "FallCo");
    if (bloodFX) AttachToBody(bloodFX.Instantiate(hitPoint, Quaternion(1, 0, 0, 0)), anim.Get());
    if (CameraRigController* rig = CameraRigController::Instance()) rig->Kick();
    GameEvents::Report(GameEvent::Kind::Kill, gameObject()->GetName(), "enemy", hitPoint);
}

Routine EnemyController::FallCo() {
    // Without an animator or a skeleton there is no fall to wait for, and the capsule goes off at
    // once. The reference is read anew each frame, since the animator may go away during the wait.
    for (Animator* a = anim.Get(); a && a->HasSkeleton() && !a->HasFallen(); a = anim.Get())
        co_await NextFrame{};
    if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

void EnemyController::Shoot() {
    StartCoroutine(ShootCo(), "ShootCo");
    StartCoroutine(LookAtPlayerCo(), "LookAtPlayerCo");
}

Routine EnemyController::ShootCo() {
    if (Runner* p = SessionLink::Player()) p->PrepareToDie();
    if (CameraRigController* rig = CameraRigController::Instance()) rig->SetBlendTime(0.2f);
    // Nothing in this coroutine sets the scale back; GameManager::GameOver returns it to 1.
    Time::SetTimeScale(0.05f);
    if (vcamBack) vcamBack->SetActive(true);
    // Waits of the time scale's value in game time: one second of real time each.
    co_await WaitForSeconds{Time::timeScale()};
    if (anim) anim->SetTrigger("shoot");
    Restart(muzzleFX);
    SoundManager::PlaySfx(soundFire, soundFireVolume);
    GameEvents::Report(GameEvent::Kind::EnemyFire, gameObject()->GetName());
    co_await WaitForSeconds{Time::timeScale()};
    if (vcamBack) vcamBack->SetActive(false);
    if (Runner* p = SessionLink::Player()) p->Die();
}

Routine EnemyController::LookAtPlayerCo() {
    // Has no end of its own: it turns the enemy every frame until its coroutines are stopped, as
    // TakeDamage does.
    while (true) {
        if (Runner* p = SessionLink::Player()) transform()->LookAt(p->transform()->position());
        co_await NextFrame{};
    }
}
