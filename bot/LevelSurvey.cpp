#include "bot/LevelSurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "bot/LevelRun.h"
#include "gameplay/ActionTrigger.h"
#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameManager.h"
#include "gameplay/Hostage.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

using namespace Engine;

namespace {

// How far to either side of the aim ray a hostage counts as in the line of fire.
constexpr float kShotWidth = 0.15f;
// How far from its feet a falling body reaches: its height and a little.
constexpr float kFallReach = 2.3f;
// The camera counts as inside a mesh when this close to its volume (about its near plane).
constexpr float kCameraMargin = 0.15f;

// Half the size of a mesh's volume in its own space (a box around round shapes).
Vector3 HalfExtent(const MeshRenderer& m) {
    switch (m.kind) {
        case MeshKind::Box:
        case MeshKind::Ramp:
            return m.size * 0.5f;
        case MeshKind::Sphere:
            return Vector3(m.radius);
        case MeshKind::Cylinder:
            return {m.radius, m.height / 2, m.radius};
        case MeshKind::Capsule:
            return {m.radius, std::max(m.height / 2, m.radius), m.radius};
    }
    return Vector3(0);
}

// A mesh's volume where it stands: its model matrix, the inverse and its half size.
struct Volume {
    glm::mat4 model{1}, inverse{1};
    Vector3 half{0}, scale{1};

    explicit Volume(const MeshRenderer& m)
        : model(m.ModelMatrix()),
          inverse(glm::inverse(model)),
          half(HalfExtent(m)),
          scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                glm::length(Vector3(model[2]))) {}

    bool Holds(Vector3 camera) const {
        const float reach = glm::length(half * scale) + kCameraMargin;
        if (glm::distance(Vector3(model[3]), camera) > reach) return false;
        const Vector3 local = Vector3(inverse * glm::vec4(camera, 1));
        const Vector3 limit = half + kCameraMargin / glm::max(scale, Vector3(1e-6f));
        return std::abs(local.x) <= limit.x && std::abs(local.y) <= limit.y &&
               std::abs(local.z) <= limit.z;
    }
};

// A solid mesh's path below the level's root, for messages.
std::string PathOf(const GameObject& go) {
    std::string path = go.GetName();
    for (const Transform* t = go.transform()->parent(); t && t->parent(); t = t->parent())
        path = t->gameObject()->GetName() + "/" + path;
    return path;
}

// The watcher's state across frames.
struct Watch {
    struct Enemy {
        EnemyController* e;
        size_t target;  // in the survey's targets
        bool tracked = false, fired = false;
        float lastHitX = 0;
    };
    bool started = false;
    int enemyMask = 0;
    double now = 0;  // real seconds since the run started
    std::string action;
    double actionStart = 0;
    std::vector<Enemy> enemies;
    std::map<const ExplosionBarrel*, size_t> barrels;
    int hostageMask = 0;
    // The solid meshes the camera must stay out of, with where they stand along x: far ones are
    // passed over without a closer look. Characters move, so theirs are looked up by their root,
    // and passed over when the camera is beyond a body's reach of its feet.
    struct Solid {
        Ref<MeshRenderer> mesh;
        Ref<Transform> root;  // the character it belongs to; none for things that stand still
        float x = 0;
        float reach = 0;  // from its centre, or from its character's feet
        // Where a thing that stands still stands, taken once: the camera is checked against
        // every solid every frame.
        std::optional<Volume> still;
    };
    std::vector<Solid> solids;
    std::set<std::string> reported;
};

// The character (the object with the animator) a mesh is part of, or none.
Transform* CharacterOf(const MeshRenderer& m) {
    for (Transform* t = m.transform(); t; t = t->parent())
        if (t->GetComponent<Animator>()) return t;
    return nullptr;
}

// Reports the first time the camera, at `at`, is inside a solid mesh, naming `when`.
void CheckCamera(Watch& w, LevelSurvey& s, Vector3 at, const std::string& when) {
    // A character's meshes come one after another: its feet are looked up once for them all.
    const Transform* lastRoot = nullptr;
    Vector3 feet(0);
    for (const Watch::Solid& solid : w.solids) {
        const Transform* root = solid.root.Get();
        if (root && root != lastRoot) {
            lastRoot = root;
            feet = root->position();
        }
        if (root ? glm::distance(feet, at) > solid.reach + kCameraMargin
                 : std::abs(solid.x - at.x) > solid.reach + kCameraMargin)
            continue;
        MeshRenderer* m = solid.mesh.Get();
        if (!m || !m->Enabled() || !m->gameObject()->ActiveInHierarchy()) continue;
        if (!(solid.still ? solid.still->Holds(at) : Volume(*m).Holds(at))) continue;
        const std::string path = PathOf(*m->gameObject());
        if (w.reported.insert("camera " + when + path).second)
            s.cameraInside.push_back(when + ": " + path);
    }
}

// The cameras that show a death never run in the survey: where they stand is checked instead.
// A hostage falls up to its own height from its feet; its camera must stay out of that reach.
void CheckDeathCameras(Watch& w, LevelSurvey& s) {
    for (EnemyController* e : FindObjectsOfType<EnemyController>())
        if (GameObject* cam = e->vcamBack.Get())
            CheckCamera(w, s, cam->transform()->position(), e->GetName() + "'s fire camera");
    for (Hostage* h : FindObjectsOfType<Hostage>())
        if (GameObject* cam = h->vcamFront.Get()) {
            const Vector3 at = cam->transform()->position();
            CheckCamera(w, s, at, h->GetName() + "'s death camera");
            if (glm::distance(at, h->transform()->position()) < kFallReach)
                s.cameraInside.push_back(h->GetName() +
                                         "'s death camera: within reach of its fall");
        }
}

void Start(Watch& w, LevelSurvey& s) {
    w.started = true;
    PlayerController* p = GameManager::Player();
    if (PlayerGun* gun = p ? p->playerGun.Get() : nullptr) {
        // Nobody fires back, so the runner sees the whole course.
        w.enemyMask = gun->enemyLayer;
        gun->enemyLayer = 0;
    }
    for (EnemyController* e : FindObjectsOfType<EnemyController>()) {
        w.enemies.push_back({e, s.targets.size()});
        TargetWindow t;
        t.name = e->GetName();
        t.kind = "enemy";
        s.targets.push_back(t);
    }
    for (Hostage* h : FindObjectsOfType<Hostage>())
        w.hostageMask |= 1 << h->gameObject()->layer;
    for (MeshRenderer* m : FindObjectsOfType<MeshRenderer>()) {
        if (m->unlit || m->color.a < 1) continue;
        const glm::mat4 model = m->ModelMatrix();
        const Vector3 scale(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                            glm::length(Vector3(model[2])));
        Watch::Solid solid{m, CharacterOf(*m), model[3].x, glm::length(HalfExtent(*m) * scale),
                           std::nullopt};
        if (solid.root)
            solid.reach = 2.5f;  // a body stays within this of its feet
        else
            solid.still.emplace(*m);
        w.solids.push_back(solid);
    }
    for (ExplosionBarrel* b : FindObjectsOfType<ExplosionBarrel>()) {
        w.barrels[b] = s.targets.size();
        TargetWindow t;
        t.name = b->GetName();
        t.kind = "barrel";
        s.targets.push_back(t);
    }
    CheckDeathCameras(w, s);
}

// The action's end: an enemy still waiting to fire back carries its threat into the next one.
void EndAction(Watch& w, LevelSurvey& s) {
    for (Watch::Enemy& e : w.enemies)
        if (e.tracked && !e.fired && s.targets[e.target].action == w.action) {
            s.targets[e.target].carriedOver = true;
            e.fired = true;  // it fires at the start of the next action; stop following it
        }
    w.action.clear();
}

void Observe(Watch& w, LevelSurvey& s) {
    if (!w.started) Start(w, s);
    w.now += FrameDriver::kFixedStep;
    PlayerController* p = GameManager::Player();
    PlayerGun* gun = p ? p->playerGun.Get() : nullptr;
    if (!p || !gun) return;

    if (Camera* cam = Camera::main())
        CheckCamera(w, s, cam->transform()->position(),
                    w.action.empty() ? std::string("running") : w.action);

    ActionTrigger* trigger = p->currentTrigger.Get();
    const std::string action = trigger ? trigger->GetName() : std::string();
    if (action != w.action) {
        if (!w.action.empty()) EndAction(w, s);
        if (!action.empty()) {
            w.action = action;
            w.actionStart = w.now;
            s.actions.push_back({.action = action});
        }
    }
    if (w.action.empty()) return;
    const double t = w.now - w.actionStart;

    Ray ray;
    if (!PlayerGun::AimRay(ray)) return;
    RaycastHit hit;
    const bool any =
        Physics::Raycast(ray, hit, PlayerGun::kAimDistance, gun->layerCanHit) && hit.collider;
    GameObject* first = any ? hit.collider->gameObject() : nullptr;
    auto* firstEnemy = first ? first->GetComponent<EnemyController>() : nullptr;
    auto* firstBarrel = first ? first->GetComponent<ExplosionBarrel>() : nullptr;
    // The cursor shows only while the gun is open.
    if ((firstEnemy || firstBarrel) && gun->allowShooting && s.actions.back().firstTarget < 0)
        s.actions.back().firstTarget = t;

    // A hostage close behind the enemy under the cursor takes a shot that goes on past it.
    if (firstEnemy) {
        const int hostageMask = w.hostageMask;
        RaycastHit behind;
        if (hostageMask &&
            Physics::SphereCast(hit.point + ray.direction * kShotWidth, kShotWidth, ray.direction,
                                behind, PlayerGun::kAimDistance, hostageMask) &&
            behind.collider) {
            const std::string pair =
                behind.collider->gameObject()->GetName() + " behind " + firstEnemy->GetName();
            if (w.reported.insert(pair).second)
                s.hostagesBehind.push_back(pair + " (" + action + ")");
        }
    }

    if (!gun->allowShooting) return;
    if (firstBarrel && !firstBarrel->isWorked) {
        TargetWindow& b = s.targets[w.barrels[firstBarrel]];
        if (b.hittable < 0) b.action = action, b.hittable = t;
        b.firesBack = t;  // for barrels: the last moment it could be hit
    }
    RaycastHit seen;
    const bool sawEnemy =
        Physics::Raycast(ray, seen, PlayerGun::kAimDistance, w.enemyMask) && seen.collider;
    EnemyController* under = sawEnemy ? seen.collider->GetComponent<EnemyController>() : nullptr;
    for (Watch::Enemy& e : w.enemies) {
        TargetWindow& tw = s.targets[e.target];
        if (e.fired) continue;
        if (firstEnemy == e.e && tw.hittable < 0) tw.hittable = t;
        if (!e.tracked) {
            if (under == e.e) {
                e.tracked = true;
                e.lastHitX = seen.point.x;
                tw.action = action;
            }
            continue;
        }
        // Followed as the gun would follow it, as if every other enemy were still alive.
        if (under == e.e) {
            e.lastHitX = seen.point.x;
        } else if (under || e.lastHitX > e.e->transform()->position().x) {
            e.fired = true;
            tw.firesBack = t;
        }
    }
}

}  // namespace

double TargetWindow::Window() const {
    if (hittable < 0) return -1;
    if (kind == "barrel") return firesBack - hittable;
    return firesBack < 0 ? -1 : firesBack - hittable;
}

namespace {

// The survey hears every frame of the run, after it has run.
class SurveyTaps final : public TapSource {
  public:
    SurveyTaps(Watch& watch, LevelSurvey& survey) : watch_(watch), survey_(survey) {}
    bool BeforeFrame(FrameDriver&) override { return true; }
    void AfterFrame(FrameDriver&) override { Observe(watch_, survey_); }

  private:
    Watch& watch_;
    LevelSurvey& survey_;
};

}  // namespace

LevelSurvey SurveyLevel(int levelIndex, const std::string& assets) {
    LevelSurvey survey;
    Watch watch;
    SurveyTaps surveyor(watch, survey);
    RunOptions options;
    options.bot = false;
    options.assets = assets;
    options.taps = {{0, 0, {270, 480}}};  // the touch that starts play, and no other
    options.framesAfterEnd = 90;          // the finish camera's move
    options.watcher = &surveyor;
    options.lessonLearnt = true;  // the level's own pace, not the lesson's
    const RunOutcome run = RunLevel(levelIndex, options);
    survey.error = run.error;
    survey.finished = run.won;
    if (!watch.action.empty()) EndAction(watch, survey);
    return survey;
}

double WindowFloor(int levelIndex) {
    return levelIndex == 0 ? 0.5 : 0.25;
}

std::pair<double, double> WindowFigures(const LevelSurvey& survey) {
    std::vector<double> windows;
    for (const TargetWindow& t : survey.targets)
        if (t.Window() >= 0) windows.push_back(t.Window());
    if (windows.empty()) return {-1, -1};
    std::sort(windows.begin(), windows.end());
    return {windows.front(), windows[windows.size() / 2]};
}

void JudgeSurvey(const std::string& path, int levelIndex, const LevelSurvey& s,
                 std::vector<std::string>& problems) {
    auto problem = [&](const std::string& what) { problems.push_back(path + ": " + what); };
    auto seconds = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", v);
        return std::string(text);
    };
    if (!s.error.empty()) {
        problem("cannot be surveyed: " + s.error);
        return;
    }
    if (!s.finished) problem("the runner does not reach the finish when nobody fires");
    const double floor = WindowFloor(levelIndex);
    for (const TargetWindow& t : s.targets) {
        const std::string who = t.kind + " '" + t.name + "'";
        if (t.hittable < 0) {
            problem(who + " can never be hit");
        } else if (t.carriedOver) {
            problem(who + " would still fire back after its action '" + t.action + "' ends");
        } else if (t.Window() < floor) {
            problem(who + " can be hit for " + seconds(t.Window()) + " only, less than " +
                    seconds(floor));
        }
    }
    for (const ActionPace& a : s.actions)
        if (a.firstTarget < 0 || a.firstTarget > kFirstTargetWithin)
            problem("action '" + a.action + "' brings its first target under the cursor " +
                    (a.firstTarget < 0 ? std::string("never") : "after " + seconds(a.firstTarget)) +
                    ", later than " + seconds(kFirstTargetWithin) + " into slow motion");
    for (const std::string& h : s.hostagesBehind)
        problem("hostage in the line of fire: " + h);
    for (const std::string& c : s.cameraInside)
        problem("the camera passes through a mesh (" + c + ")");
}
