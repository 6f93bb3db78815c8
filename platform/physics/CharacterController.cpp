#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::Body;
using PhysicsDetail::Filter;
using PhysicsDetail::Finite;
using PhysicsDetail::Hit;
using PhysicsDetail::Separation;
using PhysicsDetail::ToBt;
using PhysicsDetail::World;

namespace {

// After each contact the capsule backs off this far along the surface normal, so that the next
// sweep starts clearly apart (Bullet's sweeps stop within a millimetre of contact).
constexpr float kGap = 0.002f;
constexpr float kTiny = 1e-6f;
// How far below the capsule ground still counts as touched.
constexpr float kReach = 2 * kGap + 1e-3f;
constexpr int kSlideIterations = 4;

// One move of an upright capsule through the world: up, along, then down.
struct Mover {
    World& world;
    Body& self;
    btCapsuleShape shape;  // the capsule grown by the skin width
    float walkable;        // least normal.y of a walkable surface
    Filter solid;
    CollisionFlags flags = CollisionFlags::None;
    bool landedSteep = false;

    Mover(World& w, Body& b, float radius, float half, float slopeLimit)
        : world(w), self(b), shape(radius, 2 * half) {
        walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))) - 1e-4f;
        solid.hitTriggers = false;
        solid.exclude = &b;
    }

    bool Sweep(const Vector3& from, const Vector3& to, Hit& hit) const {
        return world.Sweep(shape, ToBt(from), ToBt(to), solid, false, hit);
    }

    enum class Pass { Up, Side, Down };

    // What a contact counts as follows the pass that met it.
    void Touch(Pass pass) {
        flags = flags | (pass == Pass::Up     ? CollisionFlags::Above
                         : pass == Pass::Side ? CollisionFlags::Sides
                                              : CollisionFlags::Below);
    }

    // Moves `c` by `motion`, sliding along what it meets; answers the distance covered along
    // the motion's own direction. Going down, ground just below the end still counts as touched.
    float Slide(Vector3& c, Vector3 motion, Pass pass) {
        const float total = glm::length(motion);
        if (total < kTiny) return 0;
        const Vector3 intent = motion / total;
        const float reach = pass == Pass::Down ? kReach : 0;
        float covered = 0;
        landedSteep = false;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = glm::length(motion);
            if (len < kTiny) break;
            Vector3 dir = motion / len;
            Hit hit;
            if (!Sweep(c, c + dir * (len + reach), hit)) {
                c += motion;
                covered += glm::dot(motion, intent);
                break;
            }
            Vector3 n = glm::length(hit.normal) > kTiny ? glm::normalize(hit.normal) : -dir;
            const bool canStand = n.y >= walkable;
            float at = hit.fraction * (len + reach);
            if (at >= len) {
                // Resting on it at the end of the motion.
                c += motion;
                covered += glm::dot(motion, intent);
                Touch(pass);
                landedSteep = pass == Pass::Down && !canStand;
                break;
            }
            Vector3 step = dir * at;
            c += step;
            Touch(pass);
            c += n * kGap;
            covered += glm::dot(step, intent);
            motion = dir * (len - at);
            if (pass == Pass::Up) break;  // a ceiling ends the rise
            if (pass == Pass::Down) {
                landedSteep = !canStand;
                if (canStand) break;  // landed
            }
            if (pass == Pass::Side && !canStand) {
                // Too steep to walk up: it acts as an upright wall.
                Vector3 flat(n.x, 0, n.z);
                float fl = glm::length(flat);
                if (fl > kTiny) n = flat / fl;
            }
            motion -= n * glm::dot(motion, n);
            if (glm::dot(motion, intent) <= 0 && pass != Pass::Down) break;
        }
        return covered;
    }

    // Pushes the capsule out of whatever it overlaps (it may have been placed inside something).
    void Recover(Vector3& c) {
        std::vector<Body*> near;
        for (int round = 0; round < 4; ++round) {
            btTransform at;
            at.setIdentity();
            at.setOrigin(ToBt(c));
            btVector3 min, max;
            shape.getAabb(at, min, max);
            near.clear();
            world.Candidates(min, max, near);
            bool pushed = false;
            for (Body* b : near) {
                if (!solid.Accepts(*b)) continue;
                at.setOrigin(ToBt(c));
                Separation s;
                if (!PhysicsDetail::Separate(shape, at, *b->shape, b->object.getWorldTransform(),
                                             s))
                    continue;
                if (s.distance < -1e-4f) {
                    c += s.normal * (-s.distance + kGap);
                    pushed = true;
                }
            }
            if (!pushed) break;
        }
    }
};

}  // namespace

Collider::Shape CharacterController::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    s.upright = true;
    return s;
}

void CharacterController::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("skinWidth", &CharacterController::skinWidth);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!body_ || !IsActiveAndEnabled()) {
        Debug::LogError("CharacterController.Move called on inactive controller", this);
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        Debug::LogError(
            "[CharacterController] Move was given a displacement that is not finite; "
            "the character stays where it is.",
            this);
        return flags_;
    }
    World& w = *world_;
    w.Sync();
    Body& b = *body_;
    Transform* t = transform();
    const Vector3 start = t->position();

    const Vector3 s = glm::abs(b.scale);
    const float r = std::max(std::abs(radius) * std::max(s.x, s.z), 1e-3f);
    const float half = std::max(std::abs(height) * s.y * 0.5f - r, 0.f);
    const float skin = std::max(skinWidth, 1e-4f);
    Mover m(w, b, r + skin, half, slopeLimit);

    const Vector3 offset = b.rotation * (center * b.scale);
    const Vector3 c0 = start + offset;
    Vector3 c = c0;
    if (!placedByMove_ || start != lastPosition_) m.Recover(c);
    const Vector3 placed = c;

    const float up = std::max(motion.y, 0.f);
    const float down = std::max(-motion.y, 0.f);
    const Vector3 along(motion.x, 0, motion.z);
    const bool walking = grounded_ && glm::length(along) > kTiny;

    bool dropped = false;
    auto run = [&](float lift) {
        m.flags = CollisionFlags::None;
        c = placed;
        float risen = m.Slide(c, Vector3(0, up + lift, 0), Mover::Pass::Up);
        float liftUsed = std::clamp(risen - up, 0.f, lift);
        m.Slide(c, along, Mover::Pass::Side);
        float drop = liftUsed + down;
        m.landedSteep = false;
        dropped = drop > kTiny;
        if (dropped) m.Slide(c, Vector3(0, -drop, 0), Mover::Pass::Down);
        return liftUsed;
    };
    float lift = walking ? std::max(stepOffset, 0.f) : 0.f;
    if (run(lift) > 0 && m.landedSteep) run(0);  // a step may not lead onto a steep slope

    if (!dropped && motion.y <= 0) {
        // Standing still still counts as standing: look just below for ground.
        Hit hit;
        if (m.Sweep(c, c - Vector3(0, kReach, 0), hit)) m.Touch(Mover::Pass::Down);
    }

    t->SetPosition(c - offset);
    w.SyncBody(b);
    lastPosition_ = t->position();
    placedByMove_ = true;
    flags_ = m.flags;
    grounded_ = Any(flags_ & CollisionFlags::Below);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (lastPosition_ - start) / dt : Vector3(0);
    return flags_;
}

}  // namespace Engine
