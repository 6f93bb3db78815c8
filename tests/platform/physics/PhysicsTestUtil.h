/*
 * Builds one-collider objects for the physics tests and returns the collider, so that a test can
 * go on to adjust it or reach its object. A Runtime must exist before a builder is called.
 */
#pragma once
// Small builders for physics tests: colliders placed in the current runtime's scene.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"

namespace PhysicsTest {

using namespace Engine;

inline BoxCollider* MakeBox(const std::string& name, Vector3 position, Vector3 size,
                            int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->localPosition = position;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

inline SphereCollider* MakeSphere(const std::string& name, Vector3 position, float radius,
                                  int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->localPosition = position;
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
}

// The height covers the round ends: radius 0.5 and height 3 reach 1.5 from the centre.
inline CapsuleCollider* MakeCapsule(const std::string& name, Vector3 position, float radius,
                                    float height, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->localPosition = position;
    auto* c = go->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    return c;
}

// Ground whose top face is at y = 0.
inline BoxCollider* MakeGround(Vector3 size = {100, 1, 100}, int layer = 0) {
    // The centre sits half the thickness down: a size.y of 1 gives y = -0.5 and a top at 0.
    return MakeBox("Ground", {0, -size.y / 2, 0}, size, layer);
}

// Records every trigger contact its object hears of.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entered;
    // Repeats are kept, so the list's size counts entries and its order is the order of reports.
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetName()); }
};

}  // namespace PhysicsTest
