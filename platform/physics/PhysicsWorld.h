#pragma once
// Internal to the physics room: the Bullet collision world behind the colliders of one runtime.
// Game code uses Physics.h, Collider.h and CharacterController.h.
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace Engine::PhysicsDetail {

// Whether every component of a vector is a number (no NaN, no infinity).
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

class World;

// A collider in the world. It follows its transform: any change of the transform, of one above
// it or of the collider's fields marks it for the next sync.
struct Body final : TransformFollower {
    void TransformMoved() override;

    World* world = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    uint64_t serial = 0;  // creation order of the collider
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    Collider::Shape desc;
    Vector3 scale{1};
    Vector3 position{0};  // the object's world pose
    Quaternion rotation{1, 0, 0, 0};
    bool trigger = false;
    bool built = false;
    bool reportedBadPose = false;
    bool dirty = false;    // changed since it was last read
    uint64_t version = 0;  // new each time the body is read again: a pose or shape it had before
    size_t index = 0;      // in the world's body list
};

struct Filter {
    unsigned mask = ~0u;
    bool hitTriggers = true;
    const Body* exclude = nullptr;
    bool Accepts(const Body& b) const {
        if (&b == exclude || (b.trigger && !hitTriggers)) return false;
        int layer = b.collider->gameObject()->layer;
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }
};

struct Hit {
    Body* body = nullptr;
    float fraction = 1;
    Vector3 point{0};
    Vector3 normal{0};
};

// Signed distance between two convex shapes (margins included) with the normal on `b` pointing
// toward `a` and the closest point on `b`. False when it could not be computed.
struct Separation {
    float distance = 0;
    Vector3 normal{0, 1, 0};
    Vector3 pointOnB{0};
};
bool Separate(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
              const btTransform& tb, Separation& out);
// Whether two convex shapes touch or overlap.
bool ShapesOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb);

// A facility of the runtime, made on first use: it reports trigger contacts in each fixed step
// (the frame's list calls FixedStep).
class World final {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current runtime.
    static World& Current() { return Runtime::Current().Facility<World>(); }

    void Add(Collider& c);
    void Remove(Collider& c);

    // Brings the bodies that changed since the last sync to their colliders' transforms and
    // shapes; the others are not looked at.
    void Sync();
    // Re-reads one body now (the mover calls it after placing its object).
    void SyncBody(Body& b);
    // The body changed: the next sync reads it again.
    void MarkDirty(Body& b);
    // Finds the trigger pairs that began touching since the last step and reports them.
    void FixedStep(float step);

    bool Ray(const btVector3& from, const btVector3& to, const Filter& filter, Hit& hit) const;
    // A ray straight down over `length`: boxes are met in closed form, other shapes as Ray meets
    // them.
    bool DownRay(const Vector3& from, float length, const Filter& filter, Hit& hit) const;
    bool Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
               const Filter& filter, bool skipStartOverlap, Hit& hit) const;
    // Bodies whose bounding boxes meet the box, unfiltered, in no particular order.
    void Candidates(const btVector3& min, const btVector3& max, std::vector<Body*>& out) const;
    // Bodies the shape touches, in creation order.
    std::vector<Body*> Overlapping(const btConvexShape& shape, const btTransform& at,
                                   const Filter& filter) const;
    // A query reaching farther than this from `origin` leaves every collider behind.
    float Reach(const Vector3& origin) const;

    static btTransform ShapeTransform(const Body& b);

    bool queriesHitTriggers = true;

  private:
    void Build(Body& b, const Collider::Shape& d);
    void Insert(Body& b);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Body*> dirty_;  // marked since the last sync (some may have been read since)
    int triggers_ = 0;
    size_t inserted_ = 0;  // into the broad phase since its tree was last balanced
    uint64_t versions_ = 0;
    // Trigger pairs touching after the last fixed step, as (lower serial, higher serial).
    std::vector<std::pair<uint64_t, uint64_t>> touching_;
    // Every candidate pair of the last fixed step with the body versions it was tested at, by
    // key: a pair neither of whose bodies was read again since keeps its answer.
    struct PairTest {
        std::pair<uint64_t, uint64_t> key;
        uint64_t versionA, versionB;
        bool overlap;
    };
    std::vector<PairTest> tested_, testing_;
    mutable std::vector<Body*> scratch_;  // a sweep's candidates, kept with their room
};

}  // namespace Engine::PhysicsDetail
