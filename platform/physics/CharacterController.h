#pragma once
// The character mover: an upright capsule moved by displacements. Move() sweeps it through the
// world, slides it along what it meets, climbs steps up to stepOffset and slopes up to
// slopeLimit, and keeps it skinWidth away from every surface. Triggers never block it, but it
// reports trigger contacts like any collider.
#include "platform/physics/Collider.h"

namespace Engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController final : public Collider {
  public:
    Watched<float, Collider> radius{this, 0.5f};
    Watched<float, Collider> height{this, 2};  // end to end
    float slopeLimit = 45;    // degrees; steeper surfaces are walls
    float stepOffset = 0.3f;  // highest step climbed while walking on ground
    float skinWidth = 0.08f;  // gap kept between the capsule and what it touches

    // Moves by `motion` (world units) at once; answers what was touched on the way.
    CollisionFlags Move(Vector3 motion);

    // Touching ground below after the last move.
    bool isGrounded() const { return grounded_; }
    // Actual displacement of the last move divided by that frame's delta time.
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    Shape Describe() const override;
    static void Reflect(TypeBuilder& t);

  private:
    bool grounded_ = false;
    Vector3 velocity_{0, 0, 0};
    CollisionFlags flags_ = CollisionFlags::None;
    // Where the last move left the object; any other position means it was placed by hand and
    // may overlap something, so the next move first pushes it out.
    Vector3 lastPosition_{0, 0, 0};
    bool placedByMove_ = false;
};

}  // namespace Engine
