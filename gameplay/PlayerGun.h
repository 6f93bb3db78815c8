#pragma once
// The player's gun: fires along the line of sight through the on-screen cursor with the bullets
// the current action loaded, shows them in the bullet HUD, and hurts whatever it hits. Between
// shots it watches the enemy under the cursor: one passed without being killed, or left for
// another, fires back, and the gun locks for the rest of the action.
#include <memory>
#include <vector>

#include "core/ObjectPooler.h"
#include "gameplay/ObjectTemplate.h"
#include "gameplay/SurfaceMaterial.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/render/Texture.h"

namespace Engine {
class Animator;
class GameObject;
namespace UI {
class CanvasGroup;
class Image;
}  // namespace UI
}  // namespace Engine

class EnemyController;

class PlayerGun : public Engine::Behaviour {
  public:
    static constexpr float kAimDistance = 100;

    Engine::Ref<Engine::GameObject> muzzleFX;
    ObjectTemplate impactObjFx;  // on what names no material, or one no impact is made for
    std::vector<MaterialImpact> impacts;
    int bulletsRemain = 0;
    Engine::LayerMask enemyLayer;
    Engine::LayerMask layerCanHit;
    std::shared_ptr<Engine::AudioClip> beginSound;
    std::shared_ptr<Engine::AudioClip> soundShot, soundDropShell;
    std::shared_ptr<Engine::AudioClip> soundHitFlesh;
    std::shared_ptr<Engine::AudioClip> soundHitObject;
    std::shared_ptr<Engine::AudioClip> soundEmpty;
    Engine::Ref<EnemyController> lastEnemyController;
    float lastHitPosX = 0;
    bool allowShooting = false;

    // Fires once; true when a bullet left the gun.
    bool Shot();
    void Init(int bullets);
    void AllowShooting(bool allow) { allowShooting = allow; }

    // The ray from the main camera through the cursor; false when there is no main camera.
    static bool AimRay(Engine::Ray& ray);

    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    void TrackEnemy();
    // Leaves the impact of the struck surface's material at `hit`, turned to face out of it.
    void Impact(const Engine::RaycastHit& hit);

    // A few of each impact are made once and handed out again (a rapid run of misses reuses
    // the oldest), so shots make no new objects.
    static constexpr int kImpactsKept = 6;
    struct ImpactPool {
        const ObjectTemplate* fx = nullptr;
        std::unique_ptr<Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>> pool;
    };
    std::vector<ImpactPool> impactPools_;
};

// The HUD cursor: its screen position is the aim point.
class GunCursorUI : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> cursorImage;
    Engine::Ref<Engine::Animator> anim;
    // Feedback on the sight: a mark on every hit and a ring that pops on a kill, each briefly
    // (real seconds, so slow motion does not drag them out).
    Engine::Ref<Engine::GameObject> hitMarker;
    Engine::Ref<Engine::GameObject> killPop;
    static constexpr float kHitMarkSeconds = 0.15f;
    static constexpr float kKillPopSeconds = 0.3f;
    // The sight's opacity while the action's gun is not yet open.
    static constexpr float kClosedAlpha = 0.35f;

    // Set on the component's first frame.
    static GunCursorUI* Instance() { return instance_.Get(); }

    // The cursor's position in screen pixels (origin bottom-left).
    Engine::Vector2 ScreenPosition() const;
    // Whether the sight is on screen (during an action).
    bool Showing() const;
    void Action();
    // A shot struck something that takes damage; `killed` when that ended an enemy.
    void Hit(bool killed);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    static inline Engine::Ref<GunCursorUI> instance_;
    double hitAt_ = -1, killAt_ = -1;  // unscaled time of the last hit and kill
};

// The row of bullet icons of the current action.
class UIBulletHolder : public Engine::Behaviour {
  public:
    static constexpr int kMaxBullets = 20;

    Engine::Ref<Engine::UI::Image> bulletItemUI;
    std::shared_ptr<Engine::Sprite> imageRemain;
    std::shared_ptr<Engine::Sprite> imageEmpty;
    Engine::Ref<Engine::Transform> bulletContainer;
    std::vector<Engine::Ref<Engine::UI::Image>> bulletList;

    // Set when created.
    static UIBulletHolder* Instance() { return instance_.Get(); }

    void Setup();
    void UpdateBulletRemain(int remain);
    Engine::UI::CanvasGroup* Group() const { return group_.Get(); }

    void Awake() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Ref<Engine::UI::CanvasGroup> group_;
    static inline Engine::Ref<UIBulletHolder> instance_;
};
