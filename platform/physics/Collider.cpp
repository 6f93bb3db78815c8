/*
 * Copies a collider's watched fields into a plain local-space Shape and names the same fields for
 * the type registry. The physics world calls Describe when it syncs a changed body and rebuilds
 * the Bullet shape if the result differs from the last one.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/TypeRegistry.h"

namespace Engine {

void Collider::Reflect(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

// Radius, height and direction keep Shape's defaults, so they cannot make two box descriptions
// differ.
Collider::Shape BoxCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("size", &BoxCollider::size);
}

Collider::Shape SphereCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("radius", &SphereCollider::radius);
}

Collider::Shape CapsuleCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::Reflect(TypeBuilder& t) {
    Collider::Reflect(t);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

}  // namespace Engine
