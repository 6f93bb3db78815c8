/*
 * Answers scene queries by passing them to the running game's World and turning its hits into
 * collider and transform references. The casts sync the World before PrepareCast, because the
 * length limit comes from the broad phase's bounds, which must include colliders that just moved.
 * The World then answers with a fraction of the shortened length, and Fill receives that fraction
 * times the same length. Bodies and the default for triggers live in the World; nothing is kept
 * here between calls.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::Body;
using PhysicsDetail::Filter;
using PhysicsDetail::Finite;
using PhysicsDetail::Hit;
using PhysicsDetail::ToBt;
using PhysicsDetail::World;

namespace {

Filter MakeFilter(const World& w, int mask, QueryTriggerInteraction triggers) {
    Filter f;
    f.mask = static_cast<unsigned>(mask);
    // Ignore fails both tests; UseGlobal reads the World's flag at each query, so a change takes
    // effect at the next one.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}

// A usable direction and length, or false for a query that can meet nothing.
bool PrepareCast(const World& w, const Vector3& origin, Vector3& direction, float& maxDistance) {
    // NaN needs its own test because NaN <= 0 is false. Infinity passes and is cut down below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0)
        return false;
    float len = glm::length(direction);
    if (len < 1e-12f) return false;
    // With a unit direction, maxDistance is in world units: direction (0, 0, 5) with maxDistance
    // 10 reaches 10 units, not 50.
    direction /= len;
    // An endless ray stops past the last collider, which keeps Bullet's arithmetic finite.
    maxDistance = std::min(maxDistance, w.Reach(origin));
    return true;
}

// Call only after a query that returned true, since h.body is null otherwise. On a miss the
// caller's RaycastHit therefore keeps its old contents.
void Fill(RaycastHit& out, const Hit& h, float distance) {
    out.point = h.point;
    out.normal = h.normal;
    out.distance = distance;
    out.collider.Reset(h.body->collider);
    out.transform.Reset(h.body->collider->transform());
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    World& w = World::Current();
    w.Sync();
    if (!PrepareCast(w, origin, direction, maxDistance)) return false;
    Hit h;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    if (!w.Ray(from, to, MakeFilter(w, layerMask, triggers), h)) return false;
    // PrepareCast has shortened maxDistance in place, so an endless ray cut to 50 that hits at
    // fraction 0.2 reports 10.
    Fill(hit, h, maxDistance * h.fraction);
    return true;
}

bool Physics::RaycastDown(Vector3 origin, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction triggers) {
    World& w = World::Current();
    w.Sync();
    Vector3 down(0, -1, 0);
    // The direction is already valid here; the call checks the origin and length and limits an
    // endless probe.
    if (!PrepareCast(w, origin, down, maxDistance)) return false;
    Hit h;
    if (!w.DownRay(origin, maxDistance, MakeFilter(w, layerMask, triggers), h)) return false;
    Fill(hit, h, maxDistance * h.fraction);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    if (std::isnan(radius) || radius < 0) return false;
    // A zero radius becomes a plain ray, before Sync because Raycast syncs itself.
    if (radius == 0) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    World& w = World::Current();
    w.Sync();
    if (!std::isfinite(radius) || !PrepareCast(w, origin, direction, maxDistance)) return false;
    btSphereShape sphere(radius);
    Hit h;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    // The true drops hits at fraction 0, which are colliders overlapped at the start.
    if (!w.Sweep(sphere, from, to, MakeFilter(w, layerMask, triggers), true, h)) return false;
    // This is the travel of the sphere's centre: radius 0.5 dropped from 3 above a floor gives
    // about 2.5.
    Fill(hit, h, maxDistance * h.fraction);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    World& w = World::Current();
    w.Sync();
    std::vector<Ref<Collider>> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return out;
    // The lower bound keeps a real sphere for radius 0, which then works as a point test.
    btSphereShape sphere(std::max(radius, 1e-5f));
    btTransform at;
    at.setIdentity();
    at.setOrigin(ToBt(center));
    for (Body* b : w.Overlapping(sphere, at, MakeFilter(w, layerMask, triggers)))
        out.emplace_back(b->collider);
    return out;
}

void Physics::SyncTransforms() {
    World::Current().Sync();
}

bool Physics::queriesHitTriggers() {
    return World::Current().queriesHitTriggers;
}

// The flag belongs to the current World, so a new World starts again from the settings asset.
void Physics::SetQueriesHitTriggers(bool hit) {
    World::Current().queriesHitTriggers = hit;
}

void Physics::FixedStep(Runtime& rt, float step) {
    // Uses the World of the given runtime, which need not have one; without it the step does
    // nothing.
    if (World* world = rt.FindFacility<World>()) world->FixedStep(step);
}

// Collider itself is abstract and is not registered; its fields come in through each derived
// Reflect.
void RegisterPhysicsTypes() {
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<CharacterController>("CharacterController");
    Resources::RegisterDataAsset<PhysicsSettings>();
}

}  // namespace Engine
