/*
 * Turns a shot into a ray cast through the cursor, then spreads the result to ammunition count,
 * HUD, sounds, damage or a pooled surface impact. The same ray, cast against a different layer
 * mask, runs each frame while the gun is open and decides when a neglected enemy answers, which
 * shuts the gun. The cursor and the bullet row are reached through static instances that may be
 * absent, so shooting still works without them. Both widgets poll the runner through SessionLink
 * every frame for visibility; the gun pushes only events to them: a shot, a hit, a new bullet
 * count.
 */
#include "gameplay/PlayerGun.h"

#include <algorithm>

#include "gameplay/ActionTrigger.h"
#include "gameplay/Damage.h"
#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameEvents.h"
#include "gameplay/Runner.h"
#include "gameplay/SessionLink.h"
#include "gameplay/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectLayout.h"
#include "platform/haptics/Haptics.h"
#include "progress/PlayerSettings.h"

using namespace Engine;

// ---- PlayerGun ----

void PlayerGun::Reflect(TypeBuilder& t) {
    // lastEnemyController and lastHitPosX are not registered: they are working state that
    // TrackEnemy fills in during play.
    t.Field("muzzleFX", &PlayerGun::muzzleFX);
    t.Field("impactObjFx", &PlayerGun::impactObjFx);
    t.Field("impacts", &PlayerGun::impacts);
    t.Field("bulletsRemain", &PlayerGun::bulletsRemain);
    t.Field("enemyLayer", &PlayerGun::enemyLayer);
    t.Field("layerCanHit", &PlayerGun::layerCanHit);
    t.Field("beginSound", &PlayerGun::beginSound);
    t.Field("soundShot", &PlayerGun::soundShot);
    t.Field("soundDropShell", &PlayerGun::soundDropShell);
    t.Field("soundHitFlesh", &PlayerGun::soundHitFlesh);
    t.Field("soundHitObject", &PlayerGun::soundHitObject);
    t.Field("soundEmpty", &PlayerGun::soundEmpty);
    t.Field("allowShooting", &PlayerGun::allowShooting);
    t.Method("Init", &PlayerGun::Init);
    t.Method("AllowShooting", &PlayerGun::AllowShooting);
}

// Shared by Shot and TrackEnemy, so the enemy being watched and the point being fired at come from
// the same line. Without a cursor instance the aim falls back to the middle of the screen. On
// false, `ray` is left unset and must not be used.
bool PlayerGun::AimRay(Ray& ray) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    GunCursorUI* cursor = GunCursorUI::Instance();
    const Vector2 point = cursor ? cursor->ScreenPosition() : Screen::size() * 0.5f;
    ray = cam->ScreenPointToRay(point);
    return true;
}

// Sets the count only: it neither opens the gun nor redraws the bullet row, which AllowShooting
// and UIBulletHolder::Setup do separately.
void PlayerGun::Init(int bullets) {
    bulletsRemain = bullets;
    SoundManager::PlaySfx(beginSound, 0.8f);
}

// True means a bullet was spent, even if it struck nothing. A shut gun returns silently, while an
// open but empty one clicks and warns; neither reports a Shot event, so listeners count real shots
// only.
bool PlayerGun::Shot() {
    if (!allowShooting) return false;
    const bool vibrate = PlayerSettings::VibrationOn();
    if (bulletsRemain <= 0) {
        SoundManager::PlaySfx(soundEmpty);
        if (vibrate) Haptics::Play(HapticTypes::Warning);
        return false;
    }
    // The count drops before the HUD call, so the row already shows the bullet as gone: firing
    // with 5 left draws 4 full icons.
    bulletsRemain -= 1;
    if (UIBulletHolder* hud = UIBulletHolder::Instance()) hud->UpdateBulletRemain(bulletsRemain);
    if (vibrate) Haptics::Play(HapticTypes::LightImpact);
    SoundManager::PlaySfx(soundShot);
    SoundManager::PlaySfx(soundDropShell);
    if (GunCursorUI* cursor = GunCursorUI::Instance()) cursor->Action();
    if (GameObject* fx = muzzleFX.Get()) {
        // Switching it off first makes the effect start over when the previous shot left it
        // active; SetActive(true) alone would change nothing then.
        fx->SetActive(false);
        fx->SetActive(true);
    }

    Ray ray;
    RaycastHit hit;
    // The order matters: AimRay has to fill `ray` before the cast reads it. A miss still cost a
    // bullet, so it is reported, without a target, and returns true.
    if (!AimRay(ray) || !Physics::Raycast(ray, hit, kAimDistance, layerCanHit) || !hit.collider) {
        GameEvents::Report(GameEvent::Kind::Shot);
        return true;
    }
    GameObject* target = hit.collider->gameObject();
    // Reported before the damage is dealt, so listeners hear of the shot ahead of whatever the hit
    // sets off.
    GameEvents::Report(GameEvent::Kind::Shot, target->GetName(), {}, hit.point);
    if (ICanTakeDamage* receiver = DamageReceiverOn(target)) {
        SoundManager::PlaySfx(soundHitFlesh, 0.6f);
        // Only a shot that does harm is marked: a body already falling, or a spent barrel, is not.
        auto* enemy = target->GetComponent<EnemyController>();
        auto* barrel = target->GetComponent<ExplosionBarrel>();
        // Must be read before TakeDamage, which can change these flags. Taken afterwards, a
        // killing shot would look like one into a body already dead and would get no mark; the
        // isDead test below it needs the opposite, the state after the damage.
        const bool harms = (enemy && !enemy->isDead) || (barrel && !barrel->isWorked);
        receiver->TakeDamage(1, Vector2(0, 0), gameObject(), hit.point);
        if (GunCursorUI* cursor = GunCursorUI::Instance(); cursor && harms)
            cursor->Hit(enemy && enemy->isDead);
    } else {
        SoundManager::PlaySfx(soundHitObject, 0.6f);
        Impact(hit);
    }
    return true;
}

// Picks the template by surface material, then takes an object from that template's pool, building
// the pool on first use. The last entry in `impacts` with a matching material and a usable
// template wins; with no match the default impactObjFx stays, and if that is empty too nothing is
// shown.
void PlayerGun::Impact(const RaycastHit& hit) {
    const std::string_view material = MaterialOf(hit.collider->gameObject());
    const ObjectTemplate* fx = &impactObjFx;
    for (const MaterialImpact& i : impacts)
        if (i.material == material && i.fx) fx = &i.fx;
    if (!*fx) return;
    // Pools are keyed by the template's address, not its content, so `impacts` must not be resized
    // or reordered once a pool exists: the stored pointers would no longer name the same
    // templates.
    auto pool = std::find_if(impactPools_.begin(), impactPools_.end(),
                             [&](const ImpactPool& p) { return p.fx == fx; });
    if (pool == impactPools_.end()) {
        using Pooler = Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>;
        const Kelvo::Common::PoolSource source =
            fx->prefab() ? Kelvo::Common::PoolSource(std::shared_ptr<const Prefab>(fx->prefab()))
                         : Kelvo::Common::PoolSource(fx->original());
        // No generated ids: they would draw on the engine's random numbers and change the run.
        auto pooler = std::make_unique<Pooler>(source, 0, nullptr, false, false);
        // Set before the first GetObject, so the pool never grows past the limit.
        pooler->MaxPooledObjects = kImpactsKept;
        pool = impactPools_.insert(impactPools_.end(), {fx, std::move(pooler)});
    }
    Kelvo::Common::PoolObjectBase* item = pool->pool->GetObject();
    if (!item) return;
    GameObject* go = item->gameObject();
    // Placed and turned before it starts over, so that it starts where it shows.
    go->SetActive(false);
    // A zero normal cannot be normalized without producing NaNs, so anything shorter than 0.5 is
    // replaced by straight up.
    const Vector3 normal =
        glm::length(hit.normal) > 0.5f ? glm::normalize(hit.normal) : Vector3(0, 1, 0);
    go->transform()->SetPosition(hit.point);
    // The right-hand factor acts first: the template's own rotation is applied, then the result is
    // swung so that its +y axis lies along the normal. On a floor, with normal (0, 1, 0), only the
    // template's rotation remains.
    go->transform()->SetRotation(Quaternion(Vector3(0, 1, 0), normal) * fx->Rotation());
    go->SetActive(true);
}

void PlayerGun::Update() {
    if (allowShooting) TrackEnemy();
}

// Remembers the live enemy under the cursor and where it was last touched, and makes it fire when
// the sight moves on. The ray tests enemyLayer alone, so objects on other layers do not hide an
// enemy here, whereas Shot stops at the first thing in layerCanHit.
void PlayerGun::TrackEnemy() {
    Ray ray;
    if (!AimRay(ray)) return;
    RaycastHit hit;
    EnemyController* tracked = lastEnemyController.Get();
    if (Physics::Raycast(ray, hit, kAimDistance, enemyLayer) && hit.collider) {
        EnemyController* seen = hit.collider->GetComponent<EnemyController>();
        // With no live enemy tracked, whatever is seen may take its place; with one tracked, only
        // that same enemy refreshes the hit position. A dead enemy is never taken up, and seeing
        // one leaves the record as it was.
        if (!tracked || tracked->isDead || seen == tracked) {
            if (seen && !seen->isDead) {
                lastEnemyController = seen;
                lastHitPosX = hit.point.x;
            }
            return;
        }
        // A live tracked enemy, and the cursor is now on another one: the first fires.
    } else {
        // Nothing under the cursor: only leaving a live enemy on its +x side lets it fire.
        if (!tracked || tracked->isDead || !(lastHitPosX > tracked->transform()->position().x))
            return;
    }
    // Both branches arrive here only with a live tracked enemy, so the pointer needs no test. For
    // an enemy at x = 10 last touched at 10.3, losing the sight leads here; last touched at 9.8,
    // it returned above and stays tracked. The gun shuts even when the session is not Playing and
    // no shot is fired back.
    if (SessionLink::State() == GameState::Playing) tracked->Shoot();
    allowShooting = false;
}

// ---- GunCursorUI ----

void GunCursorUI::Reflect(TypeBuilder& t) {
    t.Field("cursorImage", &GunCursorUI::cursorImage);
    t.Method("Action", &GunCursorUI::Action);
    t.Field("hitMarker", &GunCursorUI::hitMarker);
    t.Field("killPop", &GunCursorUI::killPop);
}

void GunCursorUI::Start() {
    instance_ = this;
    if (!anim) anim = GetComponent<Animator>();
}

void GunCursorUI::Update() {
    // Shown from an action's start, while its camera turns and before the gun opens, so that
    // the player sees where shots will go as the first targets come into view; gone once an
    // enemy fires back.
    Runner* p = SessionLink::Player();
    const PlayerGun* gun = p ? p->Gun() : nullptr;
    const bool aiming = gun && (gun->allowShooting || p->InAction());
    if (GameObject* cursor = cursorImage.Get())
        if (cursor->ActiveSelf() != aiming) cursor->SetActive(aiming);
    // Unscaled time matches the stamps Hit stores; scaled time would make the marks linger in slow
    // motion.
    const double now = Time::unscaledTime();
    if (GameObject* mark = hitMarker.Get()) {
        const bool on = hitAt_ >= 0 && now - hitAt_ < kHitMarkSeconds;
        if (mark->ActiveSelf() != on) mark->SetActive(on);
    }
    if (GameObject* pop = killPop.Get()) {
        // A negative stamp means no kill yet and is given the full duration as its age, which
        // keeps the ring off. Halfway through, at 0.15 s, the scale below is 1 + 0.8 * 0.5 = 1.4.
        const double age = killAt_ >= 0 ? now - killAt_ : kKillPopSeconds;
        const bool on = age < kKillPopSeconds;
        if (pop->ActiveSelf() != on) pop->SetActive(on);
        // Grows from the sight's size as it goes.
        const float s = 1.f + 0.8f * static_cast<float>(age / kKillPopSeconds);
        if (on) pop->transform()->localScale = Vector3(s, s, 1);
    }
}

void GunCursorUI::LateUpdate() {
    // Faint until the gun opens, a moment into the action, so that a tap it ignores reads as too
    // early rather than as a shot that went nowhere. After the frame's delayed calls, one of
    // which opens the gun.
    GameObject* cursor = cursorImage.Get();
    if (!cursor || !cursor->ActiveSelf()) return;
    Runner* p = SessionLink::Player();
    const PlayerGun* gun = p ? p->Gun() : nullptr;
    if (auto* image = cursor->GetComponent<UI::Image>())
        image->color.a = gun && gun->allowShooting ? 1.f : kClosedAlpha;
}

// Only stamps the times; Update turns them into visible marks. A later hit that does not kill
// leaves killAt_ alone, so a ring already popping runs to its end.
void GunCursorUI::Hit(bool killed) {
    hitAt_ = Time::unscaledTime();
    if (killed) killAt_ = hitAt_;
}

bool GunCursorUI::Showing() const {
    GameObject* cursor = cursorImage.Get();
    return cursor && cursor->ActiveInHierarchy();
}

// Without a cursor image the component's own object gives the point. A plain Transform's position
// is taken as screen pixels directly.
Vector2 GunCursorUI::ScreenPosition() const {
    GameObject* cursor = cursorImage ? cursorImage.Get() : gameObject();
    Transform* t = cursor->transform();
    if (auto* rect = dynamic_cast<RectTransform*>(t)) {
        // Computed from the rectangle data, so it is right before the next layout pass.
        const glm::vec4 p =
            UI::RectTransformUtility::LocalToScreenMatrix(rect) * glm::vec4(0, 0, 0, 1);
        return {p.x, p.y};
    }
    const Vector3 p = t->position();
    return {p.x, p.y};
}

void GunCursorUI::Action() {
    if (anim) anim->SetTrigger("action");
}

// ---- UIBulletHolder ----

void UIBulletHolder::Reflect(TypeBuilder& t) {
    t.Field("bulletItemUI", &UIBulletHolder::bulletItemUI);
    t.Field("imageRemain", &UIBulletHolder::imageRemain);
    t.Field("imageEmpty", &UIBulletHolder::imageEmpty);
    t.Field("bulletContainer", &UIBulletHolder::bulletContainer);
    t.Method("Setup", &UIBulletHolder::Setup);
    t.Method("UpdateBulletRemain", &UIBulletHolder::UpdateBulletRemain);
}

// Builds the whole row once, so that later actions only switch icons on and off. The template is
// destroyed after the copies are made from it.
void UIBulletHolder::Awake() {
    instance_ = this;
    Transform* container = bulletContainer.Get();
    if (UI::Image* item = bulletItemUI.Get()) {
        bulletList.clear();
        for (int i = 0; i < kMaxBullets; ++i)
            bulletList.emplace_back(Engine::Instantiate(*item, container));
        // Index 0 becomes the last icon created. Since UpdateBulletRemain empties the highest
        // shown index first, the icons are spent in creation order: with 5 shown, the first to
        // empty is index 4, the 16th copy made.
        std::reverse(bulletList.begin(), bulletList.end());
    }
    if (container) {
        UI::CanvasGroup* group = container->GetComponent<UI::CanvasGroup>();
        if (!group) group = container->gameObject()->AddComponent<UI::CanvasGroup>();
        group_ = group;
    }
    if (UI::Image* item = bulletItemUI.Get()) Object::Destroy(item->gameObject());
    if (group_) group_->alpha = 0;
}

void UIBulletHolder::Update() {
    Runner* p = SessionLink::Player();
    if (group_) group_->alpha = p && p->CurrentAction() ? 1.f : 0.f;
}

// Call it once the runner's current action is set: with none, every icon stays off.
void UIBulletHolder::Setup() {
    for (auto& icon : bulletList)
        if (icon) icon->gameObject()->SetActive(false);
    Runner* p = SessionLink::Player();
    ActionTrigger* action = p ? p->CurrentAction() : nullptr;
    if (!action) return;
    // The row holds 20 icons; bullets beyond them are not shown.
    const int shown = std::clamp(action->allowBullet, 0, static_cast<int>(bulletList.size()));
    for (int i = 0; i < shown; ++i)
        if (bulletList[i]) bulletList[i]->gameObject()->SetActive(true);
    UpdateBulletRemain(action->allowBullet);
}

// Counts above the row's length leave every icon full: at 25 nothing looks spent, and with 20
// icons index 19 is the first to empty, when the count reaches 19.
void UIBulletHolder::UpdateBulletRemain(int remain) {
    for (size_t i = 0; i < bulletList.size(); ++i)
        if (UI::Image* icon = bulletList[i].Get())
            icon->sprite = static_cast<int>(i) < remain ? imageRemain : imageEmpty;
}
