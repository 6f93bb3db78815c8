#pragma once
// Collider components: the volumes that queries, trigger contacts and the character mover meet.
// A collider belongs to its object's layer, follows its object's transform (scaled by it) and is
// part of the physics world only while it is enabled and its object is active. Its fields are
// watched (see Watched.h): a change of size or kind reaches the world at once.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Watched.h"

namespace Engine {

namespace PhysicsDetail {
struct Body;
class World;
}  // namespace PhysicsDetail

class Collider : public Behaviour {
  public:
    // A trigger is met by queries (unless they ignore triggers) and reports contacts, but never
    // blocks the character mover.
    Watched<bool, Collider> isTrigger{this, false};
    Watched<Vector3, Collider> center{this, {0, 0, 0}};  // in the object's local space

    // The volume in the object's local space, before its scale.
    struct Shape {
        enum class Kind : uint8_t { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        bool upright = false;  // the axis stays vertical whatever the object's rotation
        int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
        Vector3 center{0, 0, 0};
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // sphere, capsule
        float height = 2;       // capsule, end to end
        bool operator==(const Shape&) const = default;
    };
    virtual Shape Describe() const = 0;

    static void Reflect(TypeBuilder& t);

    // Entering and leaving the runtime's world are written with the world (PhysicsWorld.cpp).
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ValueChanged();
    PhysicsDetail::World* world_ = nullptr;
    PhysicsDetail::Body* body_ = nullptr;
    friend class PhysicsDetail::World;
    friend class CharacterController;
    template <class, class, class>
    friend class Watched;
    template <class, class>
    friend class WatchedWhole;
};

class BoxCollider final : public Collider {
  public:
    Watched<Vector3, Collider> size{this, {1, 1, 1}};

    Shape Describe() const override;
    static void Reflect(TypeBuilder& t);
};

class SphereCollider final : public Collider {
  public:
    Watched<float, Collider> radius{this, 0.5f};

    Shape Describe() const override;
    static void Reflect(TypeBuilder& t);
};

class CapsuleCollider final : public Collider {
  public:
    Watched<float, Collider> radius{this, 0.5f};
    Watched<float, Collider> height{this, 2};   // end to end, at least 2 × radius
    Watched<int, Collider> direction{this, 1};  // 0 x, 1 y, 2 z

    Shape Describe() const override;
    static void Reflect(TypeBuilder& t);
};

}  // namespace Engine
