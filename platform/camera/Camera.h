#pragma once
// The camera component: perspective projection of the scene as seen from its transform
// (+z forward, y up), and the ray through a screen point. The camera tagged "MainCamera" is the
// main one.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

// The ray through `screen` (pixels, origin bottom-left, on a screen `screenSize` pixels big) of a
// camera at `position` turned by `rotation`, with a vertical field of view of `fieldOfView`
// degrees; it starts on the near plane `nearClip` away. Needs no camera object, so tools can
// follow a camera that is not live yet.
Ray ViewRay(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip,
            Vector2 screen, Vector2 screenSize);

// The vertical field of view that a camera of `fieldOfView` degrees shows on a screen of `aspect`
// (width / height): on screens narrower than `fitAspect` it opens up so that they see as far to
// the sides as a `fitAspect` screen does (a set framed for 9:16 stays whole on a taller phone).
// A `fitAspect` of 0 keeps `fieldOfView` on every screen.
float FittedFieldOfView(float fieldOfView, float fitAspect, float aspect);

class Camera : public Behaviour {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float fitAspect = 0;     // see FittedFieldOfView
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int depth = 0;

    static void Reflect(TypeBuilder& t);

    // The enabled camera tagged "MainCamera", or none.
    static Camera* main();

    // The vertical field of view on the current screen.
    float VerticalFieldOfView() const;
    glm::mat4 ViewMatrix() const;  // world to camera (right-handed GL view, looking down -z)
    glm::mat4 ProjectionMatrix() const;
    // Screen pixels (origin bottom-left) to a world ray from the camera's position.
    Ray ScreenPointToRay(Vector2 screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;  // z = distance along forward
};

}  // namespace Engine
