/*
 * Checks the levels in list order and gathers readable problems plus a report for each level asked
 * for. Every level examined in full is opened in a short-lived runtime, where StaticChecks works
 * from geometry alone: it turns each action into a stretch of the runner's path and tests whether
 * the cursor ray sweeps over the enemies. If play is asked for, the bot then plays the level and a
 * survey measures how long its targets stay open. The loop carries the behaviours met so far and
 * the previous report forward, so levels must be visited in ascending order.
 */
#include "bot/LevelValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <tuple>

#include "app/Frame.h"
#include "bot/LevelRun.h"
#include "bot/LevelSurvey.h"
#include "gameplay/ActionTrigger.h"
#include "gameplay/EnemyController.h"
#include "gameplay/ExplosionBarrel.h"
#include "gameplay/GameManager.h"
#include "gameplay/Hostage.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "gameplay/SurfaceMaterial.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

using namespace Engine;

namespace {

// How much longer a level's median window may be than the level before's.
constexpr double kWindowLeeway = 0.1;

// Where along x the runner is while an action runs: from the moment the gun opens (the shooting
// delay after entering the trigger) to the action's end.
struct ActionSpan {
    ActionTrigger* trigger = nullptr;
    float enter = 0;  // runner x on entering the trigger
    float open = 0;   // runner x when the gun opens
    float end = 0;    // runner x when the action ends
};

// Works out the span from the trigger's placement and the player's settings without running the
// game. All three positions are world x values, and the runner is taken to move towards positive x
// at moveSpeed.
ActionSpan SpanOf(ActionTrigger& t, const PlayerController& p) {
    ActionSpan s;
    s.trigger = &t;
    const float x = t.transform()->position().x;
    // Distance from the trigger's origin back to the near face of its box, so a shifted box centre
    // counts. With x = 10, size 2, scale 1 and centre 0.5 it is 1 - 0.5 = 0.5; a runner of radius
    // 0.4 then enters at 10 - 0.5 - 0.4 = 9.1.
    float half = 0.5f;
    if (auto* box = t.GetComponent<BoxCollider>())
        half = std::abs(box->size.value().x * t.transform()->lossyScale().x) / 2 -
               box->center.value().x * t.transform()->lossyScale().x;
    float radius = 0.4f;
    if (auto* cc = p.characterController()) radius = cc->radius;
    s.enter = x - half - radius;
    s.open = s.enter + p.moveSpeed * PlayerController::kShootingDelay;
    // Relies on gravity being negative. Take-off speed is sqrt(2 * height * g) and the flight
    // lasts twice that over g: a height of 2 with gravity -16 gives 2 * 8 / 16 = 1 s.
    if (IsJump(t.motionAction)) {
        // The turn (in real time), the hold (in game time), then until the runner lands.
        const float air = 2 * std::sqrt(2 * t.JumpHeight * -p.gravity) / -p.gravity;
        // The turn is in real seconds, so slowMotion scales it to game time before the hold is
        // added; moveSpeed covers distance in game time.
        const float turnAndHold =
            PlayerController::kJumpTurnSeconds * p.slowMotion + PlayerController::kJumpHoldSeconds;
        // The action lasts until both the hold and the flight are over, so the longer one sets the
        // end.
        s.end = s.enter + p.moveSpeed * std::max(turnAndHold, air);
    } else {
        // Measured from the trigger's origin, not from where the runner enters.
        s.end = x + t.activeDistance;
    }
    return s;
}

// Whether the cursor's ray, from the action camera carried along the span, passes `at` (the
// foot of an upright capsule `height` tall and `radius` wide).
bool SweepPasses(const ActionSpan& span, const PlayerController& p, Vector3 at, float height,
                 float radius) {
    GameObject* cam = p.ActionCamera(span.trigger->motionAction);
    Camera* main = Camera::main();
    if (!cam || !main) return false;
    // The camera keeps this offset from the runner and does not turn along the span, so one ray
    // can be slid along x instead of being cast again for each position.
    const Vector3 offset = cam->transform()->position() - p.transform()->position();
    float fov = main->fieldOfView;
    if (auto* vc = cam->GetComponent<VirtualCamera>()) fov = vc->fieldOfView;
    GunCursorUI* cursor = GunCursorUI::Instance();
    const Vector2 s = Screen::size();
    // The same fitting to the screen's shape as a view needs before a screen point can become a
    // ray; a screen without height passes an aspect of 0. Without a cursor the middle of the
    // screen is aimed at.
    fov = FittedFieldOfView(fov, main->fitAspect, s.y > 0 ? s.x / s.y : 0);
    const Vector2 point = cursor ? cursor->ScreenPosition() : s * 0.5f;
    const Ray ray = ViewRay(span.trigger->transform()->position() + offset,
                            cam->transform()->rotation(), fov, main->nearClipPlane, point, s);
    const Vector3 dir = ray.direction;
    // A ray almost parallel to the target's z plane has no usable crossing, and dividing by dir.z
    // would blow up.
    if (std::abs(dir.z) < 1e-4f) return false;
    const Vector3 origin = ray.origin;
    // Where the ray crosses the plane z = at.z. Zero or less lies behind the camera, and beyond
    // the aim distance a shot would not reach.
    const float t = (at.z - origin.z) / dir.z;
    if (t <= 0 || t > PlayerGun::kAimDistance) return false;
    // In a jump the camera is taken to rise with the runner, so the ray covers a band of heights,
    // and touching the body anywhere in that band is enough.
    const float rise = IsJump(span.trigger->motionAction) ? span.trigger->JumpHeight : 0.f;
    const float yLow = origin.y + t * dir.y, yHigh = yLow + rise;
    if (yHigh < at.y || yLow > at.y + height) return false;
    // The ray was built with the runner at the trigger, so its crossing is shifted to the span's
    // two ends. With the trigger at 10, open 9.5, end 14 and a crossing at 12, the sweep runs from
    // 11.5 to 16.
    const float x0 = span.open - span.trigger->transform()->position().x + origin.x + t * dir.x;
    const float x1 = span.end - span.trigger->transform()->position().x + origin.x + t * dir.x;
    // Half the radius is allowed at either end, so a body barely brushed by the sweep does not
    // count as passed.
    return at.x >= x0 - radius / 2 && at.x <= x1 + radius / 2;
}

// What a level holds, for the checks that compare levels.
struct LevelContents {
    int enemies = 0;
    std::set<std::string> behaviours;
};

// Every behaviour BehavioursOf names.
constexpr size_t kBehaviourKinds = 7;

// Enemies, barrels and hostages are looked up in the current runtime; only the actions are handed
// in. A name added here must also raise kBehaviourKinds, or ValidateLevels stops looking at
// earlier levels too soon and reports an old behaviour as new.
std::set<std::string> BehavioursOf(const std::vector<ActionTrigger*>& actions) {
    std::set<std::string> out;
    using S = EnemyController::START_STATE;
    using M = EnemyController::MOVING;
    for (EnemyController* e : FindObjectsOfType<EnemyController>()) {
        if (e->startState == S::Crouch || e->action == M::toCrouch || e->action == M::toStand)
            out.insert("crouching");
        if (e->startState == S::Prone || e->action == M::toProne) out.insert("prone");
        if (e->action == M::toRightSide || e->action == M::toLeftSide) out.insert("moving");
    }
    if (!FindObjectsOfType<ExplosionBarrel>().empty()) out.insert("barrels");
    if (!FindObjectsOfType<Hostage>().empty()) out.insert("hostages");
    for (ActionTrigger* t : actions) {
        if (IsJump(t->motionAction)) out.insert("jumps");
        if (t->motionAction == ShootingActions::SlidingLeft ||
            t->motionAction == ShootingActions::SlidingRight)
            out.insert("slides");
    }
    return out;
}

// Needs the level open in the current runtime. Problems are appended to the caller's list, and the
// returned contents feed the bot check and the comparison between levels.
LevelContents StaticChecks(const std::string& path, int extraBullets,
                           std::vector<std::string>& problems) {
    auto problem = [&](const std::string& what) { problems.push_back(path + ": " + what); };
    bool finish = false;
    for (auto& o : Runtime::Current().Objects())
        if (o && o->ActiveInHierarchy() && o->CompareTag("Finish"))
            for (auto& c : o->Components())
                if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isTrigger)
                    finish = true;
    if (!finish) problem("no finish (a trigger volume tagged \"Finish\")");

    for (SurfaceMaterial* s : FindObjectsOfType<SurfaceMaterial>())
        if (!IsKnownMaterial(s->material)) {
            std::string known;
            for (std::string_view m : KnownMaterials())
                known += (known.empty() ? "" : ", ") + std::string(m);
            problem("'" + s->GetName() + "' is made of an unknown material '" + s->material +
                    "' (known: " + known + ")");
        }

    PlayerController* player = GameManager::Player();
    if (!player) {
        problem("no player character");
        // Spans need the player's speed and cameras, so nothing further can be checked; empty
        // contents also keep the later enemy count at 0.
        return {};
    }
    std::vector<ActionSpan> spans;
    for (ActionTrigger* t : FindObjectsOfType<ActionTrigger>()) {
        // Takes out the bonus already in allowBullet, so that the caller's extraBullets is not
        // added on top of it. An allowance of 6 with a bonus of 2 has a base of 4, and 3 extra are
        // then judged as 7.
        const int base = t->allowBullet - GameManager::ExtraBullets;
        if (base + extraBullets > UIBulletHolder::kMaxBullets)
            problem("action '" + t->GetName() + "' allows " + std::to_string(base) +
                    " bullets, more than the HUD's " + std::to_string(UIBulletHolder::kMaxBullets) +
                    " with " + std::to_string(extraBullets) + " extra");
        spans.push_back(SpanOf(*t, *player));
    }
    // In order of entry, comparing neighbours is enough: a span reaching past its neighbour into a
    // later one also reaches the neighbour. An end at 14 and an entry at 14.3 are too close, since
    // 14.5 is the earliest allowed.
    std::sort(spans.begin(), spans.end(),
              [](const ActionSpan& a, const ActionSpan& b) { return a.enter < b.enter; });
    // Half a unit of running at full speed lets the running camera come back between actions.
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].enter < spans[i - 1].end + 0.5f)
            problem("actions '" + spans[i - 1].trigger->GetName() + "' and '" +
                    spans[i].trigger->GetName() + "' overlap");

    for (EnemyController* e : FindObjectsOfType<EnemyController>()) {
        float height = 1.8f, radius = 0.4f;
        if (auto* cap = e->GetComponent<CapsuleCollider>())
            height = cap->height, radius = cap->radius;
        // An enemy that steps aside may be passed at its start or at its destination; points in
        // between are not tried. Moving left by 2 with its right along +x, one at x = 20 is also
        // tried at 18.
        std::vector<Vector3> places{e->transform()->position()};
        if (e->action == EnemyController::MOVING::toRightSide ||
            e->action == EnemyController::MOVING::toLeftSide) {
            const float sign = e->action == EnemyController::MOVING::toLeftSide ? -1.f : 1.f;
            places.push_back(places[0] + e->transform()->right() * e->moveDistance * sign);
        }
        bool reached = false;
        for (const ActionSpan& s : spans)
            for (const Vector3& at : places)
                reached = reached || SweepPasses(s, *player, at, height, radius);
        if (!reached) problem("enemy '" + e->GetName() + "' is passed by no action's sweep");
    }
    return {static_cast<int>(FindObjectsOfType<EnemyController>().size()),
            BehavioursOf(FindObjectsOfType<ActionTrigger>())};
}

std::string Seconds(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", v);
    return text;
}

// The bot must win the level and kill every enemy on the way.
void BotChecks(const std::string& path, int index, int enemies, const std::string& assets,
               TapSource* watcher, std::vector<std::string>& problems) {
    // Extra bullets stay at the default of 0, so the level has to be winnable without a bonus.
    RunOptions options;
    options.assets = assets;
    options.watcher = watcher;
    options.lessonLearnt = true;  // the level as a returning player meets it
    RunOutcome run = RunLevel(index, options);
    // Kills are compared only after a win, as a run cut short leaves enemies alive anyway.
    if (!run.won)
        problems.push_back(path + ": the bot does not win it (" +
                           (run.lost            ? "lost"
                            : run.error.empty() ? "frame limit"
                                                : run.error) +
                           " after " + std::to_string(run.frames) + " frames)");
    else if (run.kills < enemies)
        problems.push_back(path + ": the bot wins it with " + std::to_string(enemies - run.kills) +
                           " of " + std::to_string(enemies) + " enemies left alive");
}

}  // namespace

// `only` counts from 0 and a negative value means every level, while messages number levels from
// 1. Without `play` just the static checks and the comparison of behaviours are made.
LevelValidation ValidateLevels(bool play, int extraBullets, const std::string& assets, int only,
                               TapSource* watcher) {
    LevelValidation v;
    std::vector<std::string> paths;
    {
        // The block ends this runtime before the loop creates others; the copied paths outlive it.
        App::HeadlessRuntime rt;
        RunScope scope(assets, 0);
        LevelsList* list = LevelsList::Instance();
        if (!list) return {{"Levels-List: the asset is missing"}, {}};
        paths = list->LevelsPaths;
    }
    if (paths.empty()) v.problems.push_back("Levels-List: no levels");
    if (only >= static_cast<int>(paths.size())) {
        v.problems.push_back("Levels-List: there is no level " + std::to_string(only + 1));
        return v;
    }
    const size_t end = only < 0 ? paths.size() : static_cast<size_t>(only) + 1;
    std::set<std::string> met;  // behaviours of the levels before
    std::optional<LevelReport> previous;
    for (size_t i = 0; i < end; ++i) {
        // With one level asked for, the levels before it are only looked at for what it is
        // compared with: the behaviours they bring, and the windows of the one just before.
        const bool reported = only < 0 || static_cast<int>(i) == only;
        // With only = 4, levels 0 to 2 are read for their behaviours, level 3 is also measured,
        // and level 4 is reported.
        const bool before = !reported && i + 1 == static_cast<size_t>(only);
        // Once the levels before have brought every behaviour, the others before tell nothing.
        if (!reported && !before && met.size() == kBehaviourKinds) continue;
        // Problems of levels that were not asked for land in `found` and are dropped with it.
        std::vector<std::string> found;
        std::vector<std::string>& problems = reported ? v.problems : found;
        LevelReport report;
        report.path = paths[i];
        LevelContents contents;
        {
            App::HeadlessRuntime rt;
            RunScope scope(assets, 0);

            // Only what it brings counts here: its template alone, without the game scene.
            if (!reported && !before) {
                if (auto prefab = Resources::Load<Prefab>(paths[i]); prefab && Instantiate(*prefab))
                    contents.behaviours = BehavioursOf(FindObjectsOfType<ActionTrigger>());
            } else if (auto error = OpenLevel(static_cast<int>(i))) {
                problems.push_back(paths[i] + ": " + *error);
                continue;
            } else if (!Resources::Load<Prefab>(paths[i])) {
                problems.push_back(paths[i] + ": the template does not load");
                continue;
            } else {
                // One frame without taps runs first, so the checks read the scene after it has
                // been stepped once.
                FrameDriver(rt).Run({}, 1);
                contents = StaticChecks(paths[i], extraBullets, problems);
            }
        }
        // The insert comes before the test of i, so the first level fills `met` without being
        // charged with introducing anything.
        for (const std::string& b : contents.behaviours)
            if (met.insert(b).second && i > 0) report.introduces.push_back(b);
        if (report.introduces.size() > 1) {
            std::string list;
            for (const std::string& b : report.introduces)
                list += (list.empty() ? "" : ", ") + b;
            problems.push_back(paths[i] + ": brings in " +
                               std::to_string(report.introduces.size()) +
                               " new behaviours at once (" + list + "); one level, one new thing");
        }
        if (play && (reported || before)) {
            // The level before is only measured, for its windows.
            if (reported)
                BotChecks(paths[i], static_cast<int>(i), contents.enemies, assets, watcher,
                          problems);
            // Opens the level again in its own runtime, with nobody shooting, so the bot's kills
            // cannot affect the measured windows.
            const LevelSurvey survey = SurveyLevel(static_cast<int>(i), assets);
            JudgeSurvey(paths[i], static_cast<int>(i), survey, problems);
            report.targets = static_cast<int>(survey.targets.size());
            // The pair is shortest first, then median. A previous median of 0.60 s allows up to
            // 0.70 s here, so 0.75 s is reported; a level without windows yields -1 and cannot
            // exceed the limit.
            std::tie(report.shortestWindow, report.medianWindow) = WindowFigures(survey);
            // Harder means less time on a target, never more (a little leeway for the level
            // that brings in something new).
            if (previous && previous->medianWindow >= 0 &&
                report.medianWindow > previous->medianWindow + kWindowLeeway)
                problems.push_back(paths[i] + ": its median window (" +
                                   Seconds(report.medianWindow) + ") is longer than " +
                                   previous->path + "'s (" + Seconds(previous->medianWindow) + ")");
        }
        if (reported) v.levels.push_back(report);
        // Kept for unreported levels too, because the level just before the one asked for supplies
        // the median to compare with.
        previous = report;
    }
    return v;
}
