/*
 * Converts between world space and screen pixels, taking the camera's pose from its transform and
 * the aspect from the current screen size. The projection and both screen conversions use
 * VerticalFieldOfView, so drawing and picking agree when a narrow screen widens the angle.
 * FittedFieldOfView and ViewRay work from their arguments alone.
 */
#include "platform/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

void Camera::Reflect(TypeBuilder& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("fitAspect", &Camera::fitAspect);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
}

// The first match in object order wins; null when there is none.
Camera* Camera::main() {
    for (auto& o : Runtime::Current().Objects())
        if (o && o->ActiveInHierarchy() && o->CompareTag("MainCamera"))
            if (auto* c = o->GetComponent<Camera>(); c && c->Enabled()) return c;
    return nullptr;
}

float FittedFieldOfView(float fieldOfView, float fitAspect, float aspect) {
    // The negated tests also catch NaN; a fitAspect of 0 turns fitting off.
    if (!(fitAspect > 0) || !(aspect > 0) || aspect >= fitAspect) return fieldOfView;
    // Keeps the horizontal extent of fitAspect: 60 degrees fitted to 1.6 becomes about 98 at
    // aspect 0.8.
    const float tanHalf = std::tan(glm::radians(fieldOfView) / 2) * fitAspect / aspect;
    return glm::degrees(2 * std::atan(tanHalf));
}

float Camera::VerticalFieldOfView() const {
    const Vector2 s = Screen::size();
    return FittedFieldOfView(fieldOfView, fitAspect, s.y > 0 ? s.x / s.y : 0);
}

glm::mat4 Camera::ViewMatrix() const {
    // Our world is left-handed with +z forward; GL's view looks down -z, so z is mirrored.
    glm::mat4 world = glm::translate(glm::mat4(1), transform()->position()) *
                      glm::mat4_cast(transform()->rotation());
    return glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    Vector2 s = Screen::size();
    return glm::perspective(glm::radians(VerticalFieldOfView()), s.x / s.y, nearClipPlane,
                            farClipPlane);
}

Ray ViewRay(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip,
            Vector2 screen, Vector2 screenSize) {
    const float tanHalf = std::tan(glm::radians(fieldOfView) / 2);
    // Pixels map to -1..1: x = 200 of 800 gives -0.5.
    const Vector2 ndc = screen / screenSize * 2.f - 1.f;
    const Vector3 local(ndc.x * tanHalf * (screenSize.x / screenSize.y), ndc.y * tanHalf, 1);
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // Uses the unnormalised local, whose z is 1, so the origin lies on the near plane even off the
    // axis.
    ray.origin = position + rotation * (local * nearClip);
    return ray;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewRay(transform()->position(), transform()->rotation(), VerticalFieldOfView(),
                   nearClipPlane, screen, Screen::size());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector2 s = Screen::size();
    float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) / 2);
    Vector3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
    // Keeps the divisions below finite for points level with the camera.
    if (std::abs(local.z) < 1e-6f) local.z = 1e-6f;
    Vector2 ndc(local.x / local.z / (tanHalf * s.x / s.y), local.y / local.z / tanHalf);
    Vector2 p = (ndc + 1.f) * 0.5f * s;
    // z is the depth along the view axis; when it is negative the point is behind the camera and x
    // and y are mirrored.
    return {p.x, p.y, local.z};
}

}  // namespace Engine
