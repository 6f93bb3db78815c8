/*
 * Builds the tree of empty bone objects that a character's body parts hang from, walking one table
 * of rest places and scaling each place by the wanted height.
 */
#include "platform/animation/Humanoid.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Engine::Humanoid {

Transform* BuildSkeleton(Transform* model, float height) {
    const float k = height / 1.8f;
    struct Place {
        Bone bone;
        Bone parent;  // BoneCount: the model itself
        Vector3 at;   // rest position in the parent's space, for a 1.8 tall character
    };
    // A parent must stand before its children: the loop reads made[p.parent], which is still null
    // for a bone listed further down.
    static constexpr Place places[] = {
        {Hips, BoneCount, {0, 0.95f, 0}},
        {Spine, Hips, {0, 0.15f, 0}},
        {Head, Spine, {0, 0.55f, 0}},
        {LeftArm, Spine, {-0.22f, 0.45f, 0}},
        {LeftForearm, LeftArm, {0, -0.3f, 0}},
        {RightArm, Spine, {0.22f, 0.45f, 0}},
        {RightForearm, RightArm, {0, -0.3f, 0}},
        {LeftLeg, Hips, {-0.1f, -0.05f, 0}},
        {LeftShin, LeftLeg, {0, -0.45f, 0}},
        {RightLeg, Hips, {0.1f, -0.05f, 0}},
        {RightShin, RightLeg, {0, -0.45f, 0}},
    };
    Transform* made[BoneCount] = {};
    for (const Place& p : places) {
        GameObject* go = GameObject::Create(std::string(kBoneNames[p.bone]));
        Transform* t = go->transform();
        t->SetParent(p.parent == BoneCount ? model : made[p.parent], false);
        // Places are relative to the parent, so one factor scales the whole body: at height 0.9, k
        // is 0.5 and the hips sit at 0.475.
        t->localPosition = p.at * k;
        made[p.bone] = t;
    }
    return made[Hips];
}

}  // namespace Engine::Humanoid
