/*
 * Runs the player character: movement and grounding each frame, with slow-motion shooting actions
 * laid over them. MotionAction stores the trigger, slows time and calls SetVCam(2), which starts
 * the jump, slide or look coroutine; that coroutine later restores the time scale and calls
 * SetVCam(1), which clears the trigger and closes shooting. Coroutines and the frame step share
 * velocity, isGrounded and the state flags. Die and Gameover stop the coroutines, so they set the
 * final state themselves. The trigger must be set before SetVCam(2), because both the move and its
 * camera are chosen from it.
 */
#include "gameplay/PlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gameplay/ActionTrigger.h"
#include "gameplay/GameEvents.h"
#include "gameplay/PlayerGun.h"
#include "gameplay/SessionLink.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"

using namespace Engine;

namespace {

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The camera of each action's move, indexed by ShootingActions.
constexpr std::array<Ref<GameObject> PlayerController::*, kShootingActionCount> kActionCameras = {
    &PlayerController::vcam2LookRight, &PlayerController::vcam2LookLeft,
    &PlayerController::vcam2JumpRight, &PlayerController::vcam2JumpLeft,
    &PlayerController::vcam2SlideRight, &PlayerController::vcam2SlideLeft};

}  // namespace

void PlayerController::Reflect(TypeBuilder& t) {
    t.Field("slowMotion", &PlayerController::slowMotion);
    t.Field("characterHolder", &PlayerController::characterHolder);
    t.Field("anim", &PlayerController::anim);
    t.Field("bloodFX", &PlayerController::bloodFX);
    t.Field("moveSpeed", &PlayerController::moveSpeed);
    t.Field("gravity", &PlayerController::gravity);
    t.Field("jumpHeightMax", &PlayerController::jumpHeightMax);
    t.Field("layerAsGround", &PlayerController::layerAsGround);
    t.Field("velocity", &PlayerController::velocity);
    t.Field("isGrounded", &PlayerController::isGrounded);
    t.Field("isPlaying", &PlayerController::isPlaying);
    t.Field("isDead", &PlayerController::isDead);
    t.Field("vcam1", &PlayerController::vcam1);
    t.Field("vcam2LookRight", &PlayerController::vcam2LookRight);
    t.Field("vcam2LookLeft", &PlayerController::vcam2LookLeft);
    t.Field("vcam2JumpLeft", &PlayerController::vcam2JumpLeft);
    t.Field("vcam2JumpRight", &PlayerController::vcam2JumpRight);
    t.Field("vcam2SlideLeft", &PlayerController::vcam2SlideLeft);
    t.Field("vcam2SlideRight", &PlayerController::vcam2SlideRight);
    t.Field("vcam3", &PlayerController::vcam3);
    t.Field("vcamFinish", &PlayerController::vcamFinish);
    t.Field("soundJump", &PlayerController::soundJump);
    t.Field("soundDie", &PlayerController::soundDie);
    t.Field("horizontalInput", &PlayerController::horizontalInput);
    t.Field("camNo", &PlayerController::camNo);
    t.Method("Play", &PlayerController::Play);
    t.Method("Shoot", &PlayerController::Shoot);
    t.Method("PrepareToDie", &PlayerController::PrepareToDie);
    t.Method("Die", &PlayerController::Die);
    t.Method("Gameover", &PlayerController::Gameover);
    t.Method("SetVCam", &PlayerController::SetVCam);
    t.Method("SwitchCam", &PlayerController::SwitchCam);
    t.Method("AllowShooting", &PlayerController::AllowShooting);
    t.Method("Jump", &PlayerController::Jump);
    t.Method("Slide", &PlayerController::Slide);
    t.Method("Look", &PlayerController::Look);
}

// Eases a value towards target like a critically damped spring, with currentVelocity carried from
// call to call; e approximates exp(-x). From 0 to 5 at rest, with smoothTime 0.1 and a step of
// 0.02, omega is 20, x is 0.4, e is about 0.67 and the result about 0.31. smoothTime is a divisor
// and must not be 0.
float PlayerController::SmoothDamp(float current, float target, float& currentVelocity,
                                   float smoothTime, float deltaTime) {
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - target;
    const float t = (currentVelocity + omega * c) * deltaTime;
    currentVelocity = (currentVelocity - omega * t) * e;
    float result = target + (c + t) * e;
    // True once the result has passed the target from either side; it then snaps to the target and
    // drops the velocity, so it doesn't swing back.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        currentVelocity = 0;
    }
    return result;
}

// Undoes the time scale: a delta of 0.006 at scale 0.3 is 0.02 s of real time. A scale of 0 can't
// be divided by, so the unscaled delta is used.
float PlayerController::RealDelta() {
    const float scale = Time::timeScale();
    return scale > 0 ? Time::deltaTime() / scale : Time::unscaledDeltaTime();
}

// ---- lifecycle ----

void PlayerController::Awake() {
    transform()->SetRotation(Quaternion(1, 0, 0, 0));  // facing +z
    SetActive(bloodFX, false);
    playerGun = GetComponent<PlayerGun>();
    characterController_ = GetComponent<CharacterController>();
    if (!anim) anim = GetComponent<Animator>();
    SetActive(vcam1, true);
    for (auto cam : kActionCameras)
        SetActive(this->*cam, false);
    SetActive(vcam3, false);
    SetActive(vcamFinish, false);
}

void PlayerController::Start() {
    SessionLink::SetPlayer(this);
}

void PlayerController::Update() {
    MotionStep();
    AnimationStep();
}

void PlayerController::MotionStep() {
    const float dt = Time::deltaTime();
    transform()->SetRotation(Transform::FromEuler({0, 90, 0}));  // the running direction, +x
    velocity.x = SmoothDamp(velocity.x, moveSpeed * horizontalInput, velocityXSmoothing, 0.1f, dt);
    GroundProbe();
    // With the negative gravity that the jump formula expects, y on flat ground alternates between
    // 0 and one small downward step, since a y of 0 takes the else branch.
    if (isGrounded && velocity.y < 0)
        velocity.y = 0;
    else
        velocity.y += gravity * dt;
    if (!isPlaying || isDead) velocity.x = 0;

    Vector3 displacement(velocity.x, velocity.y, 0);
    if (isGrounded) {
        // On a slope the speed follows the surface, without gravity.
        const Vector3 n = groundHit.normal;
        const Vector3 d = n - Vector3(0, 1, 0);
        // The cross product is (n.y, -n.x, 0), the direction along the surface. With n = (-0.6,
        // 0.8, 0) and speed 5 the move is (4, 3, 0), so the runner climbs at the same speed.
        if (glm::dot(d, d) >= 1e-10f) displacement = velocity.x * glm::cross(n, Vector3(0, 0, 1));
    }
    if (CharacterController* cc = characterController_.Get()) cc->Move(displacement * dt);
}

void PlayerController::GroundProbe() {
    if (prepareToDie) return;
    isGrounded = false;
    // While rising, ground near the feet doesn't count; otherwise a jump could be grounded again
    // on its first frames.
    if (velocity.y > 0.1f) return;
    CharacterController* cc = characterController_.Get();
    if (!cc) return;
    const Vector3 position = transform()->position();
    RaycastHit hit;
    if (Physics::SphereCast(position + Vector3(0, 1, 0), 0.9f * cc->radius, Vector3(0, -1, 0), hit,
                            1.f, layerAsGround)) {
        groundHit = hit;
        // The cast can reach further down than counts as standing, so the gap is checked too: with
        // a skin width of 0.08, a gap of 0.15 is grounded and 0.2 is not.
        if (position.y - hit.point.y <= cc->skinWidth + 0.1f) isGrounded = true;
    }
}

void PlayerController::AnimationStep() {
    Animator* a = anim.Get();
    if (!a) return;
    a->SetFloat("speed", std::fabs(velocity.x));
    a->SetBool("isGrounded", isGrounded);
    a->SetFloat("height speed", velocity.y);
    a->SetBool("isSliding", isSliding);
    a->SetBool("isDead", isDead);
}

// ---- session and enemy calls ----

void PlayerController::Shoot() {
    if (playerGun && playerGun->Shot())
        if (anim) anim->SetTrigger("shoot");
}

// Comes before Die and leaves isDead alone: InAction turns false, isGrounded keeps its last value,
// and a slide or look ends without returning to the running camera or normal speed.
void PlayerController::PrepareToDie() {
    prepareToDie = true;
    velocity = {0, 0};
}

void PlayerController::Die() {
    if (isDead) return;
    SetActive(bloodFX, true);
    // A running jump would otherwise end later with SetVCam(1) and replace the death camera.
    StopAllCoroutines();
    SetVCam(3);
    SoundManager::PlaySfx(soundDie);
    isDead = true;
    if (anim) anim->SetTrigger("die");
    GameEvents::Report(GameEvent::Kind::PlayerDeath, gameObject()->GetName());
    SessionLink::PlayerDied();
}

// Stopped coroutines can't tidy up after themselves, so their flags and the looking pose are
// cleared here. With isPlaying false, MotionStep holds the x speed at 0.
void PlayerController::Gameover() {
    StopAllCoroutines();
    if (playerGun) playerGun->allowShooting = false;
    if (Animator* a = anim.Get()) {
        a->SetBool("looking", false);
        a->applyRootMotion = true;
    }
    isSliding = false;
    isLookingSide = false;
    velocity.x = 0;
    isPlaying = false;
}

void PlayerController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Finish")) return;
    SessionLink::FinishReached();
    SetActive(vcamFinish, true);
    isPlaying = false;
}

// ---- actions ----

void PlayerController::MotionAction(ActionTrigger* action) {
    if (!action) return;
    currentTrigger = action;
    Time::SetTimeScale(slowMotion);
    // The fixed step shrinks with the time scale, so physics keeps 50 steps per real second: at
    // 0.3 the step is 0.006.
    Time::SetFixedDeltaTime(Time::timeScale() * 0.02f);
    if (IsJump(action->motionAction)) {
        Debug::Log("Jump-Action");
        // Has to be set before SetVCam(2) below, which starts the jump that reads it.
        jumpHeightMax = action->JumpHeight;
    }
    SetVCam(2);
    if (UIBulletHolder* hud = UIBulletHolder::Instance()) hud->Setup();
    if (PlayerGun* gun = playerGun.Get()) {
        gun->bulletsRemain = action->allowBullet;
        SoundManager::PlaySfx(gun->beginSound, 0.8f);
    }
    Invoke("AllowShooting", kShootingDelay);
}

bool PlayerController::InAction() const {
    return currentTrigger && !prepareToDie && !isDead;
}

EnemyController* PlayerController::TrackedEnemy() const {
    const PlayerGun* gun = playerGun.Get();
    return gun && gun->allowShooting ? gun->lastEnemyController.Get() : nullptr;
}

// View 1 is running, 2 the current trigger's action, 3 death. Changing view also changes the
// action: 1 ends it, closes shooting and resets the jump's turn, 2 starts the move, 3 drops the
// trigger.
void PlayerController::SetVCam(int no) {
    camNo = no;
    if (no == 1) {
        currentTrigger.Reset();
        if (playerGun) playerGun->allowShooting = false;
        if (characterHolder) characterHolder->localRotation = Quaternion(1, 0, 0, 0);
    }
    if (no == 2)
        if (ActionTrigger* t = currentTrigger.Get()) {
            switch (t->motionAction) {
                case ShootingActions::JumpRight:
                case ShootingActions::JumpLeft:
                    Jump();
                    break;
                case ShootingActions::SlidingRight:
                case ShootingActions::SlidingLeft:
                    StartCoroutine(SlidingCo(), "SlidingCo");
                    break;
                case ShootingActions::LookRight:
                case ShootingActions::LookLeft:
                    StartCoroutine(LookCo(), "LookCo");
                    break;
            }
        }
    if (no == 3) {
        currentTrigger.Reset();
        SwitchCam();
    } else {
        // SwitchCam reads camNo when it runs, so a delayed switch shows the latest view asked for.
        // If death sets 3 during the 0.05 s, the late call still picks vcam3.
        Invoke("SwitchCam", no == 2 ? 0.1f : 0.05f);
    }
}

GameObject* PlayerController::ActionCamera(ShootingActions action) const {
    const auto i = static_cast<size_t>(action);
    return i < kActionCameras.size() ? (this->*kActionCameras[i]).Get() : nullptr;
}

void PlayerController::SwitchCam() {
    SetActive(vcam1, camNo == 1);
    if (camNo == 2) {
        if (ActionTrigger* t = currentTrigger.Get())
            if (GameObject* cam = ActionCamera(t->motionAction)) cam->SetActive(true);
    } else {
        for (auto cam : kActionCameras)
            SetActive(this->*cam, false);
    }
    SetActive(vcam3, camNo == 3);
}

void PlayerController::AllowShooting() {
    if (playerGun) playerGun->allowShooting = true;
}

void PlayerController::Jump() {
    if (SessionLink::State() == GameState::Playing && isGrounded)
        StartCoroutine(JumpCo(), "JumpCo");
}

void PlayerController::Slide() {
    StartCoroutine(SlidingCo(), "SlidingCo");
}

void PlayerController::Look() {
    StartCoroutine(LookCo(), "LookCo");
}

void PlayerController::SetMirrored(bool mirrored) {
    if (characterHolder) characterHolder->localScale = Vector3(mirrored ? -1.f : 1.f, 1, 1);
}

bool PlayerController::WithinCurrentTrigger() const {
    // An action whose trigger is gone (cleared by another action or destroyed) is out of reach.
    const ActionTrigger* t = currentTrigger.Get();
    if (!t) return false;
    // The full 3D distance between the two origins counts, and the limit is exclusive: at
    // activeDistance 4, 3.9 is within and 4 is not.
    return glm::distance(t->transform()->position(), transform()->position()) < t->activeDistance;
}

Routine PlayerController::JumpCo() {
    SoundManager::PlaySfx(soundJump);
    // Cleared by hand so the landing wait below can't pass before take-off, and a second Jump is
    // refused.
    isGrounded = false;
    // The take-off speed for jumpHeightMax: height 2 with gravity -25 gives sqrt(100) = 10. A
    // product below 0 is raised to 0, since its root would be NaN.
    velocity.y = std::sqrt(std::max(0.f, jumpHeightMax * -2.f * gravity));
    CharacterController* cc = characterController_.Get();
    if (cc) {
        velocity.x = cc->velocity().x;
        cc->Move(Vector3(velocity.x, velocity.y, 0) * Time::deltaTime());
    }
    const bool right = currentTrigger && currentTrigger->motionAction == ShootingActions::JumpRight;
    const Vector3 target = right ? Vector3(0, 75, 30) : Vector3(0, -75, -30);
    // The turn takes the same real time whatever the slow motion.
    float a = 0;
    while (a < 1) {
        // The clamp ends on exactly 1, so the last frame shows the full turn; SetVCam(1) undoes it
        // after landing.
        a = std::clamp(a + RealDelta() / kJumpTurnSeconds, 0.f, 1.f);
        if (characterHolder)
            characterHolder->localRotation = Transform::FromEuler(glm::mix(Vector3(0), target, a));
        co_await NextFrame{};
    }
    co_await WaitForSeconds{kJumpHoldSeconds};
    while (!isGrounded)
        co_await NextFrame{};
    Time::SetTimeScale(1);  // the fixed step keeps its slowed value until the next action
    SetVCam(1);
}

// No animator bool is passed because AnimationStep sends isSliding each frame; looking has no such
// update, so LookCo passes its name.
Routine PlayerController::SlidingCo() {
    return SideActionCo(&PlayerController::isSliding, ShootingActions::SlidingRight, nullptr);
}

Routine PlayerController::LookCo() {
    return SideActionCo(&PlayerController::isLookingSide, ShootingActions::LookRight, "looking");
}

Routine PlayerController::SideActionCo(bool PlayerController::*flag,
                                       ShootingActions mirroredAction, const char* animBool) {
    this->*flag = true;
    if (animBool && anim) anim->SetBool(animBool, true);
    // Remembered now, because the trigger may be gone when the pose has to be undone.
    const bool mirror = currentTrigger && currentTrigger->motionAction == mirroredAction;
    if (mirror) SetMirrored(true);
    while (WithinCurrentTrigger())
        co_await NextFrame{};
    // Leaves pose, mirroring, slow motion and camera as they are for the coming death.
    if (prepareToDie) co_return;
    this->*flag = false;
    if (animBool && anim) anim->SetBool(animBool, false);
    if (mirror) SetMirrored(false);
    if (isDead) co_return;
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    SetVCam(1);
}
