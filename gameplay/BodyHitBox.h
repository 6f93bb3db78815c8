#pragma once
// Keeps a character's capsule around its body as the animator poses it: upright while it stands
// or crouches, lying along the body when it is prone or has fallen, `radius` thick. Shots then
// meet the body where it is drawn, not where it stood.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace Engine {
class Animator;
class CapsuleCollider;
class GameObject;
}  // namespace Engine

// Hangs an effect made on a body (blood) from the bone nearest it, keeping its place, so it
// moves with the body as it falls. Without bones the effect stays where it is.
void AttachToBody(Engine::GameObject* effect, const Engine::Animator* body);

class BodyHitBox : public Engine::Behaviour {
  public:
    float radius = 0.25f;

    struct Fit {
        Engine::Vector3 center{0, 0, 0};  // in the object's local space
        float height = 0;                 // end to end
        int direction = 1;                // 0 x, 1 y, 2 z
    };
    // The capsule around the current pose; false when the object has no posed skeleton.
    bool FitPose(Fit& fit) const;

    void LateUpdate() override;

    static void Reflect(Engine::TypeBuilder& t);

  private:
    // The siblings, found once (again only after one has gone): late calls run every frame.
    const Engine::Animator* Body() const;
    mutable Engine::Ref<const Engine::Animator> body_;
    Engine::Ref<Engine::CapsuleCollider> capsule_;
    uint64_t fittedPose_ = ~uint64_t(0);  // the animator's pose version last fitted
};
