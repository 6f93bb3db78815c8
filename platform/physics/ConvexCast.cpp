#include "platform/physics/ConvexCast.h"

#include <algorithm>
#include <limits>

namespace Engine::PhysicsDetail {

namespace {

// Bullet's cast stops once the shapes are this close, and gives up after this many steps.
constexpr btScalar kWithin = 0.001f;
constexpr int kMaxSteps = 64;
constexpr int kMaxRaySteps = 32;
// Cores closer than this count as touching: the answer is left to Bullet.
constexpr btScalar kCoreTouch = 1e-5f;

// A shape as Bullet's GJK sees it: a core (a point, a segment or a box) rounded by a margin.
struct Core {
    bool box = false;
    btVector3 a{0, 0, 0}, b{0, 0, 0};  // the segment's ends, equal for a sphere (world)
    btTransform frame;                 // box: where it stands
    btVector3 half{0, 0, 0};           // box: the core's half extents
    btScalar margin = 0;
};

bool Describe(const btConvexShape& s, const btTransform& at, Core& c) {
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            c.a = c.b = at.getOrigin();
            c.margin = s.getMargin();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(s);
            btVector3 axis(0, 0, 0);
            axis[capsule.getUpAxis()] = capsule.getHalfHeight();
            axis = at.getBasis() * axis;
            c.a = at.getOrigin() - axis;
            c.b = at.getOrigin() + axis;
            c.margin = capsule.getMargin();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(s);
            c.box = true;
            c.frame = at;
            c.half = box.getHalfExtentsWithoutMargin();
            c.margin = box.getMargin();
            return true;
        }
        default:
            return false;
    }
}

// The closest points of segments p1-q1 and p2-q2.
void ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                       const btVector3& q2, btVector3& c1, btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar kPoint = 1e-12f;
    btScalar s = 0, t = 0;
    if (a <= kPoint) {
        t = e <= kPoint ? 0 : std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            // Parallel segments: any point of the overlap will do; start from the first end.
            if (denom > 1e-6f * a * e)
                s = std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1));
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Whether segment p-q meets the box [-half, half] (its boundary included).
bool SegmentMeetsBox(const btVector3& p, const btVector3& q, const btVector3& half) {
    const btVector3 d = q - p;
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (p[i] < -half[i] || p[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - p[i]) / d[i], t1 = (half[i] - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// The closest points of segment p-q and the box [-half, half] it does not meet, in the box's
// frame. The closest point of the segment is one of its ends or lies across one of the box's
// edges: where it lies over a face, the segment runs parallel to that face and one of the two
// answers is as close.
void ClosestOnBox(const btVector3& p, const btVector3& q, const btVector3& half,
                  btVector3& onSegment, btVector3& onBox) {
    btScalar best = std::numeric_limits<btScalar>::max();
    auto consider = [&](const btVector3& s, const btVector3& b) {
        const btScalar d = (s - b).length2();
        if (d < best) best = d, onSegment = s, onBox = b;
    };
    auto clamp = [&](const btVector3& x) {
        return btVector3(std::clamp(x.x(), -half.x(), half.x()),
                         std::clamp(x.y(), -half.y(), half.y()),
                         std::clamp(x.z(), -half.z(), half.z()));
    };
    const btVector3 d = q - p, cp = clamp(p), cq = clamp(q);
    consider(p, cp);
    if (d.length2() <= 1e-12f) return;
    consider(q, cq);
    // The distance to a convex set along a line is convex: when it does not fall from an end into
    // the segment, that end is the closest point (the usual answer for an upright capsule).
    if ((p - cp).dot(d) >= 0 || (q - cq).dot(d) <= 0) return;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            btVector3 e0(0, 0, 0), e1(0, 0, 0);
            e0[axis] = -half[axis];
            e1[axis] = half[axis];
            e0[u] = e1[u] = (corner & 1) ? half[u] : -half[u];
            e0[v] = e1[v] = (corner & 2) ? half[v] : -half[v];
            btVector3 s(0, 0, 0), b(0, 0, 0);
            ClosestOnSegments(p, q, e0, e1, s, b);
            consider(s, b);
        }
    }
}

// The gap between the rounded shapes, with the normal on `b` toward `a` and the point on b's
// surface, as GJK gives them; false when the cores touch.
struct Gap {
    btScalar distance = 0;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

bool Measure(const Core& a, const btVector3& shift, const Core& b, Gap& gap) {
    const btVector3 p = a.a + shift, q = a.b + shift;
    btVector3 onA, onB;
    if (b.box) {
        const btVector3 lp = b.frame.invXform(p), lq = b.frame.invXform(q);
        if (SegmentMeetsBox(lp, lq, b.half)) return false;
        btVector3 s(0, 0, 0), onBox(0, 0, 0);
        ClosestOnBox(lp, lq, b.half, s, onBox);
        onA = b.frame * s;
        onB = b.frame * onBox;
    } else {
        ClosestOnSegments(p, q, b.a, b.b, onA, onB);
    }
    const btVector3 between = onA - onB;
    const btScalar d = between.length();
    if (d < kCoreTouch) return false;
    gap.normal = between / d;
    gap.distance = d - a.margin - b.margin;
    gap.point = onB + gap.normal * b.margin;
    return true;
}

}  // namespace

CastAnswer CastConvex(const btConvexShape& moving, const btVector3& from, const btVector3& to,
                      const btConvexShape& target, const btTransform& at, CastHit& hit) {
    Core a, b;
    if (!Describe(moving, btTransform(btQuaternion::getIdentity(), from), a) || a.box ||
        !Describe(target, at, b))
        return CastAnswer::Unknown;
    const btVector3 motion = to - from;
    if (motion.length() == 0) return CastAnswer::Miss;
    const btVector3 closing = -motion;
    Gap gap;
    if (!Measure(a, btVector3(0, 0, 0), b, gap)) return CastAnswer::Unknown;
    // Moving away from the nearest point (or along it): this motion never meets the target.
    if (closing.dot(gap.normal) <= SIMD_EPSILON) return CastAnswer::Miss;
    btScalar lambda = 0;
    int steps = 0;
    while (gap.distance > kWithin) {
        const btScalar speed = closing.dot(gap.normal);
        if (speed <= SIMD_EPSILON) return CastAnswer::Miss;
        const btScalar next = lambda + gap.distance / speed;
        if (next > 1 || next < 0 || next <= lambda) return CastAnswer::Miss;
        lambda = next;
        if (!Measure(a, motion * lambda, b, gap)) return CastAnswer::Unknown;
        if (++steps > kMaxSteps) return CastAnswer::Miss;
    }
    hit.fraction = lambda;
    hit.normal = gap.normal;
    hit.point = gap.point;
    return CastAnswer::Hit;
}

CastAnswer CastRay(const btVector3& from, const btVector3& to, const btConvexShape& target,
                   const btTransform& at, CastHit& hit) {
    Core a, b;
    a.a = a.b = from;
    if (!Describe(target, at, b)) return CastAnswer::Unknown;
    const btVector3 motion = to - from;
    Gap gap;
    if (!Measure(a, btVector3(0, 0, 0), b, gap)) return CastAnswer::Unknown;
    btScalar lambda = 0;
    int steps = 0;
    while (gap.distance > kWithin) {
        if (++steps > kMaxRaySteps) return CastAnswer::Miss;
        const btScalar speed = -motion.dot(gap.normal);
        if (speed <= 0) return CastAnswer::Miss;
        const btScalar next = lambda + gap.distance / speed;
        if (next > 1 || next < 0 || next <= lambda) return CastAnswer::Miss;
        lambda = next;
        if (!Measure(a, motion * lambda, b, gap)) return CastAnswer::Unknown;
    }
    // A ray leaving the nearest point (or running along it) does not meet the target.
    if (gap.normal.dot(motion) >= 0) return CastAnswer::Miss;
    hit.fraction = lambda;
    hit.normal = gap.normal;
    hit.point = gap.point;
    return CastAnswer::Hit;
}

}  // namespace Engine::PhysicsDetail
