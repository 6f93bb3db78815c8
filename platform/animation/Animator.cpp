#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

using namespace Humanoid;

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRestHips = 0.95f;  // hips height of the reference skeleton
constexpr float kEaseRate = 10;     // per second: most of a change shows within 0.3 s
constexpr float kRecoil = 0.25f;    // seconds
constexpr float kFall = 0.6f;       // seconds
// The moves at ease: a breath, a shift of the weight to one foot and back, a glance in every
// shift to alternate sides; one cycle holds them all a whole number of times.
constexpr float kBreath = 3.75f, kShift = 7.5f, kIdleCycle = 30;
// Changes of a bone's rotation (quaternion parts) or the hips' place below this are not made.
constexpr float kSettled = 1e-5f;

const char* KindName(int kind) {
    static const char* names[] = {"float", "int", "bool", "trigger"};
    return names[kind];
}

using Angles = std::array<Vector3, BoneCount>;

// This and the next three helpers add the same swing to both sides and keep what earlier layers
// put there.
void Legs(Angles& a, float x) {
    a[LeftLeg].x += x;
    a[RightLeg].x += x;
}
void Shins(Angles& a, float x) {
    a[LeftShin].x += x;
    a[RightShin].x += x;
}
void Arms(Angles& a, float x) {
    a[LeftArm].x += x;
    a[RightArm].x += x;
}
void Forearms(Angles& a, float x) {
    a[LeftForearm].x += x;
    a[RightForearm].x += x;
}

}  // namespace

void Animator::Reflect(TypeBuilder& t) {
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("speed", &Animator::speed);
}

// ---- parameters ----

Animator::Param* Animator::Write(std::string_view name, Kind kind) {
    auto it = params_.find(name);
    // The first write creates the parameter and fixes its kind. A later write of another kind gets
    // null, so the setter changes nothing: after SetFloat("speed", 2), SetInteger("speed", 3) logs
    // a warning and the value stays 2.
    if (it == params_.end()) return &params_.emplace(std::string(name), Param{kind}).first->second;
    if (it->second.kind != kind) {
        Debug::LogWarning("[Animator] Parameter '" + std::string(name) + "' is a " +
                              KindName(static_cast<int>(it->second.kind)) + ", not a " +
                              KindName(static_cast<int>(kind)) + "; the value was ignored.",
                          this);
        return nullptr;
    }
    return &it->second;
}

// Does not create anything, so asking for an unknown name leaves HasParameter false. Ease relies
// on that to tell "not set" from "set to false".
const Animator::Param* Animator::Read(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Write(name, Kind::Float)) p->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = Write(name, Kind::Int)) p->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Write(name, Kind::Bool)) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Write(name, Kind::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Write(name, Kind::Trigger)) p->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = Read(name);
    return p && p->kind == Kind::Float ? p->f : 0.f;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Read(name);
    return p && p->kind == Kind::Int ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Read(name);
    // A pending trigger reads as true and stays pending; reading does not use it up.
    return p && (p->kind == Kind::Bool || p->kind == Kind::Trigger) && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
    return Read(name) != nullptr;
}

// Takes a pending trigger, so one SetTrigger is answered once. Several SetTrigger calls before the
// next pose count as one.
bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second.kind != Kind::Trigger || !it->second.b) return false;
    it->second.b = false;
    return true;
}

// ---- pose ----

void Animator::Rebind() {
    bound_ = true;
    hasApplied_ = false;
    // Of several models under one animator (a character chooser), the one shown is posed.
    for (bool includeInactive : {false, true}) {
        for (auto& b : bones_)
            b = BoneState{};
        gameObject()->ForEachInTree(includeInactive, [&](GameObject& g) {
            const std::string name = g.GetName();
            for (int i = 0; i < BoneCount; ++i)
                if (!bones_[i].t && kBoneNames[static_cast<size_t>(i)] == name) {
                    Transform* t = g.transform();
                    bones_[i] = {t, t->localPosition, t->localRotation};
                    break;
                }
            return true;
        });
        if (HasSkeleton()) break;
    }
    float hips = bones_[Hips].t ? bones_[Hips].restPosition.y : 0;
    scale_ = hips > 0.1f ? hips / kRestHips : 1;
}

bool Animator::HasSkeleton() const {
    for (const auto& b : bones_)
        if (b.t) return true;
    return false;
}

// Measures to each bone's origin, not along its length. Bones that are gone are skipped, and the
// result is null when none is left.
Transform* Animator::NearestBone(Vector3 world) const {
    Transform* best = nullptr;
    float bestDistance = 0;
    for (const auto& b : bones_)
        if (Transform* t = b.t.Get()) {
            const float d = glm::distance(t->position(), world);
            if (!best || d < bestDistance) best = t, bestDistance = d;
        }
    return best;
}

void Animator::LateUpdate() {
    if (!bound_) Rebind();
    if (!HasSkeleton()) return;
    // A negative speed counts as 0. The weights then stand still, but parameters are still read,
    // triggers taken and the pose applied.
    Pose(Time::deltaTime() * std::max(speed, 0.f));
}

void Animator::Pose(float dt) {
    Layers layers;
    Ease(dt, layers);
    const PoseInputs inputs{stride_, crouch_, prone_, slide_,  air_,       look_,
                            lean_,   recoil_, idle_,  idleClock_, cheer_,    death_,
                            deathType_, layers.rising};
    // A character standing or lying still: the offsets would be those already applied.
    if (hasApplied_ && inputs == posed_ && stride_ * layers.upright * (1 - slide_) == 0) return;
    posed_ = inputs;
    Angles a{};
    Vector3 hips(0);
    Locomotion(layers, a, hips);
    Crouch(layers, a, hips);
    Prone(a, hips);
    Slide(layers, a, hips);
    Air(layers, a);
    LookAndRecoil(a);
    Idle(layers, a, hips);
    Cheer(a, hips);
    if (deathType_ != 0) Death(a, hips);
    Apply(a, hips);
}

void Animator::FindAsked() {
    static constexpr std::array<std::string_view, AskedCount> kNames = {
        "idle",    "cheer",
        "speed",   "isGrounded", "isCrouching", "stand",     "isMovingRight", "deadType",
        "die",     "isDead",     "shoot",       "prone",     "isSliding",     "looking",
        "height speed", "fallX", "fallZ"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        auto it = params_.find(kNames[i]);
        asked_[i] = it == params_.end() ? nullptr : &it->second;
    }
    askedFor_ = params_.size();
}

void Animator::Ease(float dt, Layers& layers) {
    const float blend = 1 - std::exp(-kEaseRate * dt);
    auto ease = [&](float& v, float target) { v += (target - v) * blend; };

    // What the parameters ask for, read as GetFloat, GetBool and ConsumeTrigger read them.
    if (askedFor_ != params_.size()) FindAsked();
    auto has = [&](Asked a) { return asked_[a] != nullptr; };
    auto real = [&](Asked a) {
        const Param* p = asked_[a];
        return p && p->kind == Kind::Float ? p->f : 0.f;
    };
    auto integer = [&](Asked a) {
        const Param* p = asked_[a];
        return p && p->kind == Kind::Int ? p->i : 0;
    };
    auto flag = [&](Asked a) {
        const Param* p = asked_[a];
        return p && (p->kind == Kind::Bool || p->kind == Kind::Trigger) && p->b;
    };
    auto consume = [&](Asked a) {
        Param* p = asked_[a];
        if (!p || p->kind != Kind::Trigger || !p->b) return false;
        p->b = false;
        return true;
    };
    const float run = std::abs(real(AskSpeed));
    const bool grounded = !has(AskGrounded) || flag(AskGrounded);
    const bool crouching = flag(AskCrouching) || (has(AskStand) && !flag(AskStand));
    float side = 0;
    if (has(AskMovingRight) && run > 0) side = flag(AskMovingRight) ? 1.f : -1.f;

    if (deathType_ == 0) {
        const int asked = integer(AskDeadType);
        const int type = asked >= 1 && asked <= 3 ? asked : 1;
        // Both checks run, so that a "die" trigger is taken even when "isDead" is already on.
        const bool died = consume(AskDie);
        if (died || flag(AskIsDead) || (asked >= 1 && asked <= 3)) {
            deathType_ = type;
            death_ = 0;
            const Vector2 pushed(real(AskFallX), real(AskFallZ));
            static constexpr Vector2 kByType[] = {{0, -1}, {0, -1}, {0, 1}, {-1, 0}};
            fall_ = glm::length(pushed) > 0.1f ? glm::normalize(pushed) : kByType[type];
        }
    }
    if (consume(AskShoot)) recoil_ = 1;
    if (consume(AskCheer)) cheer_ = 1;
    cheer_ = std::max(0.f, cheer_ - dt / kCheer);
    recoil_ = std::max(0.f, recoil_ - dt / kRecoil);

    phase_ = std::fmod(phase_ + dt * kTau * (0.6f + 0.3f * std::min(run, 8.f)), kTau);
    ease(stride_, grounded ? std::clamp(run / 5, 0.f, 1.f) : 0.f);
    ease(crouch_, crouching ? 1.f : 0.f);
    ease(prone_, flag(AskProne) ? 1.f : 0.f);
    ease(slide_, flag(AskSliding) ? 1.f : 0.f);
    ease(air_, grounded ? 0.f : 1.f);
    ease(look_, flag(AskLooking) ? 1.f : 0.f);
    ease(lean_, side);
    ease(idle_, flag(AskIdle) ? 1.f : 0.f);
    // Only a pose at ease moves with time on its own.
    if (idle_ > kSettled) idleClock_ = std::fmod(idleClock_ + dt, kIdleCycle);
    if (deathType_ != 0) death_ = std::min(1.f, death_ + dt / kFall);

    layers.upright = 1 - prone_;
    layers.rising = real(AskHeightSpeed) > 0;
}

// Offsets from the rest pose, layer by layer: Euler degrees per bone, and the hips' travel. For
// bones that hang down, +x swings them back; for bones that point up, +x leans them forward.

void Animator::Locomotion(const Layers& l, Angles& a, Vector3& hips) const {
    // The factors multiply, so either lying down or sliding is enough to cancel the steps.
    const float stride = stride_ * l.upright * (1 - slide_);
    const float s = std::sin(phase_);
    const float armSwing = stride * (1 - look_);
    // Legs swing against each other and each arm against the leg on its side: with s = 1 at full
    // stride the left leg is 45 degrees forward and the left arm 35 back.
    a[LeftLeg].x += -45 * s * stride;
    a[RightLeg].x += 45 * s * stride;
    // A shin bends only in the half cycle in which its leg is behind; the max keeps the knee from
    // bending the other way.
    a[LeftShin].x += 60 * std::max(0.f, -s) * stride;
    a[RightShin].x += 60 * std::max(0.f, s) * stride;
    a[LeftArm].x += 35 * s * armSwing;
    a[RightArm].x += -35 * s * armSwing;
    Forearms(a, -40 * armSwing);
    a[Spine].x += 8 * stride;
    // The absolute sine peaks twice per cycle, when the legs are furthest apart, so the hips dip
    // once per step.
    hips.y += -0.04f * std::abs(s) * stride * scale_;
}

void Animator::Crouch(const Layers& l, Angles& a, Vector3& hips) const {
    const float crouch = crouch_ * l.upright * (1 - slide_);
    hips.y += -0.38f * crouch * scale_;
    Legs(a, -85 * crouch);
    Shins(a, 110 * crouch);
    a[Spine].x += 15 * crouch;
    Arms(a, -30 * crouch);  // forearms forward: aiming over cover, not hands up
    Forearms(a, -60 * crouch);
}

void Animator::Prone(Angles& a, Vector3& hips) const {
    // Leaves the hips 0.2 above the ground on the reference skeleton, 0.95 - 0.75, and in
    // proportion on others.
    hips.y += -(kRestHips - 0.2f) * prone_ * scale_;
    a[Hips].x += 90 * prone_;
    Arms(a, -160 * prone_);
    a[Head].x += -60 * prone_;
}

void Animator::Slide(const Layers& l, Angles& a, Vector3& hips) const {
    // Slide gives way only to prone; Locomotion and Crouch fade themselves out by 1 - slide_.
    const float slide = slide_ * l.upright;
    hips.y += -0.5f * slide * scale_;
    a[Hips].x += -50 * slide;
    Legs(a, -40 * slide);
    Shins(a, 15 * slide);
    a[Spine].x += 10 * slide;
    Arms(a, -45 * slide);
}

void Animator::Air(const Layers& l, Angles& a) const {
    // Falling shows 60 % of the rising pose: legs 24 degrees forward instead of 40.
    const float air = air_ * l.upright * (l.rising ? 1.f : 0.6f);
    Legs(a, -40 * air);
    Shins(a, 80 * air);
    Arms(a, -35 * air);
}

// None of these weights includes l.upright, so looking, leaning and recoil also show while prone
// or sliding.
void Animator::LookAndRecoil(Angles& a) const {
    a[Spine].y += -55 * look_;  // to the left; right-hand looks mirror the model
    a[Head].y += -25 * look_;
    a[RightArm].x += -80 * look_;
    a[LeftArm].x += -70 * look_;
    a[LeftArm].y += 25 * look_;
    Forearms(a, -10 * look_);

    a[Spine].z += -8 * lean_;
    Arms(a, -12 * recoil_);
    a[Spine].x += -6 * recoil_;
    a[Head].x += -4 * recoil_;
}

// The fall takes over from everything else as it goes: first a flinch along the push (the
// chest and head thrown back, the arms jerking up), then the knees give and the body topples
// along `fall_` about its feet and comes to rest on the ground. Bones bend on the way, so the body
// never goes over in one piece.
void Animator::Death(Angles& a, Vector3& hips) const {
    const float fx = fall_.x, fz = fall_.y;
    Angles d{};
    // Down, the hips a body's length from where the feet stood, along the fall.
    Vector3 dh(0.5f * fx * scale_, -(kRestHips - 0.18f) * scale_, 0.5f * fz * scale_);
    // The hips tip a quarter turn along the fall: +x leans them forward, +z to the left. Set
    // as these two angles, not from a turn about the line across the fall, whose Euler angles
    // jump at the quarter turn and would swing the body round on its way down.
    d[Hips].x = 90 * fz;
    d[Hips].z = -90 * fx;
    d[Head].x = -20 * fz;
    d[Head].z = 20 * fx;
    switch (deathType_) {
        case 2:  // crumples: lands with the knees still bent, arms under it
            Arms(d, -60);
            Legs(d, 20 * fz);
            Shins(d, 35);
            break;
        case 3:  // twists as it goes, one arm thrown out
            d[Spine].y = 35;
            d[RightArm].z = 70;
            d[LeftLeg].x = -45;
            d[LeftShin].x = 65;
            break;
        default:  // arms flung past the head
            Arms(d, -165);
            Legs(d, -8);
            break;
    }
    constexpr float kHalfTurn = kTau / 2;
    const float flinch = std::sin(kHalfTurn * std::clamp(death_ / 0.25f, 0.f, 1.f));
    const float t = std::clamp((death_ - 0.08f) / 0.92f, 0.f, 1.f);
    // Goes over gathering speed and comes to rest on the ground: in an action's slow motion a
    // fall that only sped up would seem to hang before it began.
    const float f = t * t * (3 - 2 * t);
    const float mid = std::sin(kHalfTurn * t);  // bends most halfway down
    for (int i = 0; i < BoneCount; ++i)
        a[i] = glm::mix(a[i], d[i], f);
    hips = glm::mix(hips, dh, f);
    // Along the push: for bones that point up, +x leans forward and +z leans to the left.
    a[Spine].x += 22 * flinch * fz;
    a[Spine].z += -22 * flinch * fx;
    a[Head].x += 30 * flinch * fz;
    a[Head].z += -30 * flinch * fx;
    Arms(a, -45 * flinch);
    const float buckle = deathType_ == 2 ? 1.8f : 1.f;
    Shins(a, 20 * flinch + 40 * buckle * mid);
    Legs(a, 35 * mid * fz - 20 * (buckle - 1) * mid);
    hips.y -= 0.12f * buckle * mid * scale_;
}

void Animator::Idle(const Layers& l, Angles& a, Vector3& hips) const {
    const float idle = idle_ * l.upright * (1 - stride_) * (1 - crouch_);
    if (idle <= kSettled) return;
    const float t = idleClock_;
    const float breath = std::sin(kTau * t / kBreath);
    a[Spine].x += -2.5f * breath * idle;  // the chest rises on the breath in
    a[Head].x += 1.2f * breath * idle;
    Arms(a, 1.5f * breath * idle);
    hips.y += 0.004f * breath * idle * scale_;
    // The weight eases over to one foot, stays, and eases back; the free knee bends.
    const float shift = std::clamp(1.6f * std::sin(kTau * t / kShift), -1.f, 1.f) * idle;
    hips.x += 0.035f * shift * scale_;
    a[Hips].z += 3 * shift;
    a[Spine].z += -5 * shift;
    const float free = std::abs(shift);
    a[shift > 0 ? LeftLeg : RightLeg].x += -6 * free;
    a[shift > 0 ? LeftShin : RightShin].x += 12 * free;
    // A glance late in every shift: the head turns, holds and comes back.
    const float into = std::fmod(t, kShift) / kShift;
    if (into > 0.55f && into < 0.8f) {
        const float glance =
            std::min(1.f, 3 * std::sin(std::numbers::pi_v<float> * (into - 0.55f) / 0.25f));
        const float side = std::fmod(t, 2 * kShift) < kShift ? 1.f : -1.f;
        a[Head].y += 30 * glance * side * idle;
        a[Spine].y += 6 * glance * side * idle;
    }
}

void Animator::Cheer(Angles& a, Vector3& hips) const {
    if (cheer_ <= 0) return;
    const float p = 1 - cheer_;  // through the cheer
    const float up = std::min(1.f, 4 * std::sin(std::numbers::pi_v<float> * p));
    Arms(a, -165 * up);  // over the head
    a[LeftArm].z += -18 * up;
    a[RightArm].z += 18 * up;
    Forearms(a, -15 * up);
    a[Head].x += -12 * up;
    a[Spine].x += -6 * up;
    // Two hops, the knees giving a little on each landing.
    const float hop = std::max(0.f, std::sin(2 * kTau * std::min(p * 1.25f, 1.f)));
    hips.y += 0.12f * hop * up * scale_;
    Legs(a, -18 * (1 - hop) * up);
    Shins(a, 30 * (1 - hop) * up);
}

void Animator::Apply(const Angles& a, Vector3 hips) {
    // The offsets of the last pose again (a character standing still, or fallen and settled):
    // the bones are where that pose left them.
    if (hasApplied_ && hips == appliedHips_ && a == applied_) return;
    bool changed = false;
    for (int i = 0; i < BoneCount; ++i) {
        BoneState& b = bones_[i];
        Transform* t = b.t.Get();
        if (!t) continue;
        if (!hasApplied_ || a[i] != applied_[i])
            rotations_[i] = b.restRotation * Transform::FromEuler(a[i]);
        const Quaternion& rotation = rotations_[i];
        const Quaternion current = t->localRotation.value();
        // A pose that has settled leaves the bones alone (and PoseVersion as it was).
        const glm::vec4 turn = glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w) -
                               glm::vec4(current.x, current.y, current.z, current.w);
        if (glm::any(glm::greaterThan(glm::abs(turn), glm::vec4(kSettled)))) {
            t->localRotation = rotation;
            changed = true;
        }
        const Vector3 place = b.restPosition + hips;
        if (i == Hips &&
            glm::any(glm::greaterThan(glm::abs(place - t->localPosition.value()), Vector3(kSettled)))) {
            t->localPosition = place;
            changed = true;
        }
    }
    applied_ = a;
    appliedHips_ = hips;
    hasApplied_ = true;
    if (changed) ++poseVersion_;
}

void RegisterAnimationTypes() {
    TypeRegistry::Register<Animator>("Animator");
}

}  // namespace Engine
