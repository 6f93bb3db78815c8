#pragma once
// An enemy placed in a level: starts standing, crouching or prone, makes one scripted move when
// the player comes near, dies from any hit, and when the gun reports that the player let it pass
// it fires back in extreme slow motion, which kills the player.
#include <memory>
#include <vector>

#include "gameplay/Damage.h"
#include "gameplay/ObjectTemplate.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

class EnemyController : public Engine::Behaviour, public ICanTakeDamage {
  public:
    enum class START_STATE { Stand = 0, Crouch = 1, Prone = 2 };
    enum class MOVING {
        None = 0,
        toProne = 1,
        toCrouch = 2,
        toStand = 3,
        toRightSide = 4,
        toLeftSide = 5
    };

    START_STATE startState = START_STATE::Stand;
    MOVING action = MOVING::None;
    float activeWhenPlayerNear = 1.5f;
    float moveDistance = 2;
    float moveSpeed = 2;
    Engine::Ref<Engine::Animator> anim;
    bool isDead = false;
    Engine::Ref<Engine::GameObject> muzzleFX;
    Engine::Ref<Engine::GameObject> vcamBack;
    std::shared_ptr<Engine::AudioClip> soundFire;
    float soundFireVolume = 0.6f;
    std::vector<std::shared_ptr<Engine::AudioClip>> soundDie;
    float soundDieVolume = 0.5f;
    ObjectTemplate bloodFX;
    // Shown while this enemy is the one the gun tracks: the one that fires back if the cursor
    // leaves it alive.
    Engine::Ref<Engine::GameObject> warningFX;

    void TakeDamage(int damage, Engine::Vector2 force, Engine::GameObject* instigator,
                    Engine::Vector3 hitPoint) override;
    // Fires back at the player: the fatal shot.
    void Shoot();

    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine WaitingForActionCo();
    Engine::Routine ShootCo();
    Engine::Routine LookAtPlayerCo();
    // Waits until the dying body is down, then lets shots through.
    Engine::Routine FallCo();
};

TARNFELL_ENUM(EnemyController::START_STATE, {EnemyController::START_STATE::Stand, "Stand"},
                    {EnemyController::START_STATE::Crouch, "Crouch"},
                    {EnemyController::START_STATE::Prone, "Prone"})
TARNFELL_ENUM(EnemyController::MOVING, {EnemyController::MOVING::None, "None"},
                    {EnemyController::MOVING::toProne, "toProne"},
                    {EnemyController::MOVING::toCrouch, "toCrouch"},
                    {EnemyController::MOVING::toStand, "toStand"},
                    {EnemyController::MOVING::toRightSide, "toRightSide"},
                    {EnemyController::MOVING::toLeftSide, "toLeftSide"})
