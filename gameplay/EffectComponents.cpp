/*
 * Runs short-lived and decorative effects, each component working on its own object with no state
 * shared between them. Most follow one pattern: an early callback captures or resets the starting
 * state, and the frame updates derive the look from it. Those that follow something else, the
 * in-view flash and the ground shadow, place themselves in LateUpdate, after the frame's ordinary
 * updates.
 */
#include "gameplay/EffectComponents.h"

#include "gameplay/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using namespace Engine;

void FootStep::Reflect(TypeBuilder& t) {
    t.Field("soundFootStep", &FootStep::soundFootStep);
    t.Field("soundFootStepVolume", &FootStep::soundFootStepVolume);
    t.Method("Sound", &FootStep::Sound);
}

void FootStep::Sound() {
    SoundManager::PlaySfx(soundFootStep, soundFootStepVolume);
}

void AutoDestroy::Reflect(TypeBuilder& t) {
    t.Field("onlyDisactive", &AutoDestroy::onlyDisactive);
    t.Field("destroyAfterTime", &AutoDestroy::destroyAfterTime);
}

void AutoDestroy::Start() {
    StartCoroutine(DestroyCo(), "DestroyCo");
}

Routine AutoDestroy::DestroyCo() {
    // The wait counts game time, so slow motion stretches it: 3 seconds at a time scale of 0.3
    // last 10 real seconds.
    co_await WaitForSeconds{destroyAfterTime};
    if (onlyDisactive)
        gameObject()->SetActive(false);
    else
        Object::Destroy(gameObject());
}

void Rotate::Reflect(TypeBuilder& t) {
    t.Field("Speed", &Rotate::Speed);
}

void Rotate::Start() {
    // Null when the object has a plain transform; Update then leaves it unturned.
    rectComponent = dynamic_cast<RectTransform*>(transform());
}

void Rotate::Update() {
    if (RectTransform* r = rectComponent.Get())
        r->localRotation =
            r->localRotation * Transform::FromEuler({0, 0, Speed * Time::deltaTime()});
}

void MuzzleFlash::Reflect(TypeBuilder& t) {
    t.Field("duration", &MuzzleFlash::duration);
    t.Field("inView", &MuzzleFlash::inView);
    t.Field("viewOffset", &MuzzleFlash::viewOffset);
}

void MuzzleFlash::OnEnable() {
    // Each activation starts the count afresh, so a reused flash gets its full duration.
    shown_ = 0;
    ++flashes_;
}

void MuzzleFlash::Update() {
    shown_ += Time::unscaledDeltaTime();
    if (shown_ >= duration) gameObject()->SetActive(false);
}

void MuzzleFlash::LateUpdate() {
    if (!inView) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    // After the camera rig has placed the camera for this frame.
    const Quaternion view = cam->transform()->rotation();
    transform()->SetPosition(cam->transform()->position() + view * viewOffset);
    // The roll is applied inside the camera's rotation, so the flash keeps facing the view; the
    // third flash is rolled by 3 * 37 = 111.
    transform()->SetRotation(view * Transform::FromEuler({0, 0, 37.f * float(flashes_)}));
}

void Burst::Reflect(TypeBuilder& t) {
    t.Field("duration", &Burst::duration);
    t.Field("realTime", &Burst::realTime);
    t.Field("startScale", &Burst::startScale);
    t.Field("endScale", &Burst::endScale);
    t.Field("startAlpha", &Burst::startAlpha);
    t.Field("endAlpha", &Burst::endAlpha);
}

void Burst::Start() {
    // The object's own scale and alphas must be recorded before Show(0) overwrites them. Show
    // works from these originals each time, so its factors do not compound from frame to frame.
    baseScale_ = transform()->localScale;
    meshes_.clear();
    for (MeshRenderer* m : gameObject()->GetComponentsInChildren<MeshRenderer>())
        meshes_.emplace_back(m, m->color.a);
    Show(0);
}

void Burst::Update() {
    elapsed_ += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A duration of zero or less jumps straight to the end state instead of dividing by it.
    Show(duration > 0 ? std::min(elapsed_ / duration, 1.f) : 1.f);
}

void Burst::Show(float progress) {
    // Halfway through, grow is already 1 - 0.125 = 0.875, while the default fade from 1 to 0 still
    // leaves about 0.65 of the alpha.
    const float grow = 1 - (1 - progress) * (1 - progress) * (1 - progress);  // fast, then slow
    transform()->localScale = baseScale_ * (startScale + (endScale - startScale) * grow);
    const float fade = startAlpha + (endAlpha - startAlpha) * std::pow(progress, 1.5f);
    for (auto& [mesh, alpha] : meshes_)
        if (MeshRenderer* m = mesh.Get()) m->color.a = std::clamp(alpha * fade, 0.f, 1.f);
}

void BlobShadow::Reflect(TypeBuilder& t) {
    t.Field("groundLayers", &BlobShadow::groundLayers);
    t.Field("maxDrop", &BlobShadow::maxDrop);
}

void BlobShadow::LateUpdate() {
    Transform* parent = transform()->parent();
    if (!parent) return;
    const Vector3 at = parent->position();
    if (at == placedFor_) return;  // standing still: the shadow stays put, no ground probe
    placedFor_ = at;
    RaycastHit hit;
    float scale = 0;
    Vector3 place = at;
    // The ray starts half a unit up so that a parent standing right at ground level still finds
    // the ground; the same half is added to its length, which keeps maxDrop measured from the
    // parent.
    if (Physics::Raycast(at + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), hit, maxDrop + 0.5f,
                         groundLayers)) {
        const float height = std::max(at.y - hit.point.y, 0.f);
        // At height 1.2 the scale is 0.6; from 1.95 upwards it stays at 0.35 until the ground is
        // out of reach.
        scale = std::clamp(1 - height / 3, 0.35f, 1.f);
        place = {at.x, hit.point.y + 0.015f, at.z};
    }
    transform()->SetPosition(place);
    transform()->SetRotation(Quaternion(1, 0, 0, 0));
    // With no ground hit the shadow shrinks to a speck rather than to zero, which would make its
    // matrix impossible to invert.
    transform()->localScale = Vector3(scale > 0 ? scale : 1e-3f, 1, scale > 0 ? scale : 1e-3f);
}
