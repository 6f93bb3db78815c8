/*
 * Runs small self-contained effects: timed removal, muzzle flashes, bursts, scattering pieces,
 * ground shadows and a footstep sound. The flash, burst and scatter restart in OnEnable, so one
 * object can be switched off and shown again. Burst and scatter record their authored state on
 * first use and compute each frame from it, so errors do not build up. The shadow splits its work:
 * move notifications set a flag, and the late update probes the ground when the flag is set.
 */
#include "gameplay/EffectComponents.h"

#include "gameplay/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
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
    // Stays null on an object with a plain transform, and Update then does nothing.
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
    shown_ = 0;
    // The count feeds the roll in LateUpdate, so successive flashes differ.
    ++flashes_;
}

void MuzzleFlash::Update() {
    // Unscaled time keeps the flash equally short while the game is slowed down.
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
    // Roll is 37 times the count, 111 at a count of 3, applied after the view rotation and so
    // about the view's own axis.
    transform()->SetRotation(view * Transform::FromEuler({0, 0, 37.f * float(flashes_)}));
}

void Burst::Reflect(TypeBuilder& t) {
    t.Field("duration", &Burst::duration);
    t.Field("realTime", &Burst::realTime);
    t.Field("startScale", &Burst::startScale);
    t.Field("endScale", &Burst::endScale);
    t.Field("startAlpha", &Burst::startAlpha);
    t.Field("endAlpha", &Burst::endAlpha);
    t.Field("hideWhenDone", &Burst::hideWhenDone);
}

void Burst::OnEnable() {
    // Measured once, before Show first changes anything. Measuring again on a later enable would
    // take the scaled and faded values as the new base.
    if (!measured_) {
        measured_ = true;
        baseScale_ = transform()->localScale;
        for (MeshRenderer* m : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
            meshes_.emplace_back(m, m->color.a);
    }
    elapsed_ = 0;
    Show(0);
}

void Burst::Update() {
    elapsed_ += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A duration of zero or less jumps straight to the end state instead of dividing by it.
    const float progress = duration > 0 ? std::min(elapsed_ / duration, 1.f) : 1.f;
    Show(progress);
    if (progress >= 1 && hideWhenDone) gameObject()->SetActive(false);
}

void Burst::Show(float progress) {
    // Halfway through, grow is already 1 - 0.125 = 0.875, so a scale going from 1 to 3 stands at
    // 2.75.
    const float grow = 1 - (1 - progress) * (1 - progress) * (1 - progress);  // fast, then slow
    transform()->localScale = baseScale_ * (startScale + (endScale - startScale) * grow);
    // The fade lags behind: at progress 0.25 it has covered 0.125 of its way.
    const float fade = startAlpha + (endAlpha - startAlpha) * std::pow(progress, 1.5f);
    for (auto& [mesh, alpha] : meshes_)
        if (MeshRenderer* m = mesh.Get()) m->color.a = std::clamp(alpha * fade, 0.f, 1.f);
}

void BlobShadow::Reflect(TypeBuilder& t) {
    t.Field("groundLayers", &BlobShadow::groundLayers);
    t.Field("maxDrop", &BlobShadow::maxDrop);
}

BlobShadow::~BlobShadow() {
    // The transform must not keep a follower that is gone.
    if (following_) transform()->RemoveFollower(this);
}

void BlobShadow::OnEnable() {
    if (!following_) transform()->AddFollower(this);
    following_ = true;
    moved_ = true;
}

void BlobShadow::OnDisable() {
    if (following_) transform()->RemoveFollower(this);
    following_ = false;
}

void BlobShadow::TransformMoved() {
    // Placing the shadow moves its own transform; notifications during that are ignored, or it
    // would flag itself again.
    if (!placing_) moved_ = true;
}

void BlobShadow::LateUpdate() {
    if (!moved_) return;
    moved_ = false;
    Transform* parent = transform()->parent();
    if (!parent) return;
    const Vector3 at = parent->position();
    if (at == placedFor_) return;  // standing still: the shadow stays put, no ground probe
    placedFor_ = at;
    RaycastHit hit;
    float scale = 0;
    Vector3 place = at;
    // The ray starts 0.5 above the parent, and the added length lets it still reach maxDrop below
    // it.
    if (Physics::RaycastDown(at + Vector3(0, 0.5f, 0), hit, maxDrop + 0.5f, groundLayers)) {
        const float height = std::max(at.y - hit.point.y, 0.f);
        // Shrinks with height: 1 on the ground, 0.5 at 1.5 up, and 0.35 from 1.95 upwards.
        scale = std::clamp(1 - height / 3, 0.35f, 1.f);
        place = {at.x, hit.point.y + 0.015f, at.z};
    }
    placing_ = true;
    transform()->SetPosition(place);
    // Identity in world space, so the shadow lies flat however the parent is turned.
    transform()->SetRotation(Quaternion(1, 0, 0, 0));
    // With no ground in reach the shadow shrinks to a thousandth, which keeps the scale from being
    // zero.
    transform()->localScale = Vector3(scale > 0 ? scale : 1e-3f, 1, scale > 0 ? scale : 1e-3f);
    placing_ = false;
}

namespace {

// A number in [0, 1) from a piece and a burst: the same effect scatters the same way every run.
float Hash01(unsigned a, unsigned b) {
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The low 24 bits divided by 2^24 fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace

void Scatter::Reflect(TypeBuilder& t) {
    t.Field("speedMin", &Scatter::speedMin);
    t.Field("speedMax", &Scatter::speedMax);
    t.Field("spread", &Scatter::spread);
    t.Field("gravity", &Scatter::gravity);
    t.Field("spin", &Scatter::spin);
}

void Scatter::OnEnable() {
    // Rest poses are taken while the pieces are still unmoved; later bursts start from these.
    if (pieces_.empty())
        for (int i = 0; i < transform()->childCount(); ++i) {
            Transform* child = transform()->GetChild(i);
            pieces_.push_back({child, child->localPosition.value(), child->localRotation.value()});
        }
    ++bursts_;
    elapsed_ = 0;
    constexpr float kDegrees = 3.14159265f / 180.f;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        // Four draws per piece: piece 2 uses 8 to 11, so no two pieces share a draw.
        const auto k = static_cast<unsigned>(i * 4);
        // The square root spreads the pieces over the cone instead of bunching them at its axis:
        // with a spread of 40, a draw of 0.25 tilts by 20 degrees.
        const float tilt = spread * kDegrees * std::sqrt(Hash01(k, bursts_));
        const float turn = 6.2831853f * Hash01(k + 1, bursts_);
        const float speed = speedMin + (speedMax - speedMin) * Hash01(k + 2, bursts_);
        p.velocity = speed * Vector3(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                                     std::sin(tilt) * std::sin(turn));
        p.axis = glm::normalize(Vector3(std::cos(turn), 0.3f, std::sin(turn)));
        p.turnRate = spin * (0.4f + 0.6f * Hash01(k + 3, bursts_));
        if (Transform* t = p.transform.Get()) {
            t->localPosition = p.rest;
            t->localRotation = p.restRotation;
        }
    }
}

void Scatter::Update() {
    elapsed_ += Time::unscaledDeltaTime();
    // Gravity pulls down in the world, whichever way the effect was turned.
    const Vector3 down = glm::inverse(transform()->rotation()) * Vector3(0, -gravity, 0);
    const float t = elapsed_;
    for (const Piece& p : pieces_)
        if (Transform* piece = p.transform.Get()) {
            // Computed from rest and total time, so the path does not depend on the frame rate.
            // The pull is in local space, as localPosition is.
            piece->localPosition = p.rest + p.velocity * t + down * (0.5f * t * t);
            piece->localRotation =
                glm::angleAxis(p.turnRate * t * 3.14159265f / 180.f, p.axis) * p.restRotation;
        }
}
