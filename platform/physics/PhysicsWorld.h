#pragma once
// Internal to the physics room: the Bullet collision world behind the colliders of one runtime.
// Game code uses Physics.h, Collider.h and CharacterController.h.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace Engine::PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// One level of a collider's transform chain as it was when the body was last placed. Comparing
// these is much cheaper than recomputing world poses, so unchanged colliders cost little.
struct Link {
    const Transform* t = nullptr;
    const Transform* parent = nullptr;
    Vector3 p{0};
    Quaternion r{1, 0, 0, 0};
    Vector3 s{1};
};
constexpr int kMaxLinks = 8;  // deeper chains are recomputed on every sync

struct Body {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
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
    int links = -1;  // -1: never placed
    std::array<Link, kMaxLinks> chain;
    size_t index = 0;  // in the world's body list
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

// A facility of the runtime: made on first use or by Physics::Install, it reports trigger
// contacts in each fixed step.
class World final : public FrameFacility {
  public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current runtime.
    static World& Current() { return Runtime::Current().Facility<World>(); }

    void Add(Collider& c);
    void Remove(Collider& c);

    // Brings every body to its collider's transform and shape.
    void Sync();
    // Re-reads one body now (the mover calls it after placing its object).
    void SyncBody(Body& b);
    // Finds the trigger pairs that began touching since the last step and reports them.
    void FixedStep(float step) override;

    bool Ray(const btVector3& from, const btVector3& to, const Filter& filter, Hit& hit) const;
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
    // What a sync compares for each body, kept side by side so that checking a thousand resting
    // colliders reads little more than their transforms.
    struct Watch {
        const Transform* transform = nullptr;
        const Collider* collider = nullptr;
        const Transform* parent = nullptr;
        Vector3 p{0};
        Quaternion r{1, 0, 0, 0};
        Vector3 s{1};
        bool trigger = false;
        bool deep = false;  // parented: the rest of the chain is in the body
        Collider::Shape desc;
    };
    bool Unchanged(const Watch& w, const Body& b) const;
    void Build(Body& b, const Collider::Shape& d);
    void Insert(Body& b);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Watch> watch_;  // same order as bodies_
    int triggers_ = 0;
    // Trigger pairs touching after the last fixed step, as (lower serial, higher serial).
    std::vector<std::pair<uint64_t, uint64_t>> touching_;
};

}  // namespace Engine::PhysicsDetail
