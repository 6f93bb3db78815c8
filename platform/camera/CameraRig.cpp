/*
 * Chooses one virtual camera per frame and writes its pose to this object's transform and Camera.
 * LateUpdate settles which camera is live and advances the blend clock, asks that camera for a
 * fresh pose, mixes it with the pose saved in from_, then lays kick and shake on top. Kick and
 * Shake just store strengths that later LateUpdate calls use up, so the view does not move until
 * then.
 */
#include "platform/camera/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

void CameraRig::Reflect(TypeBuilder& t) {
    t.Field("defaultBlend", &CameraRig::defaultBlend);
    t.Field("ignoreTimeScale", &CameraRig::ignoreTimeScale);
    t.Method("SetBlendTime", &CameraRig::SetBlendTime);
}

void CameraRig::SetBlendTime(float seconds) {
    // The test is negated because NaN fails every comparison and so lands here too. A blend
    // already running keeps its length, which LateUpdate copied into duration_.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Debug::LogWarning("[CameraRig] A blend time must be zero or more seconds; " +
                              std::to_string(seconds) + " was ignored.",
                          this);
        return;
    }
    defaultBlend = seconds;
}

void CameraRig::Kick(float strength) {
    // Kicks do not add up: 1 arriving while 0.4 is left gives 1, and a weaker or negative one
    // changes nothing.
    if (std::isfinite(strength)) kick_ = std::max(kick_, strength);
}

void CameraRig::Shake(float strength, float seconds) {
    if (!std::isfinite(strength) || !std::isfinite(seconds) || strength <= 0 || seconds <= 0)
        return;
    shake_ = std::min(strength, 2.f);
    shakeSeconds_ = seconds;
    shaken_ = 0;
}

CameraPose CameraRig::Current() const {
    CameraPose p{transform()->position(), transform()->rotation(), 60};
    if (auto* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
    return p;
}

void CameraRig::Apply(const CameraPose& pose) {
    transform()->SetPosition(pose.position);
    transform()->SetRotation(pose.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraRig::LateUpdate() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCamera::Active())
        if (c->IsActiveAndEnabled() && (!best || c->ActivationOrder() > best->ActivationOrder()))
            best = c;

    if (best != live_.Get()) {
        // Starting from the pose now on the transform lets a change in mid-blend carry on without
        // a jump. With elapsed_ at zero, this frame still shows the old pose.
        if (best && live_.Get()) {
            from_ = Current();
            elapsed_ = 0;
            duration_ = std::max(defaultBlend, 0.f);
            blending_ = duration_ > 0;
        } else {
            blending_ = false;  // the first camera cuts; with none live the camera stays put
        }
        live_.Reset(best);
    } else if (blending_) {
        elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
    // Shrinks by a factor of e every 0.06 real seconds at any frame rate: strength 1 is dropped
    // after about 0.28 seconds.
    kick_ *= std::exp(-Time::unscaledDeltaTime() / 0.06f);
    if (kick_ < 0.01f) kick_ = 0;
    if (!best) return;

    CameraPose target = best->UpdatePose();
    if (blending_) {
        // Summed frame times fall a hair short of round figures; that counts as arrived.
        float t = elapsed_ + 1e-5f >= duration_ ? 1.f : std::clamp(elapsed_ / duration_, 0.f, 1.f);
        // In a blend of 2 seconds, 0.5 seconds in, t = 0.25 and w = 0.0625 * 2.5 = 0.156.
        float w = t * t * (3 - 2 * t);  // ease in and out
        target.position = glm::mix(from_.position, target.position, w);
        target.rotation = glm::slerp(from_.rotation, target.rotation, w);
        target.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * w;
        if (t >= 1) blending_ = false;
    }
    if (kick_ > 0) {
        target.position -= target.rotation * Vector3(0, 0, 0.18f * kick_);
        target.fieldOfView -= 5 * kick_;
    }
    if (shake_ > 0) {
        shaken_ += Time::unscaledDeltaTime();
        if (shaken_ >= shakeSeconds_) {
            shake_ = 0;
        } else {
            // Strength 1 over 0.6 seconds has e = 0.25 at 0.3 seconds, so at most 0.625 degrees of
            // roll.
            const float left = 1 - shaken_ / shakeSeconds_;
            const float e = shake_ * left * left;
            // Two unrelated rattles, so it does not read as a swing.
            target.position -=
                target.rotation * Vector3(0, 0, kShakeTravel * e * std::sin(shaken_ * 53.f));
            target.rotation =
                target.rotation *
                glm::angleAxis(glm::radians(kShakeRoll * e * std::sin(shaken_ * 71.f + 1.3f)),
                               Vector3(0, 0, 1));
        }
    }
    Apply(target);
}

void RegisterCameraTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<VirtualCamera>("VirtualCamera");
    TypeRegistry::Register<CameraRig>("CameraRig");
}

}  // namespace Engine
