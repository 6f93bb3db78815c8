/*
 * Turns the first damage a barrel takes into an explosion: sound, vibration, effect, camera shake
 * and a reported event, then 1 damage to each receiver found in the radius. Chains run as nested
 * TakeDamage calls, and the barrel deactivates itself last.
 */
#include "gameplay/ExplosionBarrel.h"

#include "gameplay/ActionTrigger.h"
#include "gameplay/GameEvents.h"
#include "gameplay/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Physics.h"
#include "progress/PlayerSettings.h"

using namespace Engine;

void ExplosionBarrel::Reflect(TypeBuilder& t) {
    t.Field("radius", &ExplosionBarrel::radius);
    t.Field("explosionFX", &ExplosionBarrel::explosionFX);
    t.Field("sound", &ExplosionBarrel::sound);
    t.Field("isWorked", &ExplosionBarrel::isWorked);
}

void ExplosionBarrel::TakeDamage(int, Vector2, GameObject*, Vector3) {
    if (isWorked) return;
    // Set before any damage is dealt. With two barrels in each other's reach, the second one's
    // sphere finds the first again, and without the flag they would call each other endlessly.
    isWorked = true;
    SoundManager::PlaySfx(sound);
    if (PlayerSettings::VibrationOn()) Haptics::Play(HapticTypes::HeavyImpact);
    const Vector3 center = transform()->position();
    if (explosionFX) explosionFX.Instantiate(center, explosionFX.Rotation());
    if (CameraRigController* rig = CameraRigController::Instance()) rig->Shake();
    GameEvents::Report(GameEvent::Kind::Explosion, gameObject()->GetName(), {}, center);
    // Barrels met in reach explode at once, inside this loop; this barrel meets itself again
    // and ignores it.
    for (const Ref<Collider>& c : Physics::OverlapSphere(center, radius)) {
        Collider* collider = c.Get();
        if (!collider) continue;
        GameObject* go = collider->gameObject();
        // The barrel is the instigator, so an enemy falls away from it.
        if (ICanTakeDamage* receiver = DamageReceiverOn(go))
            receiver->TakeDamage(1, Vector2(0, 0), gameObject(), go->transform()->position());
    }
    gameObject()->SetActive(false);
}
