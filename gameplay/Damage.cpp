/*
 * Finds an object's first component that can take damage, by dynamic cast.
 */
#include "gameplay/Damage.h"

#include "platform/engine/GameObject.h"

ICanTakeDamage* DamageReceiverOn(Engine::GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->Components())
        if (auto* d = dynamic_cast<ICanTakeDamage*>(c.get())) return d;
    return nullptr;
}
