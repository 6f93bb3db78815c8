#pragma once
// Our low-poly humanoid's bones: child objects of the character's model, found by name anywhere
// below the object that carries the Animator. Each bone is a pivot; the model's boxes and
// capsules hang from it as its children. The model faces +z with y up and its feet at y = 0.
//
//   Hips                     pelvis; its height and turn carry crouch, prone, slide and deaths
//   ├─ Spine                 chest pivot, above the hips
//   │  ├─ Head               neck pivot
//   │  ├─ LeftArm            left shoulder (arms hang along −y)
//   │  │  └─ LeftForearm     left elbow
//   │  └─ RightArm           right shoulder
//   │     └─ RightForearm    right elbow
//   ├─ LeftLeg               left hip joint (legs hang along −y)
//   │  └─ LeftShin           left knee
//   └─ RightLeg              right hip joint
//      └─ RightShin          right knee
//
// Any bone may be missing; the pose moves the ones it finds. Left is −x.
#include <array>
#include <string_view>

#include "platform/engine/Math.h"

namespace Engine {

class Transform;

namespace Humanoid {

enum Bone {
    Hips,
    Spine,
    Head,
    LeftArm,
    LeftForearm,
    RightArm,
    RightForearm,
    LeftLeg,
    LeftShin,
    RightLeg,
    RightShin,
    BoneCount
};

constexpr std::array<std::string_view, BoneCount> kBoneNames = {
    "Hips",         "Spine",   "Head",     "LeftArm",  "LeftForearm", "RightArm",
    "RightForearm", "LeftLeg", "LeftShin", "RightLeg", "RightShin"};

// Creates the bones under `model` at their rest places for a character `height` tall (1.8 is
// the game's), each an empty object for the body's parts to hang from. Answers the hips.
Transform* BuildSkeleton(Transform* model, float height = 1.8f);

}  // namespace Humanoid
}  // namespace Engine
