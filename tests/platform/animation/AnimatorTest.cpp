/*
 * Drives a humanoid through the Animator's parameters and checks where its bones end up. A
 * Character builds the skeleton in a runtime of its own and records the rest pose before any frame
 * runs; later measures are differences from that pose. A test sets parameters, steps frames so
 * that the pose can follow in game time, then compares angles, the drop of the hips or the
 * direction of the body. The limits are mostly loose thresholds, so a pose can be tuned without
 * breaking them as long as its character stays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Frame.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using namespace Engine;
using Humanoid::Bone;

namespace {

// At this step 60 frames make one second of game time.
constexpr float kDt = 1.f / 60;

// Angle in degrees between a bone's current and rest rotation.
float Turned(Quaternion now, Quaternion rest) {
    // A quaternion and its negative are the same rotation; without the absolute value such a pair
    // would read as a full turn apart.
    float d = std::abs(glm::dot(glm::normalize(now), glm::normalize(rest)));
    // The dot product is the cosine of half the angle: 0.866 gives 30 degrees, doubled to 60.
    // Rounding can push it just over 1, where acos returns NaN, hence the min.
    return glm::degrees(2 * std::acos(std::min(d, 1.f)));
}

// A character at rest in a fresh runtime. The pointers refer to objects of that runtime and are
// good only while it lives.
struct Character {
    App::HeadlessRuntime rt;
    Animator* anim;
    Transform* bones[Humanoid::BoneCount] = {};
    Quaternion rest[Humanoid::BoneCount];
    Vector3 hipsRest;

    Character() {
        GameObject* go = GameObject::Create("Character");
        // Added before the skeleton exists, so the animator can't depend on finding bones at the
        // moment it is added.
        anim = go->AddComponent<Animator>();
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(go->transform(), false);
        Humanoid::BuildSkeleton(model->transform());
        for (int i = 0; i < Humanoid::BoneCount; ++i) {
            // Arrays and names share the index of the Bone enum, which lets the helpers below
            // index them by bone.
            bones[i] = FindBone(go->transform(), std::string(Humanoid::kBoneNames[i]));
            rest[i] = bones[i]->localRotation;
        }
        hipsRest = bones[Humanoid::Hips]->localPosition;
    }
    // Depth first, starting with t itself; the first object of that name wins, and null means
    // there is none.
    static Transform* FindBone(Transform* t, const std::string& name) {
        if (t->gameObject()->GetName() == name) return t;
        for (Transform* c : t->Children())
            if (Transform* found = FindBone(c, name)) return found;
        return nullptr;
    }
    float Turn(Bone b) const { return Turned(bones[b]->localRotation, rest[b]); }
    // Positive when the hips are below their rest height, measured in their parent's space.
    float HipsDrop() const { return hipsRest.y - bones[Humanoid::Hips]->localPosition.value().y; }
    // A world direction: (0, 1, 0) while the bone is upright, so its other components tell which
    // way the body leans or lies.
    Vector3 Up(Bone b) const { return bones[b]->rotation() * Vector3(0, 1, 0); }
    // The largest leg swing over `frames`.
    float MaxLegSwing(int frames) {
        // A swinging leg passes through its rest angle, so one sample could read near zero in full
        // run; the peak over many frames doesn't depend on the phase.
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            rt.Step(kDt);
            most = std::max(most, Turn(Humanoid::LeftLeg));
        }
        return most;
    }
};

TEST(Animator, ParametersKeepTheirKinds) {
    App::HeadlessRuntime rt;
    auto* anim = GameObject::Create("A")->AddComponent<Animator>();
    anim->SetFloat("speed", 4.5f);
    anim->SetInteger("deadType", 2);
    anim->SetBool("isGrounded", true);
    anim->SetTrigger("shoot");
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 4.5f);
    EXPECT_EQ(anim->GetInteger("deadType"), 2);
    EXPECT_TRUE(anim->GetBool("isGrounded"));
    // A set trigger reads as a true bool until it is reset or consumed.
    EXPECT_TRUE(anim->GetBool("shoot"));
    EXPECT_TRUE(anim->HasParameter("height speed") == false);
    EXPECT_FLOAT_EQ(anim->GetFloat("height speed"), 0);
    EXPECT_FALSE(anim->GetBool("looking"));

    anim->ResetTrigger("shoot");
    EXPECT_FALSE(anim->GetBool("shoot"));
    anim->SetTrigger("shoot");
    // Reports whether the trigger was set and clears it in the same call, so the second call finds
    // nothing.
    EXPECT_TRUE(anim->ConsumeTrigger("shoot"));
    EXPECT_FALSE(anim->ConsumeTrigger("shoot"));

    LogCapture cap;
    // The first set fixed the kind as float; a set of another kind is logged and leaves the 4.5
    // alone.
    anim->SetBool("speed", true);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 4.5f);
    EXPECT_EQ(cap.Count("[Animator] Parameter 'speed' is a float, not a bool; the value was "
                        "ignored."),
              1);

    // Without a skeleton the animator only keeps values: a trigger stays set.
    anim->SetTrigger("die");
    rt.StepFrames(3);
    EXPECT_TRUE(anim->GetBool("die"));
    EXPECT_FALSE(anim->HasSkeleton());
}

TEST(Animator, RunCycleSwingsTheLegsMoreTheFasterItRuns) {
    Character c;
    c.rt.StepFrames(10, kDt);
    EXPECT_LT(c.Turn(Humanoid::LeftLeg), 0.01f);  // standing: the rest pose

    c.anim->SetFloat("speed", 1);
    float walk = c.MaxLegSwing(120);
    c.anim->SetFloat("speed", 5);
    float sprint = c.MaxLegSwing(120);
    EXPECT_GT(walk, 5);
    EXPECT_GT(sprint, 40);
    EXPECT_GT(sprint, 3 * walk);

    // The legs move opposite each other.
    float left = c.bones[Humanoid::LeftLeg]->localRotation.value().x;
    float right = c.bones[Humanoid::RightLeg]->localRotation.value().x;
    EXPECT_LT(left * right, 0);

    // Stopping brings the legs back to rest.
    c.anim->SetFloat("speed", 0);
    c.rt.StepFrames(120, kDt);
    EXPECT_LT(c.Turn(Humanoid::LeftLeg), 1);
    EXPECT_NEAR(c.HipsDrop(), 0, 1e-3f);
}

TEST(Animator, PosesFollowTheParameters) {
    struct Case {
        const char* name;
        void (*set)(Animator&);
        void (*check)(const Character&);
    };
    const Case cases[] = {
        {"crouch", [](Animator& a) { a.SetBool("isCrouching", true); },
         [](const Character& c) {
             EXPECT_GT(c.HipsDrop(), 0.3f);
             EXPECT_GT(c.Turn(Humanoid::LeftShin), 90);
         }},
        {"hostage waiting", [](Animator& a) { a.SetBool("stand", false); },
         [](const Character& c) { EXPECT_GT(c.HipsDrop(), 0.3f); }},
        {"hostage standing", [](Animator& a) { a.SetBool("stand", true); },
         [](const Character& c) { EXPECT_NEAR(c.HipsDrop(), 0, 1e-3f); }},
        {"prone", [](Animator& a) { a.SetBool("prone", true); },
         [](const Character& c) {
             EXPECT_GT(c.HipsDrop(), 0.6f);
             // Lying face down: the body's up points forward along +z.
             EXPECT_GT(c.Up(Humanoid::Hips).z, 0.95f);
         }},
        {"slide", [](Animator& a) { a.SetBool("isSliding", true); },
         [](const Character& c) {
             EXPECT_GT(c.HipsDrop(), 0.4f);
             // For a plain backward tilt this means more than about 37 degrees.
             EXPECT_LT(c.Up(Humanoid::Hips).z, -0.6f);  // leaning back
         }},
        {"look", [](Animator& a) { a.SetBool("looking", true); },
         [](const Character& c) {
             Vector3 chestForward = c.bones[Humanoid::Spine]->rotation() * Vector3(0, 0, 1);
             EXPECT_LT(chestForward.x, -0.7f);  // turned to the left
             EXPECT_GT(c.Turn(Humanoid::RightArm), 60);
         }},
        {"airborne",
         [](Animator& a) {
             a.SetBool("isGrounded", false);
             a.SetFloat("height speed", 8);
         },
         [](const Character& c) { EXPECT_GT(c.Turn(Humanoid::LeftShin), 60); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character c;
        // Set before the row's own values so that the airborne row can override it.
        c.anim->SetBool("isGrounded", true);
        k.set(*c.anim);
        c.rt.StepFrames(60, kDt);
        k.check(c);
    }
}

TEST(Animator, ShootRecoilsOnceAndSettles) {
    Character c;
    c.rt.StepFrames(5, kDt);
    c.anim->SetTrigger("shoot");
    // One frame is enough both to take the trigger and to show the recoil.
    c.rt.Step(kDt);
    EXPECT_FALSE(c.anim->GetBool("shoot"));  // taken by the pose
    EXPECT_GT(c.Turn(Humanoid::RightArm), 8);
    c.rt.StepFrames(20, kDt);
    EXPECT_LT(c.Turn(Humanoid::RightArm), 0.01f);
}

// A pose at rest is not made again, but every input of it still counts once it changes.
TEST(Animator, APoseAtRestMovesAgainWithAnyOfItsInputs) {
    Character c;
    c.anim->SetBool("isGrounded", false);
    c.anim->SetFloat("height speed", -2);  // falling
    // Ten seconds, for the blending to come fully to rest; only then does the version stop moving.
    c.rt.StepFrames(600, kDt);
    const uint64_t still = c.anim->PoseVersion();
    const float falling = c.Turn(Humanoid::LeftShin);
    c.rt.StepFrames(30, kDt);
    EXPECT_EQ(c.anim->PoseVersion(), still);
    // Still airborne: only the number changes, so an idle check that watched just the flags would
    // miss it.
    c.anim->SetFloat("height speed", 2);  // rising: the legs tuck further
    c.rt.StepFrames(2, kDt);
    EXPECT_GT(c.anim->PoseVersion(), still);
    EXPECT_GT(c.Turn(Humanoid::LeftShin), falling + 10);
}

TEST(Animator, ThreeDeathsAndTheyStayDown) {
    struct Case {
        const char* name;
        void (*kill)(Animator&);
        Vector3 bodyUp;  // where the hips' up points once down
    };
    // Going by the prone pose, where up points to +z face down, -z is lying on the back, +z on the
    // face and -x on the side.
    const Case cases[] = {
        {"runner's die trigger", [](Animator& a) { a.SetTrigger("die"); }, {0, 0, -1}},
        {"deadType 1", [](Animator& a) { a.SetInteger("deadType", 1); }, {0, 0, -1}},
        {"deadType 2", [](Animator& a) { a.SetInteger("deadType", 2); }, {0, 0, 1}},
        {"deadType 3", [](Animator& a) { a.SetInteger("deadType", 3); }, {-1, 0, 0}},
        {"isDead", [](Animator& a) { a.SetBool("isDead", true); }, {0, 0, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character c;
        // Killed in full run, so the death has to win over the run cycle.
        c.anim->SetFloat("speed", 5);
        c.rt.StepFrames(30, kDt);
        k.kill(*c.anim);
        c.rt.StepFrames(60, kDt);
        Vector3 up = c.Up(Humanoid::Hips);
        EXPECT_GT(glm::dot(up, k.bodyUp), 0.95f) << up.x << " " << up.y << " " << up.z;
        EXPECT_GT(c.HipsDrop(), 0.7f);
        // Nothing brings the body back up.
        c.anim->SetBool("isDead", false);
        c.anim->SetInteger("deadType", 0);
        c.anim->SetBool("isCrouching", true);
        c.rt.StepFrames(60, kDt);
        EXPECT_GT(glm::dot(c.Up(Humanoid::Hips), k.bodyUp), 0.95f);
    }
}

TEST(Animator, PoseRunsInGameTime) {
    Character c;
    Time::SetTimeScale(0);
    c.anim->SetBool("isCrouching", true);
    // Frames still run at time scale 0, but no game time passes for the pose to move in.
    c.rt.StepFrames(30, kDt);
    EXPECT_NEAR(c.HipsDrop(), 0, 1e-4f);  // paused
    Time::SetTimeScale(1);
    // The animator's own playback rate, separate from the "speed" parameter that drives the run
    // cycle.
    c.anim->speed = 0;
    c.rt.StepFrames(30, kDt);
    EXPECT_NEAR(c.HipsDrop(), 0, 1e-4f);
    c.anim->speed = 1;
    c.rt.StepFrames(30, kDt);
    // The crouch asked for while paused was kept and plays once time moves again.
    EXPECT_GT(c.HipsDrop(), 0.3f);
}

}  // namespace
