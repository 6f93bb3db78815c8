#pragma once
// The animator: named float, int, bool and trigger parameters that game code writes, and a
// procedural pose that shows them on our humanoid (see Humanoid.h). Every late call it poses
// the bones from the parameters:
//
//   "speed" (float)            run or walk cycle; the stride grows with the speed (5 = full run)
//   "isGrounded" (bool)        false tucks the legs for the air ("height speed" > 0: rising)
//   "isSliding" (bool)         low slide, leaning back, legs forward
//   "looking" (bool)           turns the upper body to the left, arms raised to aim
//   "isCrouching" (bool)       crouch; so does "stand" false where "stand" is used (hostages)
//   "prone" (bool)             lies face down, arms forward
//   "isMovingRight" (bool)     leans into a sideways walk
//   "idle" (bool)              stands at ease while still: breathes, shifts its weight from
//                              foot to foot and now and then glances to a side
//   "cheer" (trigger)          throws both arms up and hops twice, over kCheer seconds
//   "shoot" (trigger)          a short recoil of the arms
//   "die" (trigger), "isDead" (bool), "deadType" (int 1–3)
//                              dies: a flinch, the knees give, then a fall that stays down;
//                              it falls along "fallX", "fallZ" (floats, the character's own
//                              x and z: where the shot pushed it) when they are set, else
//                              1 backward, 2 forward, 3 sideways ("die" alone: backward); the
//                              kind also picks the manner (1 arms flung, 2 crumpling onto the
//                              knees first, 3 twisting)
//
// Parameters come into being when first set. Changes ease in over a fraction of a second, at
// game time scaled by `speed`. A trigger stays set until the pose takes it or ResetTrigger;
// without a skeleton nothing takes it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/animation/Humanoid.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace Engine {

class Animator : public Behaviour {
  public:
    // Whether the animation moves the object itself. The procedural poses move only the bones
    // (they carry no displacement of their own), so this records who drives the object.
    bool applyRootMotion = false;
    float speed = 1;  // playback rate of the pose
    // Seconds of a cheer.
    static constexpr float kCheer = 1.4f;

    static void Reflect(TypeBuilder& t);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Unknown parameters read as 0 / false. A trigger reads as a bool: set or not.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Takes a set trigger: true once per SetTrigger (for pose drivers).
    bool ConsumeTrigger(std::string_view name);

    // Finds the bones again and takes their current places as the rest pose.
    void Rebind();
    bool HasSkeleton() const;
    // The bone's transform once the pose has found the bones (after the first late call); none
    // when the skeleton lacks it.
    Transform* BoneTransform(Humanoid::Bone bone) const { return bones_[bone].t.Get(); }
    // The bone nearest a world point (effects that should move with the body hang from it), or
    // none without bones.
    Transform* NearestBone(Vector3 world) const;
    // A death has been asked for and its fall is over.
    bool HasFallen() const { return deathType_ != 0 && death_ >= 1; }
    // Goes up each time the pose moves a bone; a still pose leaves it as it is.
    uint64_t PoseVersion() const { return poseVersion_; }

    void LateUpdate() override;

  private:
    enum class Kind { Float, Int, Bool, Trigger };
    struct Param {
        Kind kind;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Param* Write(std::string_view name, Kind kind);
    const Param* Read(std::string_view name) const;

    // The pose, in layers: each adds its offsets from the rest pose (Euler degrees per bone and
    // the hips' travel), the death blends them all into a fall, Apply sets the bones.
    using Angles = std::array<Vector3, Humanoid::BoneCount>;
    struct Layers {
        float upright = 1;    // 0 when prone
        bool rising = false;  // in the air and going up
    };
    void Pose(float dt);
    void Ease(float dt, Layers& layers);
    void Locomotion(const Layers& l, Angles& a, Vector3& hips) const;
    void Crouch(const Layers& l, Angles& a, Vector3& hips) const;
    void Prone(Angles& a, Vector3& hips) const;
    void Slide(const Layers& l, Angles& a, Vector3& hips) const;
    void Air(const Layers& l, Angles& a) const;
    void LookAndRecoil(Angles& a) const;
    void Death(Angles& a, Vector3& hips) const;
    void Idle(const Layers& l, Angles& a, Vector3& hips) const;
    void Cheer(Angles& a, Vector3& hips) const;
    void Apply(const Angles& a, Vector3 hips);

    std::map<std::string, Param, std::less<>> params_;
    // The parameters the pose reads, found once: map nodes never move and parameters are never
    // removed, so the pointers hold until a new parameter comes (none while absent).
    enum Asked { AskIdle, AskCheer,
                 AskSpeed, AskGrounded, AskCrouching, AskStand, AskMovingRight, AskDeadType,
                 AskDie, AskIsDead, AskShoot, AskProne, AskSliding, AskLooking, AskHeightSpeed,
                 AskFallX, AskFallZ, AskedCount };
    std::array<Param*, AskedCount> asked_{};
    size_t askedFor_ = ~size_t(0);  // params_.size() when asked_ was filled
    void FindAsked();

    struct BoneState {
        Ref<Transform> t;
        Vector3 restPosition{0};
        Quaternion restRotation{1, 0, 0, 0};
    };
    std::array<BoneState, Humanoid::BoneCount> bones_;
    // The offsets last applied and each bone's rotation made from them: the same offsets give
    // the same bones, so neither the sines nor the bones are touched again. The animator alone
    // moves its bones; Rebind forgets them.
    Angles applied_{};
    Vector3 appliedHips_{0};
    bool hasApplied_ = false;
    // What the layers read when they last made the offsets applied (a new layer adds what it
    // reads). The same again, with no stride (so the phase drops out), makes the same offsets:
    // the layers are not run at all.
    struct PoseInputs {
        float stride, crouch, prone, slide, air, look, lean, recoil, idle, idleClock, cheer, death;
        int deathType;
        bool rising;
        bool operator==(const PoseInputs&) const = default;
    };
    PoseInputs posed_{};
    std::array<Quaternion, Humanoid::BoneCount> rotations_{};
    bool bound_ = false;
    float scale_ = 1;  // hips height relative to the reference 0.95

    // Pose state, eased toward what the parameters ask.
    float phase_ = 0, stride_ = 0, crouch_ = 0, prone_ = 0, slide_ = 0, air_ = 0, look_ = 0;
    float lean_ = 0, recoil_ = 0;
    float idle_ = 0, idleClock_ = 0, cheer_ = 0;  // cheer_: 1 as it starts, 0 when over
    int deathType_ = 0;  // 0 alive
    float death_ = 0;    // 0..1 through the fall
    Vector2 fall_{0, -1};  // the way it falls, in its own x and z
    uint64_t poseVersion_ = 0;
};

// Makes the animator loadable from scenes and templates.
void RegisterAnimationTypes();

}  // namespace Engine
