#pragma once
// The player's character: runs by itself toward +x under gravity once play has started, keeps to
// the ground and follows slopes, feeds the animator, and carries the actions that trigger volumes
// start (jump, slide, look to the side) with the choice of camera. Enemy fire first freezes it
// (PrepareToDie), then kills it (Die).
#include <memory>
#include <vector>

#include "gameplay/Runner.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Physics.h"

namespace Engine {
class Animator;
class CharacterController;
class GameObject;
}  // namespace Engine

enum class ShootingActions;

class PlayerController : public Runner {
  public:
    // Game seconds from the start of an action until the gun may fire.
    static constexpr float kShootingDelay = 0.25f;
    // A jump turns the model over this many real seconds, then holds for kJumpHoldSeconds of
    // game time before it waits to land.
    static constexpr float kJumpTurnSeconds = 0.5f;
    static constexpr float kJumpHoldSeconds = 1.f;

    Engine::CharacterController* characterController() const { return characterController_.Get(); }
    void SetCharacterController(Engine::CharacterController* c) { characterController_ = c; }

    float slowMotion = 0.3f;
    Engine::Ref<Engine::Transform> characterHolder;
    Engine::Ref<Engine::Animator> anim;
    Engine::Ref<Engine::GameObject> bloodFX;
    float moveSpeed = 5;
    float gravity = -35;
    float jumpHeightMax = 2;
    Engine::LayerMask layerAsGround;
    Engine::Vector2 velocity{0, 0};
    bool isGrounded = false;
    bool isPlaying = false;
    bool isDead = false;
    Engine::Ref<Engine::GameObject> vcam1;
    Engine::Ref<Engine::GameObject> vcam2LookRight, vcam2LookLeft, vcam2JumpLeft, vcam2JumpRight,
        vcam2SlideLeft, vcam2SlideRight;
    Engine::Ref<Engine::GameObject> vcam3;
    Engine::Ref<Engine::GameObject> vcamFinish;
    std::shared_ptr<Engine::AudioClip> soundJump;
    std::vector<std::shared_ptr<Engine::AudioClip>> soundDie;
    float horizontalInput = 1;
    float velocityXSmoothing = 0;
    Engine::Ref<PlayerGun> playerGun;
    Engine::Ref<ActionTrigger> currentTrigger;
    int camNo = 1;
    bool isSliding = false;
    bool prepareToDie = false;
    Engine::RaycastHit groundHit;
    bool isLookingSide = false;

    // Session and enemy calls.
    void Play() { isPlaying = true; }
    void Shoot();
    void PrepareToDie() override;
    void Die() override;
    void Gameover();

    // Actions (started by trigger volumes).
    void MotionAction(ActionTrigger* action) override;
    void SetVCam(int no);
    void SwitchCam();
    void AllowShooting();
    void Jump();
    void Slide();
    void Look();
    // The virtual camera of an action's move (vcam2LookRight and the others), or none.
    Engine::GameObject* ActionCamera(ShootingActions action) const;

    PlayerGun* Gun() const override { return playerGun.Get(); }
    ActionTrigger* CurrentAction() const override { return currentTrigger.Get(); }
    bool InAction() const override;
    EnemyController* TrackedEnemy() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    static void Reflect(Engine::TypeBuilder& t);

    // The critically damped spring step toward `target` (no maximum speed).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime);

  private:
    void MotionStep();
    void GroundProbe();
    void AnimationStep();
    void SetMirrored(bool mirrored);
    // Real seconds of this frame as seen through the time scale (unscaled when time stands).
    static float RealDelta();

    Engine::Routine JumpCo();
    Engine::Routine SlidingCo();
    Engine::Routine LookCo();
    // Slides and looks last while the runner is within reach of their trigger and end alike:
    // `flag` (and the animator bool `animBool`, when given) is on meanwhile, and the model is
    // mirrored for `mirroredAction`.
    Engine::Routine SideActionCo(bool PlayerController::*flag, ShootingActions mirroredAction,
                                 const char* animBool);
    // Waits while the character is within reach of the current action's trigger.
    bool WithinCurrentTrigger() const;

    Engine::Ref<Engine::CharacterController> characterController_;
};
