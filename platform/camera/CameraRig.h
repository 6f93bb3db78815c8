#pragma once
// The camera rig ("brain") on the main camera. Each frame, in its late call, it makes the most
// recently activated active virtual camera live and puts the camera where that one says. When
// the live camera changes, it blends position, rotation and field of view from where the camera
// was to the new one over the default blend time, easing in and out; the first camera is a cut.
// A kick punches the view for a moment (a step back and a narrower view, fading out in real
// time), a shake rattles it (rolling about the view and moving along it); either way the line
// through the middle of the screen stays where it was, so aiming is unchanged.
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Component.h"

namespace Engine {

class CameraRig : public Behaviour {
  public:
    float defaultBlend = 2;  // seconds
    // Blends count real seconds, so a slow-motion moment does not stretch its camera moves.
    bool ignoreTimeScale = true;

    static void Reflect(TypeBuilder& t);

    // Sets the default blend time for every later change of camera.
    void SetBlendTime(float seconds);
    float BlendTime() const { return defaultBlend; }

    // Punches the view; `strength` 1 is a kill's.
    void Kick(float strength = 1);
    // Shakes the view for `seconds` of real time, fading out (an explosion): the camera rolls
    // about the line through the middle of the screen and moves along it, so what is under the
    // sight stays under it. `strength` 1 (at most 2) is a barrel's; a new shake starts over.
    void Shake(float strength = 1, float seconds = 0.6f);
    // The most a shake of strength 1 moves the camera along its view and rolls it (degrees).
    static constexpr float kShakeTravel = 0.1f;
    static constexpr float kShakeRoll = 2.5f;

    VirtualCamera* LiveCamera() const { return live_.Get(); }
    bool IsBlending() const { return blending_; }

    void LateUpdate() override;

  private:
    CameraPose Current() const;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose from_;
    float elapsed_ = 0;
    float duration_ = 0;
    bool blending_ = false;
    float kick_ = 0;  // strength left of the last kick
    float shake_ = 0, shakeSeconds_ = 0, shaken_ = 0;  // strength, length, real time since
};

// Makes the camera, virtual camera and rig components loadable from scenes and templates.
void RegisterCameraTypes();

}  // namespace Engine
