#pragma once
// Scene queries against the colliders of the running game: ray casts, sphere casts and overlap
// tests, filtered by layer masks. Every query sees colliders where their transforms are now:
// colliders whose transform (or one above it) or fields changed are read again first, the ones
// at rest cost nothing. Trigger contacts are found in each fixed step and reported with
// OnTriggerEnter to both objects.
#include <limits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"

namespace Engine {

class Runtime;

enum class QueryTriggerInteraction {
    UseGlobal = 0,  // as Physics::queriesHitTriggers() says
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    Vector3 point{0, 0, 0};   // where the ray or sphere touched the collider
    Vector3 normal{0, 0, 0};  // the surface normal there
    float distance = 0;       // travelled from the origin
    Ref<Collider> collider;
    Ref<Transform> transform;  // the collider's
};

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the ray within maxDistance. Colliders that contain the origin are
    // not met.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Raycast straight down, for probes of the ground under things every frame: the nearest
    // collider below `origin` within maxDistance. Boxes are met exactly at their faces, in closed
    // form; other shapes as Raycast meets them.
    static bool RaycastDown(Vector3 origin, RaycastHit& hit, float maxDistance,
                            int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The first collider a sphere of `radius` meets when swept from origin along direction.
    // Colliders the sphere overlaps at the start are not met.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider touching or inside the sphere, in the order the colliders were created.
    static std::vector<Ref<Collider>> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider that changed to its transform now (queries and fixed steps do this
    // themselves).
    static void SyncTransforms();

    // Whether queries meet triggers when they do not say; starts from the settings asset.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The frame's fixed moment in `rt`: trigger contacts, if it has a physics world.
    static void FixedStep(Runtime& rt, float step);
};

// Makes the collider and mover components loadable from scenes and templates.
void RegisterPhysicsTypes();

}  // namespace Engine
