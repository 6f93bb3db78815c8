/*
 * Decides whether a tap now would make a worthwhile shot, and at which screen point. Decide checks
 * the game state and the gun, then has ShotIsGood judge the current aim ray and a second ray
 * shifted by the movement since the last call. That shift comes from the ray origin kept between
 * calls, so it predicts one frame ahead only when Decide runs once per frame.
 */
#include "bot/AimBot.h"

#include <set>
#include <vector>

#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameManager.h"
#include "gameplay/Hostage.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace Engine;

bool ShotIsGood(const Ray& ray, LayerMask mask) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, PlayerGun::kAimDistance, mask) || !hit.collider) return false;
    GameObject* go = hit.collider->gameObject();
    // The first collider hit settles it: a dead enemy in the way spoils the shot, whatever stands
    // behind.
    if (auto* enemy = go->GetComponent<EnemyController>()) return !enemy->isDead;
    auto* barrel = go->GetComponent<ExplosionBarrel>();
    if (!barrel || barrel->isWorked) return false;

    // Follow the chain the way the explosions will: every barrel in reach goes off too.
    std::set<ExplosionBarrel*> seen{barrel};
    std::vector<ExplosionBarrel*> open{barrel};
    bool killsEnemy = false;
    while (!open.empty()) {
        ExplosionBarrel* b = open.back();
        open.pop_back();
        for (auto& c : Physics::OverlapSphere(b->transform()->position(), b->radius)) {
            if (!c) continue;
            GameObject* other = c->gameObject();
            // A living hostage near any barrel of the chain rejects the shot even after an enemy
            // was found, so the walk can't stop at the first kill.
            if (auto* h = other->GetComponent<Hostage>(); h && !h->isDead) return false;
            if (auto* e = other->GetComponent<EnemyController>(); e && !e->isDead)
                killsEnemy = true;
            // Inserting into seen queues each barrel once; otherwise two barrels in reach of each
            // other would loop forever.
            if (auto* nb = other->GetComponent<ExplosionBarrel>();
                nb && !nb->isWorked && seen.insert(nb).second)
                open.push_back(nb);
        }
    }
    return killsEnemy;
}

std::optional<Vector2> AimBot::Decide() {
    GameManager* gm = GameManager::Instance();
    PlayerController* player = GameManager::Player();
    if (!gm || !player) return std::nullopt;
    GunCursorUI* cursor = GunCursorUI::Instance();
    const Vector2 point = cursor ? cursor->ScreenPosition() : Screen::size() * 0.5f;
    if (gm->CurrentGameState == GameManager::GameState::Waiting) {
        // Makes the first step after waiting zero instead of a jump from an old origin.
        hasLast_ = false;
        return point;
    }
    if (gm->CurrentGameState != GameManager::GameState::Playing) return std::nullopt;

    Ray ray;
    if (!PlayerGun::AimRay(ray)) return std::nullopt;
    const Vector3 origin = ray.origin;
    const Vector3 step = hasLast_ ? origin - lastOrigin_ : Vector3(0, 0, 0);
    // Stored before the gun checks, so the step stays one call long while the gun can't fire.
    lastOrigin_ = origin;
    hasLast_ = true;

    PlayerGun* gun = player->playerGun.Get();
    if (!gun || !gun->allowShooting || gun->bulletsRemain <= 0) return std::nullopt;
    // The tap is taken in the next frame, after the camera has moved on once more: the shot
    // must be good both where the ray is now and where it will be.
    if (!ShotIsGood(ray, gun->layerCanHit)) return std::nullopt;
    // Only the origin moves, the direction is kept: origins at z 10 and then 10.2 put this test at
    // 10.4.
    Ray next = ray;
    next.origin += step;
    if (!ShotIsGood(next, gun->layerCanHit)) return std::nullopt;
    return point;
}
