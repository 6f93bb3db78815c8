#pragma once
// Internal to the physics room: where a sphere or a capsule, moved in a straight line without
// turning, first meets one resting box, sphere or capsule. It advances the way Bullet's
// continuous convex cast does (by the gap over the closing speed, until within a millimetre), so
// its hits agree with Bullet's, but it measures each gap in closed form instead of by GJK: the
// ground probes and the character mover's passes cost a fraction of a Bullet cast.
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

struct CastHit {
    btScalar fraction = 1;      // of the motion, at the contact
    btVector3 normal{0, 1, 0};  // on the target, toward the moving shape
    btVector3 point{0, 0, 0};   // on the target's surface
};

enum class CastAnswer { Hit, Miss, Unknown };

// Unknown when either shape is of another kind, or when the shapes' cores (the shapes without
// their rounding margins) touch on the way: Bullet's penetration solver decides those.
CastAnswer CastConvex(const btConvexShape& moving, const btVector3& from, const btVector3& to,
                      const btConvexShape& target, const btTransform& at, CastHit& hit);

// A ray from `from` to `to` against one box, sphere or capsule, as Bullet's GJK ray cast finds it
// (the same advance, its own rules for a start inside or a ray leaving). Unknown for other shapes
// and when the ray meets the target's core on the way.
CastAnswer CastRay(const btVector3& from, const btVector3& to, const btConvexShape& target,
                   const btTransform& at, CastHit& hit);

}  // namespace Engine::PhysicsDetail
