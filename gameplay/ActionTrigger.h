#pragma once
// Shooting actions: trigger volumes on the course that slow the game down, start a move of the
// character (jump, slide or look to one side) with its own camera, and load the gun. Also the
// holder of the camera rig's blend time.
#include "platform/engine/Component.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace Engine {
class CameraRig;
class Collider;
}  // namespace Engine

enum class ShootingActions {
    LookRight = 0,
    LookLeft = 1,
    JumpRight = 2,
    JumpLeft = 3,
    SlidingRight = 4,
    SlidingLeft = 5,
};

TARNFELL_ENUM(ShootingActions, {ShootingActions::LookRight, "LookRight"},
              {ShootingActions::LookLeft, "LookLeft"}, {ShootingActions::JumpRight, "JumpRight"},
              {ShootingActions::JumpLeft, "JumpLeft"},
              {ShootingActions::SlidingRight, "SlidingRight"},
              {ShootingActions::SlidingLeft, "SlidingLeft"})

inline constexpr int kShootingActionCount = 6;

// Jumps end when the runner lands; slides and looks end at a distance from their trigger.
constexpr bool IsJump(ShootingActions a) {
    return a == ShootingActions::JumpRight || a == ShootingActions::JumpLeft;
}

class ActionTrigger : public Engine::Behaviour {
  public:
    ShootingActions motionAction = ShootingActions::LookRight;
    float activeDistance = 15;
    int allowBullet = 5;
    float JumpHeight = 1;
    Engine::Vector3 StartPos{-4, 0, 0};

    // Authoring aid: puts the checkpoint offset on the ground below it.
    void SnapStartPosToGround();

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    static void Reflect(Engine::TypeBuilder& t);
};

class CameraRigController : public Engine::Behaviour {
  public:
    // Set on the component's first frame.
    static CameraRigController* Instance() { return instance_.Get(); }

    // The rig's default blend time, in seconds.
    void SetBlendTime(float time);
    // A short punch of the view (a kill).
    void Kick();
    // A short rattle of the view (an explosion), gone within `kShakeSeconds` of real time.
    void Shake();
    static constexpr float kShakeSeconds = 0.6f;

    void Start() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::CameraRig* Rig() const;
    static inline Engine::Ref<CameraRigController> instance_;
};
