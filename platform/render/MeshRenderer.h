#pragma once
// Components of the 3D scene the renderer draws: a generated low-poly mesh with a flat colour,
// and the scene's lighting and fog.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"

namespace Engine {

// Draws a generated mesh at its object's transform, moved by `offset` in the object's own space
// (a character whose pivot is at its feet sets its capsule's offset to half its height). A
// colour whose alpha is below 1 is see-through (0 draws nothing); an unlit mesh shows its
// colour as it is, for glows, flashes and shadows.
class MeshRenderer : public Behaviour, private TransformFollower {
  public:
    MeshRenderer();  // lists itself for drawing (SceneList)

    MeshKind kind = MeshKind::Box;
    Vector3 size{1, 1, 1};  // Box, Ramp
    float radius = 0.5f;    // Cylinder, Capsule, Sphere
    float height = 2;       // Cylinder, Capsule (end to end)
    int segments = 12;      // around the axis (Cylinder, Capsule, Sphere)
    Color color{1, 1, 1, 1};
    Vector3 offset{0, 0, 0};
    bool unlit = false;

    MeshShape Shape() const { return {kind, size, radius, height, segments}; }
    // Object space to world: the transform, then the offset.
    glm::mat4 ModelMatrix() const;

    // The model matrix and what drawing derives from it, worked out again only when the
    // transform, one above it or `offset` has changed since: most of a level stands still.
    struct Placement {
        glm::mat4 model{1};
        glm::mat3 normal{1};  // inverse transpose of the linear part (when it can be inverted)
        float det = 1;        // of the linear part: about 0 when flattened, below 0 mirrored
        float scale = 1;      // the longest axis of the linear part
    };
    const Placement& Placed() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder& t);

  private:
    void TransformMoved() override { moved_ = true; }

    Transform* followed_ = nullptr;  // while enabled, the transform tells of every change
    mutable Placement placement_;
    mutable Vector3 placedOffset_{0, 0, 0};
    mutable bool moved_ = true;
};

// Light, fog and sky of the 3D scene. Without a sky the camera's background colour fills the view
// behind the meshes; with one, a gradient from the ground colour below the horizon through the
// horizon colour to the top colour overhead.
struct RenderSettings {
    Vector3 lightDirection{-0.35f, -1.f, 0.45f};  // the way the light travels
    Color lightColor{1.f, 0.96f, 0.88f, 1};
    Color ambientColor{0.45f, 0.48f, 0.56f, 1};
    bool fog = true;
    Color fogColor{0.19f, 0.3f, 0.47f, 1};
    float fogStart = 40;  // distance from the camera where fog begins
    float fogEnd = 160;   // distance where only fog is seen
    bool sky = false;
    Color skyTopColor{0.2f, 0.42f, 0.78f, 1};
    Color skyHorizonColor{0.72f, 0.82f, 0.9f, 1};
    Color skyGroundColor{0.45f, 0.55f, 0.4f, 1};
};

// Scene component "RenderSettings": while an active one is in the scene the renderer uses its
// values instead of its own defaults.
class RenderSettingsComponent : public Behaviour {
  public:
    Vector3 lightDirection = RenderSettings{}.lightDirection;
    Color lightColor = RenderSettings{}.lightColor;
    Color ambientColor = RenderSettings{}.ambientColor;
    bool fog = RenderSettings{}.fog;
    Color fogColor = RenderSettings{}.fogColor;
    float fogStart = RenderSettings{}.fogStart;
    float fogEnd = RenderSettings{}.fogEnd;
    bool sky = RenderSettings{}.sky;
    Color skyTopColor = RenderSettings{}.skyTopColor;
    Color skyHorizonColor = RenderSettings{}.skyHorizonColor;
    Color skyGroundColor = RenderSettings{}.skyGroundColor;

    RenderSettings Values() const;
    // The first active, enabled component in the loaded scenes, or null.
    static const RenderSettingsComponent* Active();
    static void Reflect(TypeBuilder& t);
};

// Makes "MeshRenderer" and "RenderSettings" loadable from scenes and templates.
void RegisterRenderTypes();

}  // namespace Engine
