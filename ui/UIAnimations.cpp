/*
 * Builds tweens that fade, scale or slide UI objects, and plays them singly or as a group. For a
 * single animation, In and Out fill in an empty target where the type supports it, let Build make
 * a new tween from the current settings, and play it. The immediate forms follow the same path
 * with a zero multiplier and a flag that the completion handler resets. A group gathers its
 * children's tweens into one sequence and stays marked as playing until that sequence completes.
 */
#include "ui/UIAnimations.h"

#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/tween/TweenFields.h"
#include "ui/UITweens.h"

using namespace Engine;
using Engine::UI::CanvasGroup;
using Engine::UI::Graphic;

namespace Kelvo::UI::Animation {

// ---- one animation ----------------------------------------------------------------------------

void UIAnimBase::Reflect(TypeBuilder& t) {
    t.Field("UseCustomInCurve", &UIAnimBase::UseCustomInCurve);
    t.Field("CustomInCurve", &UIAnimBase::CustomInCurve);
    t.Field("InCurve", &UIAnimBase::InCurve);
    t.Field("InDuration", &UIAnimBase::InDuration);
    t.Field("InStartDelay", &UIAnimBase::InStartDelay);
    t.Field("OnInComplete", &UIAnimBase::OnInComplete);
    t.Field("UseCustomOutCurve", &UIAnimBase::UseCustomOutCurve);
    t.Field("CustomOutCurve", &UIAnimBase::CustomOutCurve);
    t.Field("OutCurve", &UIAnimBase::OutCurve);
    t.Field("OutDuration", &UIAnimBase::OutDuration);
    t.Field("OutStartDelay", &UIAnimBase::OutStartDelay);
    t.Field("OnOutComplete", &UIAnimBase::OnOutComplete);
    t.Field("DurationMultiplier", &UIAnimBase::DurationMultiplier);
    t.Method("In", &UIAnimBase::In);
    t.Method("Out", &UIAnimBase::Out);
    t.Method("InImmediate", &UIAnimBase::InImmediate);
    t.Method("OutImmediate", &UIAnimBase::OutImmediate);
}

// Each direction has its own switch. It is on by default, so InCurve and OutCurve count only once
// the matching switch is turned off.
void UIAnimBase::EaseOf(Tween& tween, bool in) const {
    if (in ? UseCustomInCurve : UseCustomOutCurve)
        tween.SetEase(in ? CustomInCurve : CustomOutCurve);
    else
        tween.SetEase(in ? InCurve : OutCurve);
}

TweenCallback UIAnimBase::Completion(bool in) {
    // The handler may run after the component is gone, so it holds a reference it can test instead
    // of a bare this.
    Ref<UIAnimBase> self(this);
    return [self, in] {
        UIAnimBase* a = self.Get();
        if (!a) return;
        // An immediate run restores the normal settings and tells nobody.
        if (a->IgnoreCallbacks) {
            // Reset only at completion, because the flag must outlast the call that started the
            // tween. The next run then has its full durations and its events again.
            a->IgnoreCallbacks = false;
            a->DurationMultiplier = 1;
            return;
        }
        (in ? a->OnInComplete : a->OnOutComplete).Invoke();
    };
}

void UIAnimBase::In() {
    ResolveTarget();
    GetInTween().Play();
}

void UIAnimBase::Out() {
    ResolveTarget();
    GetOutTween().Play();
}

void UIAnimBase::InImmediate() {
    // Both must be set before In, since Build reads the multiplier while creating the tween: a
    // duration of 0.5 becomes 0.5 * 0 = 0.
    DurationMultiplier = 0;
    IgnoreCallbacks = true;
    In();
}

void UIAnimBase::OutImmediate() {
    DurationMultiplier = 0;
    IgnoreCallbacks = true;
    Out();
}

// ---- fade -------------------------------------------------------------------------------------

void UIFadeAnim::Reflect(TypeBuilder& t) {
    // The base call registers the shared in and out settings; without it this type would expose
    // only its own fields.
    UIAnimBase::Reflect(t);
    t.Field("TargetGroup", &UIFadeAnim::TargetGroup);
    t.Field("TargetGraphic", &UIFadeAnim::TargetGraphic);
    t.Field("InEndValue", &UIFadeAnim::InEndValue);
    t.Field("OutEndValue", &UIFadeAnim::OutEndValue);
}

Tween UIFadeAnim::Build(bool in) {
    // The delay places the fades inside the sequence; the sequence itself carries completion.
    Sequence seq = Sequence::Create();
    const float end = in ? InEndValue : OutEndValue;
    // Either target may be empty. If both are set they fade side by side from the same delay; if
    // neither is, the sequence holds no fade and carries only the completion handler.
    if (Ref<Graphic> g = TargetGraphic) {
        Tween fade = Tweens::Alpha(g, end, DurationOf(in));
        EaseOf(fade, in);
        seq.Insert(DelayOf(in), fade);
    }
    if (Ref<CanvasGroup> group = TargetGroup) {
        Tween fade = Tweens::Alpha(group, end, DurationOf(in));
        EaseOf(fade, in);
        seq.Insert(DelayOf(in), fade);
    }
    // Attached to the sequence and not to the fades, so completion is reported once even with two
    // targets.
    seq.OnComplete(Completion(in));
    return seq;
}

// ---- scale ------------------------------------------------------------------------------------

void UIScaleAnim::Reflect(TypeBuilder& t) {
    UIAnimBase::Reflect(t);
    t.Field("Target", &UIScaleAnim::Target);
    t.Field("InEndValue", &UIScaleAnim::InEndValue);
    t.Field("OutEndValue", &UIScaleAnim::OutEndValue);
}

void UIScaleAnim::ResolveTarget() {
    if (!Target) Target = transform();
}

Tween UIScaleAnim::Build(bool in) {
    // A group calls GetInTween or GetOutTween directly, which bypasses ResolveTarget, so the
    // fallback to the own transform is repeated here without changing the field.
    Ref<Transform> target = Target ? Target : Ref<Transform>(transform());
    Tween tween = Tweens::Scale(target, in ? InEndValue : OutEndValue, DurationOf(in));
    tween.SetDelay(DelayOf(in));
    EaseOf(tween, in);
    tween.OnComplete(Completion(in));
    return tween;
}

// ---- anchored position ------------------------------------------------------------------------

void UIAnchorPosAnim::Reflect(TypeBuilder& t) {
    UIAnimBase::Reflect(t);
    t.Field("Target", &UIAnchorPosAnim::Target);
    t.Field("InEndValue", &UIAnchorPosAnim::InEndValue);
    t.Field("OutEndValue", &UIAnchorPosAnim::OutEndValue);
}

void UIAnchorPosAnim::ResolveTarget() {
    // The cast yields null on an object whose transform is not a rectangle, and the target then
    // stays empty.
    if (!Target) Target = dynamic_cast<RectTransform*>(transform());
}

Tween UIAnchorPosAnim::Build(bool in) {
    // Same fallback as in the scale animation, for tweens requested by a group.
    Ref<RectTransform> target =
        Target ? Target : Ref<RectTransform>(dynamic_cast<RectTransform*>(transform()));
    const Vector3 end = in ? InEndValue : OutEndValue;
    // An anchored position has two axes, so z of the end value is ignored.
    Tween tween = Tweens::AnchoredPosition(target, Vector2(end.x, end.y), DurationOf(in));
    tween.SetDelay(DelayOf(in));
    EaseOf(tween, in);
    tween.OnComplete(Completion(in));
    return tween;
}

// ---- group ------------------------------------------------------------------------------------

void UIAnimGroup::Reflect(TypeBuilder& t) {
    t.Field("UIAnimations", &UIAnimGroup::UIAnimations);
    t.Field("InStartDelay", &UIAnimGroup::InStartDelay);
    t.Field("OutStartDelay", &UIAnimGroup::OutStartDelay);
    t.Field("OnInComplete", &UIAnimGroup::OnInComplete);
    t.Field("OnOutComplete", &UIAnimGroup::OnOutComplete);
    t.Method("In", &UIAnimGroup::In);
    t.Method("Out", &UIAnimGroup::Out);
    t.Method("Animate", &UIAnimGroup::Animate);
    t.Method("KillAnimation", &UIAnimGroup::KillAnimation);
}

// Inserts all children at the same position, so they run side by side and not one after another. A
// fade with its own delay of 0.2 inserted at 0.5 starts at 0.7. Empty entries are skipped.
Sequence UIAnimGroup::Collect(bool in, float at) {
    Sequence seq = Sequence::Create();
    for (auto& a : UIAnimations)
        if (UIAnimBehaviour* anim = a.Get()) seq.Insert(at, in ? anim->GetInTween() : anim->GetOutTween());
    return seq;
}

// Used when this group is itself a child of another. The playing flag and this group's own events
// are not involved; the handlers of its single animations are still attached.
Tween UIAnimGroup::GetInTween() {
    return Collect(true, InStartDelay);
}

Tween UIAnimGroup::GetOutTween() {
    return Collect(false, OutStartDelay);
}

void UIAnimGroup::Play(bool in) {
    // A call during playback is dropped, not queued, whichever direction is running.
    if (isPlaying_) return;
    isPlaying_ = true;
    // The children's tweens must wait for the sequence instead of starting on their own.
    TweenManager::SetDefaultAutoPlay(AutoPlay::None);
    Sequence seq = Collect(in, in ? InStartDelay : OutStartDelay);
    Ref<UIAnimGroup> self(this);
    seq.OnComplete([self, in] {
        UIAnimGroup* g = self.Get();
        if (!g) return;
        // Cleared before the event is raised, so a listener can start the opposite direction
        // straight away.
        g->isPlaying_ = false;
        (in ? g->OnInComplete : g->OnOutComplete).Invoke();
    });
    // Started explicitly, because automatic play is switched off at this point.
    seq.Play();
    // The default is shared by the whole tween manager, so it must be switched back before
    // returning or later tweens would not start by themselves. It is set to All, not to whatever
    // value it had before.
    TweenManager::SetDefaultAutoPlay(AutoPlay::All);
}

void UIAnimGroup::In() {
    Play(true);
}

void UIAnimGroup::Out() {
    Play(false);
}

// The children run with their own events muted. The group's event is raised right here, without
// waiting for their tweens, and only if the caller passes false; the form without arguments passes
// true.
void UIAnimGroup::InImmediate(bool ignoreCallbacks) {
    for (auto& a : UIAnimations)
        if (UIAnimBehaviour* anim = a.Get()) anim->InImmediate();
    if (!ignoreCallbacks) OnInComplete.Invoke();
}

void UIAnimGroup::OutImmediate(bool ignoreCallbacks) {
    for (auto& a : UIAnimations)
        if (UIAnimBehaviour* anim = a.Get()) anim->OutImmediate();
    if (!ignoreCallbacks) OnOutComplete.Invoke();
}

// Plays the in tweens from position 0, leaving out the group's InStartDelay. It neither checks nor
// sets the playing flag and raises no group event.
void UIAnimGroup::Animate() {
    Sequence seq = Collect(true, 0);
    seq.Play();
}

}  // namespace Kelvo::UI::Animation
