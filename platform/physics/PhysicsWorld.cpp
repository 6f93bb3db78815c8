#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/physics/ConvexCast.h"
#include "platform/physics/Layers.h"

namespace Engine::PhysicsDetail {

namespace {

// Boxes are rounded by their collision margin; a small one keeps their edges sharp.
constexpr btScalar kBoxMargin = 0.004f;
// Lower limit for half extents and radii, so a zero size or zero scale still gives Bullet a shape
// with volume.
constexpr float kMinExtent = 1e-4f;
// Shapes this close count as touching.
constexpr btScalar kTouch = 1e-4f;

// Relies on Add having stored the Body as the object's user pointer before the object enters the
// world.
Body* BodyOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<Body*>(object->getUserPointer());
}

btDefaultCollisionConstructionInfo SmallPools() {
    // We run no narrow phase through the dispatcher, so its pools stay nearly unused.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 32;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
    return info;
}

// Only pairs with a trigger in them are worth keeping in the broad phase's pair list: they are
// the only contacts anyone hears about.
struct TriggerPairFilter : btOverlapFilterCallback {
    // Takes the place of Bullet's own group and mask test for pairs. Layers play no part here;
    // they filter queries only.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return BodyOf(a)->trigger || BodyOf(b)->trigger;
    }
};

// Bullet offers hits in tree order, not by distance. Lowering m_closestHitFraction at each
// accepted hit makes it drop farther ones, so the last hit written is the nearest.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const Filter& f, Hit& h) : filter(f), hit(h) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(*BodyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A ray that starts inside a collider does not meet it.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit.body = static_cast<Body*>(r.m_collisionObject->getUserPointer());
        hit.fraction = static_cast<float>(r.m_hitFraction);
        // Bullet may hand over the normal in the collider's own space; the basis turns it into
        // world space.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        hit.normal = ToGlm(n);
        return r.m_hitFraction;
    }
    const Filter& filter;
    Hit& hit;
};

// Keeps the nearest hit in the same way as RayCallback. Sweep must fill in the four vectors before
// the test starts, because needsCollision reads them for each candidate.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Filter& f, bool skip, Hit& h) : filter(f), skipStart(skip), hit(h) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A collider wholly behind the shape's start, seen along the motion, cannot be met; this
        // spares the narrow phase for the ground under a capsule that rises or walks.
        // (The world pads every box by the contact threshold; the true box is that much smaller.)
        btVector3 centre = (proxy->m_aabbMax + proxy->m_aabbMin) * 0.5f;
        btVector3 extent = (proxy->m_aabbMax - proxy->m_aabbMin) * 0.5f -
                           btVector3(gContactBreakingThreshold, gContactBreakingThreshold,
                                     gContactBreakingThreshold);
        // Both boxes are projected on the motion; absDir turns half extents into a half length
        // along it. Moving along +x from centre 0 with extent 0.5, a collider at -2 with extent 1
        // ends at -1, which is not past the shape's rear at -0.5, so it is skipped.
        if (centre.dot(dir) + extent.dot(absDir) <= startCentre.dot(dir) - startExtent.dot(absDir))
            return false;
        return filter.Accepts(*BodyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Fraction 0 means contact at the start. Returning the old fraction leaves the search open
        // for colliders farther on.
        if (skipStart && r.m_hitFraction <= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.body = static_cast<Body*>(r.m_hitCollisionObject->getUserPointer());
        hit.fraction = static_cast<float>(r.m_hitFraction);
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        hit.normal = ToGlm(n);
        // Despite its name, Bullet gives this point in world space for convex sweeps.
        hit.point = ToGlm(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
    const Filter& filter;
    bool skipStart;
    Hit& hit;
    btVector3 dir, absDir, startCentre, startExtent;
};

struct AabbCollector : btBroadphaseAabbCallback {
    explicit AabbCollector(std::vector<Body*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(BodyOf(proxy));
        return true;
    }
    std::vector<Body*>& out;
};

// Meets one body with a ray, in closed form where it can, else by Bullet's ray test.
void RayAgainst(const btVector3& from, const btVector3& to, Body& b, RayCallback& cb) {
    const btTransform& at = b.object.getWorldTransform();
    CastHit h;
    switch (CastRay(from, to, *b.shape, at, h)) {
        case CastAnswer::Hit:
            if (h.fraction < cb.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult r(&b.object, nullptr, h.normal, h.fraction);
                cb.addSingleResult(r, true);
            }
            break;
        case CastAnswer::Miss:
            break;
        case CastAnswer::Unknown:
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &b.object,
                                            b.shape.get(), at, cb);
            break;
    }
}

// The bodies along a ray, in the order of Bullet's own ray test (the broad phase's tree).
struct RayVisitor : btBroadphaseRayCallback {
    RayVisitor(const btVector3& f, const btVector3& t, RayCallback& c) : from(f), to(t), cb(c) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == 0) return false;
        if (cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
            RayAgainst(from, to, *BodyOf(proxy), cb);
        return true;
    }
    btVector3 from, to;
    RayCallback& cb;
};

// Meets one body with a swept shape, in closed form where it can, else by Bullet's cast.
void SweepAgainst(const btConvexShape& shape, const btVector3& from, const btVector3& to, Body& b,
                  SweepCallback& cb) {
    const btTransform& at = b.object.getWorldTransform();
    CastHit h;
    switch (CastConvex(shape, from, to, *b.shape, at, h)) {
        case CastAnswer::Hit:
            if (h.fraction < cb.m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult r(&b.object, nullptr, h.normal, h.point,
                                                      h.fraction);
                cb.addSingleResult(r, true);
            }
            break;
        case CastAnswer::Miss:
            break;
        case CastAnswer::Unknown:
            btCollisionWorld::objectQuerySingle(
                &shape, btTransform(btQuaternion::getIdentity(), from),
                btTransform(btQuaternion::getIdentity(), to), &b.object, b.shape.get(), at, cb, 0);
            break;
    }
}

}  // namespace

// Gets the closest points of two shapes with GJK, and with EPA once they penetrate, in which case
// the distance is negative. The normal points from b towards a. When it returns false, out is
// unchanged.
bool Separate(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
              const btTransform& tb, Separation& out) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult) return false;
    out.distance = static_cast<float>(result.m_distance);
    out.normal = ToGlm(result.m_normalOnBInWorld);
    out.pointOnB = ToGlm(result.m_pointInWorld);
    return true;
}

bool ShapesOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    // The distance between the margin-less cores decides: they are apart by more than the two
    // margins, or they touch. Cores that intersect (GJK finds the origin inside) overlap.
    btGjkEpaSolver2::sResults r;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // GJK needs a search direction other than zero, and shapes with the same origin would give
    // none.
    if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
    // Distance returns false when the cores intersect. A sphere's core is its centre and its
    // margin is its radius: radii 1 and 0.5 with centres 1.4 apart give 1.4 <= 1.5 + kTouch, so
    // they overlap.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r))
        return r.distance <= a.getMargin() + b.getMargin() + kTouch;
    return true;
}

// ---- world ----

World::World()
    : config_(SmallPools()),
      dispatcher_(&config_),
      pairFilter_(std::make_unique<TriggerPairFilter>()),
      world_(&dispatcher_, &broadphase_, &config_) {
    // Set before the first object is added, so that no pair is formed without it. Bullet keeps
    // only the raw pointer; pairFilter_ owns the callback.
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Bullet would otherwise refresh the boxes of all objects in its own update; SyncBody
    // refreshes just those that changed.
    world_.setForceUpdateAllAabbs(false);
    // Copied once, so later changes through Physics affect this world alone.
    queriesHitTriggers = PhysicsSettings::Current().queriesHitTriggers;
}

// Objects leave the Bullet world before their bodies are freed, since each Body owns its object
// and shape. The colliders can outlive the world, so their pointers into it are cleared.
World::~World() {
    for (auto& b : bodies_) {
        if (b->object.getBroadphaseHandle()) world_.removeCollisionObject(&b->object);
        b->collider->world_ = nullptr;
        b->collider->body_ = nullptr;
    }
    bodies_.clear();
}

// Reached through the AddFollower call in Add. It only queues the body, so many moves between two
// syncs cost one update.
void Body::TransformMoved() {
    world->MarkDirty(*this);
}

// Adding a collider twice has no effect. The Body lives on the heap because the collider, the
// transform and the Bullet object all hold its address, which must survive growth of bodies_.
void World::Add(Collider& c) {
    if (c.body_) return;
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.world = this;
    b.collider = &c;
    b.transform = c.transform();
    b.serial = c.GetInstanceID();
    b.index = bodies_.size();
    b.object.setUserPointer(&b);
    c.world_ = this;
    c.body_ = &b;
    bodies_.push_back(std::move(owned));
    b.transform->AddFollower(&b);
    // Comes before Insert because Bullet works out the object's box on insertion and needs its
    // shape and pose for that. It also sets the trigger flag that Insert counts.
    SyncBody(b);
    Insert(b);
}

void World::Insert(Body& b) {
    world_.addCollisionObject(&b.object);
    if (b.trigger) ++triggers_;
    ++inserted_;
}

void World::Remove(Collider& c) {
    Body* b = c.body_;
    if (!b) return;
    b->transform->RemoveFollower(b);
    // The Body is freed at the end of this function, and a leftover entry would make the next Sync
    // use it after that.
    std::erase(dirty_, b);
    if (b->object.getBroadphaseHandle()) {
        world_.removeCollisionObject(&b->object);
        if (b->trigger) --triggers_;
    }
    c.body_ = nullptr;
    c.world_ = nullptr;
    // Fills the gap with the last body, so removal does not shift the rest. Removing index 1 of
    // five moves the body at 4 to 1, and its stored index must follow. The order of bodies_
    // therefore means nothing; serial gives the lasting order.
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// The flag keeps a body from being queued again while it is waiting.
void World::MarkDirty(Body& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirty_.push_back(&b);
}

void World::Sync() {
    for (Body* b : dirty_)
        if (b->dirty) SyncBody(*b);
    dirty_.clear();
    // The broad phase's tree grows as bodies come, each beside its nearest: a level laid out
    // along the course makes it a long chain that every query walks down. Rebuilt balanced once
    // an eighth of it is new, its cost stays a small share of the insertions.
    if (inserted_ > 4 + bodies_.size() / 8) {
        broadphase_.optimize();
        inserted_ = 0;
    }
}

void World::SyncBody(Body& b) {
    b.dirty = false;
    b.version = ++versions_;
    const Transform* t = b.transform;
    const Collider::Shape d = b.collider->Describe();
    const bool trigger = b.collider->isTrigger;

    bool rebuild = !b.built || !(d == b.desc);
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    if (!Finite(position) || !Finite(scale) || !std::isfinite(rotation.w) ||
        !std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z)) {
        // A broken transform would poison the broad phase; the body keeps its last pose.
        if (!b.reportedBadPose)
            Debug::LogError("[Physics] The transform of '" + b.collider->GetName() +
                                "' is not finite; its collider stays where it was.",
                            b.collider);
        b.reportedBadPose = true;
        if (b.built) return;
        position = Vector3(0);
        rotation = Quaternion(1, 0, 0, 0);
        scale = Vector3(1);
    }
    b.position = position;
    float len = glm::length(rotation);
    b.rotation = len > 1e-6f ? rotation / len : Quaternion(1, 0, 0, 0);
    if (scale != b.scale) rebuild = true;
    b.scale = scale;
    if (rebuild) Build(b, d);
    if (trigger != b.trigger) {
        // The broad phase keeps pairs by the trigger flag, so the body goes back in afresh.
        bool inWorld = b.object.getBroadphaseHandle() != nullptr;
        if (inWorld) {
            world_.removeCollisionObject(&b.object);
            if (b.trigger) --triggers_;
        }
        b.trigger = trigger;
        b.object.setWorldTransform(ShapeTransform(b));
        if (inWorld) Insert(b);
        return;
    }
    b.object.setWorldTransform(ShapeTransform(b));
    if (b.object.getBroadphaseHandle()) world_.updateSingleAabb(&b.object);
}

// Makes a shape whose dimensions already include the scale. Signs are dropped because a mirrored
// box, sphere or capsule has the same form; ShapeTransform keeps the sign for the centre.
void World::Build(Body& b, const Collider::Shape& d) {
    const Vector3 s = glm::abs(b.scale);
    std::unique_ptr<btConvexShape> shape;
    switch (d.kind) {
        case Collider::Shape::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 2 * 3 * 0.5 = 3.
            Vector3 half = glm::max(glm::abs(d.size) * s * 0.5f, Vector3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet already picks a smaller margin for very thin boxes, and min keeps that one
            // when it is below kBoxMargin.
            box->setMargin(std::min(kBoxMargin, box->getMargin()));
            shape = std::move(box);
            break;
        }
        case Collider::Shape::Kind::Sphere: {
            // The largest axis sets the radius, so uneven scale still gives a sphere: radius 0.5
            // at scale (1, 2, 3) becomes 1.5.
            float r = std::max(std::abs(d.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case Collider::Shape::Kind::Capsule: {
            // Axes 0, 1 and 2 are x, y and z; other values are clamped. An upright shape stands
            // along y whatever its direction says.
            int axis = d.upright ? 1 : std::clamp(d.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it.
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::abs(d.radius) * across, kMinExtent);
            float h = std::abs(d.height) * s[axis];
            // Our height includes both caps, while Bullet wants the cylinder between them: height
            // 2 with radius 0.5 leaves 1. A height of no more than twice the radius leaves
            // nothing, and the shape becomes a sphere.
            float cylinder = std::max(h - 2 * r, 0.f);
            if (cylinder < kMinExtent)
                shape = std::make_unique<btSphereShape>(r);
            else if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
    }
    b.object.setCollisionShape(shape.get());
    b.shape = std::move(shape);  // the old shape goes only after the object lets go of it
    // Kept for the comparison in the next SyncBody, which decides whether to build again.
    b.desc = d;
    b.built = true;
}

// The centre offset is scaled with its sign and turned with the body: centre (1, 0, 0) at x scale
// -2 lies 2 units to the other side. An upright shape ignores the rotation itself, but its offset
// still follows it.
btTransform World::ShapeTransform(const Body& b) {
    Vector3 origin = b.position + b.rotation * (b.desc.center * b.scale);
    btTransform t;
    t.setIdentity();
    if (!b.desc.upright) t.setRotation(ToBt(b.rotation));
    t.setOrigin(ToBt(origin));
    return t;
}

// ---- queries ----

bool World::Ray(const btVector3& from, const btVector3& to, const Filter& filter, Hit& hit) const {
    hit = Hit{};
    if ((to - from).length2() == 0) return false;
    RayCallback cb(filter, hit);
    RayVisitor visit(from, to, cb);
    const_cast<btDbvtBroadphase&>(broadphase_).rayTest(from, to, visit);
    if (!hit.body) return false;
    hit.point = ToGlm(from.lerp(to, hit.fraction));
    // The surface faces the ray.
    if (glm::dot(hit.normal, ToGlm(to - from)) > 0) hit.normal = -hit.normal;
    return true;
}

bool World::DownRay(const Vector3& from, float length, const Filter& filter, Hit& hit) const {
    hit = Hit{};
    const btVector3 start = ToBt(from), end = ToBt(from - Vector3(0, length, 0));
    std::vector<Body*> candidates;
    Candidates(end, start, candidates);
    RayCallback others(filter, hit);
    for (Body* b : candidates) {
        if (!filter.Accepts(*b)) continue;
        const btTransform& at = b->object.getWorldTransform();
        if (b->desc.kind != Collider::Shape::Kind::Box) {
            others.m_closestHitFraction = hit.body ? hit.fraction : 1;
            RayAgainst(start, end, *b, others);
            continue;
        }
        // The ray in the box's own frame, against its three pairs of faces.
        const btVector3 half = static_cast<const btBoxShape&>(*b->shape).getHalfExtentsWithMargin();
        const btVector3 o = at.invXform(start);
        const btVector3 d = at.getBasis().transpose() * btVector3(0, -length, 0);
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int face = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) enter = BT_LARGE_FLOAT;
                continue;
            }
            btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
            const btScalar s = t0 < t1 ? -1 : 1;  // the face met first: the low or the high one
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) enter = t0, face = i, side = s;
            leave = std::min(leave, t1);
        }
        // A ray that starts inside (or on) a collider does not meet it.
        if (face < 0 || enter <= 0 || enter > leave || enter > 1) continue;
        if (hit.body && enter >= hit.fraction) continue;
        btVector3 n(0, 0, 0);
        n[face] = side;
        hit.body = b;
        hit.fraction = static_cast<float>(enter);
        hit.normal = ToGlm(at.getBasis() * n);
    }
    if (!hit.body) return false;
    hit.point = ToGlm(start.lerp(end, hit.fraction));
    if (hit.normal.y < 0) hit.normal = -hit.normal;
    return true;
}

bool World::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                  const Filter& filter, bool skipStartOverlap, Hit& hit) const {
    hit = Hit{};
    if ((to - from).length2() < 1e-14f) return false;
    SweepCallback cb(filter, skipStartOverlap, hit);
    btVector3 min, max;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), from), min, max);
    cb.dir = (to - from).normalized();
    cb.absDir = cb.dir.absolute();
    cb.startCentre = (max + min) * 0.5f;
    cb.startExtent = (max - min) * 0.5f;
    // What the shape's box meets on its way, in creation order, so that of two bodies met at
    // once the older is the answer.
    btVector3 endMin, endMax;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), to), endMin, endMax);
    min.setMin(endMin);
    max.setMax(endMax);
    std::vector<Body*>& candidates = scratch_;
    candidates.clear();
    Candidates(min, max, candidates);
    std::sort(candidates.begin(), candidates.end(),
              [](const Body* x, const Body* y) { return x->serial < y->serial; });
    for (Body* b : candidates) {
        if (cb.m_closestHitFraction == 0) break;  // nothing comes before the start
        if (cb.needsCollision(b->object.getBroadphaseHandle()))
            SweepAgainst(shape, from, to, *b, cb);
    }
    return hit.body != nullptr;
}

// Appends to out without clearing it, and only compares boxes, so the shapes themselves may still
// be apart. The cast is there because Bullet declares aabbTest non-const.
void World::Candidates(const btVector3& min, const btVector3& max, std::vector<Body*>& out) const {
    AabbCollector cb(out);
    const_cast<btDbvtBroadphase&>(broadphase_).aabbTest(min, max, cb);
}

// Goes from cheap to costly: boxes, then the filter, then the exact shape test. Sorting by serial
// makes the result independent of the order in the broad-phase tree.
std::vector<Body*> World::Overlapping(const btConvexShape& shape, const btTransform& at,
                                      const Filter& filter) const {
    btVector3 min, max;
    shape.getAabb(at, min, max);
    std::vector<Body*> candidates;
    Candidates(min, max, candidates);
    std::vector<Body*> out;
    for (Body* b : candidates)
        if (filter.Accepts(*b) &&
            ShapesOverlap(shape, at, *b->shape, b->object.getWorldTransform()))
            out.push_back(b);
    std::sort(out.begin(), out.end(), [](Body* x, Body* y) { return x->serial < y->serial; });
    return out;
}

// The farthest corner of the box around all colliders bounds the distance to each of them, and the
// extra 1 carries a ray past it. From the origin, a box reaching from there to (3, 4, 0) gives 5 +
// 1 = 6.
float World::Reach(const Vector3& origin) const {
    btVector3 min, max;
    broadphase_.getBroadphaseAabb(min, max);
    float far = 0;
    // Each bit of i picks min or max on one axis: 5 is binary 101, so max x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? max.x() : min.x(), (i & 2) ? max.y() : min.y(),
                         (i & 4) ? max.z() : min.z());
        far = std::max(far, glm::length(ToGlm(corner) - origin));
    }
    return far + 1;
}

// ---- trigger contacts ----

void World::FixedStep(float) {
    Sync();
    // With no trigger anywhere there is nothing to report.
    if (triggers_ == 0) {
        touching_.clear();
        tested_.clear();
        return;
    }
    broadphase_.calculateOverlappingPairs(&dispatcher_);

    struct Contact {
        std::pair<uint64_t, uint64_t> key;
        Body* a;
        Body* b;
    };
    std::vector<Contact> now;
    std::vector<PairTest>& tested = testing_;  // kept between steps, with its room
    tested.clear();
    btBroadphasePairArray& pairs = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        Body* a = BodyOf(pairs[i].m_pProxy0);
        Body* b = BodyOf(pairs[i].m_pProxy1);
        if (!a->trigger && !b->trigger) continue;
        // The versions are kept in the pair's own order, so an answer is reused only for the
        // same test the same way round.
        PairTest t{{std::min(a->serial, b->serial), std::max(a->serial, b->serial)},
                   a->version,
                   b->version,
                   false};
        auto last = std::lower_bound(
            tested_.begin(), tested_.end(), t.key,
            [](const PairTest& p, const std::pair<uint64_t, uint64_t>& k) { return p.key < k; });
        if (last != tested_.end() && last->key == t.key && last->versionA == t.versionA &&
            last->versionB == t.versionB)
            t.overlap = last->overlap;  // neither moved nor changed: the same answer
        else
            t.overlap = ShapesOverlap(*a->shape, a->object.getWorldTransform(), *b->shape,
                                      b->object.getWorldTransform());
        tested.push_back(t);
        if (!t.overlap) continue;
        if (a->serial > b->serial) std::swap(a, b);
        now.push_back({t.key, a, b});
    }
    std::sort(tested.begin(), tested.end(),
              [](const PairTest& x, const PairTest& y) { return x.key < y.key; });
    std::swap(tested_, tested);
    std::sort(now.begin(), now.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });

    // Pairs that were not touching before are new contacts; both sides hear of them.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    for (const Contact& c : now)
        if (!std::binary_search(touching_.begin(), touching_.end(), c.key))
            entered.emplace_back(c.a->collider, c.b->collider);
    touching_.clear();
    for (const Contact& c : now)
        touching_.push_back(c.key);

    // Handlers may destroy, disable or move anything, so everything is checked again per call.
    auto tell = [](const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!self || !other) return;
        std::vector<Ref<Behaviour>> listeners;
        for (Behaviour* b : self->gameObject()->GetComponents<Behaviour>())
            listeners.emplace_back(b);
        for (auto& listener : listeners) {
            if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled())
                return;
            if (listener && listener->IsActiveAndEnabled()) listener->OnTriggerEnter(*other);
        }
    };
    for (auto& [a, b] : entered) {
        if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
        tell(a, b);
        tell(b, a);
    }
}

}  // namespace Engine::PhysicsDetail

namespace Engine {

// A collider is in its runtime's world while it is enabled. Entering and leaving are the world's
// work, so they are written here and the collider's own file knows nothing of the world.
Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    PhysicsDetail::World::Current().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::ValueChanged() {
    if (body_) world_->MarkDirty(*body_);
}

}  // namespace Engine
