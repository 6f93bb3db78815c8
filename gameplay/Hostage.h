#pragma once
// A hostage must be spared: the first damage kills it and loses the level, shown through a
// camera in front of it. A crouching hostage stands up when the player comes near.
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

class Hostage : public Engine::Behaviour, public ICanTakeDamage {
  public:
    enum class START_STATE { Stand = 0, Crouch = 1 };

    START_STATE startState = START_STATE::Stand;
    float activeWhenPlayerNear = 2;
    Engine::Ref<Engine::Animator> anim;
    std::vector<std::shared_ptr<Engine::AudioClip>> soundDie;
    float soundDieVolume = 0.5f;
    ObjectTemplate bloodFX;
    bool isDead = false;
    Engine::Ref<Engine::GameObject> vcamFront;

    void TakeDamage(int damage, Engine::Vector2 force, Engine::GameObject* instigator,
                    Engine::Vector3 hitPoint) override;

    void Start() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine WaitForPlayerCo();
};

TARNFELL_ENUM(Hostage::START_STATE, {Hostage::START_STATE::Stand, "Stand"},
                    {Hostage::START_STATE::Crouch, "Crouch"})
