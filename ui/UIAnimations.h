#pragma once
// Appear ("in") and disappear ("out") animations of UI objects: a fade, a scale and an anchored-
// position slide, each with its own in and out settings, and a group that plays several of them as
// one sequence and tells when it is done. Screens hold a group and call In and Out on it.
#include <vector>

#include "core/BindableEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

namespace Engine {
class RectTransform;
class Transform;
namespace UI {
class CanvasGroup;
class Graphic;
}  // namespace UI
}  // namespace Engine

namespace Kelvo::UI::Animation {

class IUIAnimation {
  public:
    virtual ~IUIAnimation() = default;
    virtual Engine::Tween GetInTween() = 0;
    virtual void InImmediate() = 0;
    virtual Engine::Tween GetOutTween() = 0;
    virtual void Out() = 0;
    virtual void OutImmediate() = 0;
};

class IAnimatable {
  public:
    virtual ~IAnimatable() = default;
    virtual void Animate() = 0;
    virtual void KillAnimation() = 0;
};

class UIAnimBehaviour : public Engine::Behaviour, public IUIAnimation, public IAnimatable {
  public:
    Engine::Tween GetInTween() override = 0;
    virtual void In() = 0;
    void InImmediate() override = 0;
    Engine::Tween GetOutTween() override = 0;
    void Out() override = 0;
    void OutImmediate() override = 0;
    void Animate() override { In(); }
    void KillAnimation() override { OutImmediate(); }
};

// The in and out settings of one animation.
class UIAnimBase : public UIAnimBehaviour {
  public:
    bool UseCustomInCurve = true;
    Engine::AnimationCurve CustomInCurve;
    Engine::Ease InCurve = Engine::Ease::InCubic;
    float InDuration = 0;
    float InStartDelay = 0;
    BindableVoidEvent OnInComplete;
    bool UseCustomOutCurve = true;
    Engine::AnimationCurve CustomOutCurve;
    Engine::Ease OutCurve = Engine::Ease::OutCubic;
    float OutDuration = 0;
    float OutStartDelay = 0;
    BindableVoidEvent OnOutComplete;
    // Every duration is multiplied by it; 0 makes the tween instantaneous.
    float DurationMultiplier = 1;
    // Set by the immediate operations: the next completion raises nothing.
    bool IgnoreCallbacks = false;

    Engine::Tween GetInTween() override { return Build(true); }
    Engine::Tween GetOutTween() override { return Build(false); }
    void In() override;
    void Out() override;
    void InImmediate() override;
    void OutImmediate() override;

    static void Reflect(Engine::TypeBuilder& t);

  protected:
    // The tween of one direction, eased, delayed and with the completion handler attached.
    virtual Engine::Tween Build(bool in) = 0;
    // Fills in targets left empty in the editor (before In and Out).
    virtual void ResolveTarget() {}

    float DurationOf(bool in) const { return (in ? InDuration : OutDuration) * DurationMultiplier; }
    float DelayOf(bool in) const { return in ? InStartDelay : OutStartDelay; }
    void EaseOf(Engine::Tween& tween, bool in) const;
    Engine::TweenCallback Completion(bool in);
};

class UIFadeAnim : public UIAnimBase {
  public:
    Engine::Ref<Engine::UI::CanvasGroup> TargetGroup;
    Engine::Ref<Engine::UI::Graphic> TargetGraphic;
    float InEndValue = 1;
    float OutEndValue = 0;

    static void Reflect(Engine::TypeBuilder& t);

  protected:
    Engine::Tween Build(bool in) override;
};

class UIScaleAnim : public UIAnimBase {
  public:
    Engine::Ref<Engine::Transform> Target;
    Engine::Vector3 InEndValue{1, 1, 1};
    Engine::Vector3 OutEndValue{0, 0, 0};

    static void Reflect(Engine::TypeBuilder& t);

  protected:
    Engine::Tween Build(bool in) override;
    void ResolveTarget() override;
};

class UIAnchorPosAnim : public UIAnimBase {
  public:
    Engine::Ref<Engine::RectTransform> Target;
    Engine::Vector3 InEndValue{0, 0, 0};
    Engine::Vector3 OutEndValue{0, 0, 0};

    static void Reflect(Engine::TypeBuilder& t);

  protected:
    Engine::Tween Build(bool in) override;
    void ResolveTarget() override;
};

// Plays its animations together; one flag guards both directions while a sequence plays.
class UIAnimGroup : public UIAnimBehaviour {
  public:
    std::vector<Engine::Ref<UIAnimBehaviour>> UIAnimations;
    float InStartDelay = 0;
    float OutStartDelay = 0;
    BindableVoidEvent OnInComplete;
    BindableVoidEvent OnOutComplete;

    bool IsPlaying() const { return isPlaying_; }

    Engine::Tween GetInTween() override;
    Engine::Tween GetOutTween() override;
    void In() override;
    void Out() override;
    void InImmediate() override { InImmediate(true); }
    void InImmediate(bool ignoreCallbacks);
    void OutImmediate() override { OutImmediate(true); }
    void OutImmediate(bool ignoreCallbacks);
    void Animate() override;
    void KillAnimation() override { OutImmediate(); }

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Sequence Collect(bool in, float at);
    void Play(bool in);
    bool isPlaying_ = false;
};

}  // namespace Kelvo::UI::Animation
