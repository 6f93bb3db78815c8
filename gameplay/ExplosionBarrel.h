#pragma once
#include <memory>

#include "gameplay/Damage.h"
#include "gameplay/ObjectTemplate.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

// Explodes on the first damage and deals 1 damage to everything that can take it within its
// radius; barrels in reach explode in turn.
class ExplosionBarrel : public Engine::Behaviour, public ICanTakeDamage {
  public:
    float radius = 5;
    ObjectTemplate explosionFX;
    std::shared_ptr<Engine::AudioClip> sound;
    bool isWorked = false;

    void TakeDamage(int damage, Engine::Vector2 force, Engine::GameObject* instigator,
                    Engine::Vector3 hitPoint) override;

    static void Reflect(Engine::TypeBuilder& t);
};
