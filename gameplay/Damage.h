#pragma once
// What a shot or an explosion can hurt, apart from who fires: the gun and barrels deal damage
// through this, enemies, hostages and barrels take it.
#include "platform/engine/Math.h"

namespace Engine {
class GameObject;
}  // namespace Engine

// Everything a shot or an explosion can hurt.
class ICanTakeDamage {
  public:
    virtual ~ICanTakeDamage() = default;
    virtual void TakeDamage(int damage, Engine::Vector2 force, Engine::GameObject* instigator,
                            Engine::Vector3 hitPoint) = 0;
};

// The component implementing ICanTakeDamage on `go`, or none.
ICanTakeDamage* DamageReceiverOn(Engine::GameObject* go);
