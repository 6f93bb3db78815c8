#pragma once
// Tweens: a property moved from its current value to an end value over a duration, eased, and
// sequences that place tweens and callbacks at times from their start. One manager advances them
// all, once a frame, in the order they were created; everything runs on the main thread.
//
// A tween reaches properties only through a getter and a setter, so it knows nothing of scene
// objects. The start value is read when the tween starts (after its delay), not when it is made.
// A target identity groups tweens for Kill(target); an optional liveness check lets a tween whose
// target is gone drop out silently before it touches the target again.
//
// Handles are cheap shared references; a default-constructed handle is none. A tween that has
// finished or was killed stays valid as a handle but is no longer active, and calls on it do
// nothing. Callbacks run inside TweenManager::Update and may start or kill any tween, itself too.
#include <functional>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace Engine {

class Runtime;

using TweenCallback = std::function<void()>;

// Which newly made tweens start playing by themselves; the others wait for Play().
enum class AutoPlay { None, AutoPlaySequences, AutoPlayTweens, All };

namespace TweenDetail {
struct Core;
}

class Tween {
  public:
    Tween() = default;

    // Property tweens. The end value is reached exactly when the tween completes.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 endValue, float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                    Vector4 endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float duration);
    // Rotations turn along the shorter arc.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion endValue, float duration);
    // Only the alpha of a colour; red, green and blue are read back each step and left as they are.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                         float endAlpha, float duration);

    explicit operator bool() const { return core_ != nullptr; }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

    bool IsActive() const;    // neither completed nor killed
    bool IsPlaying() const;   // active and advancing (a nested tween follows its sequence)
    bool IsComplete() const;  // reached its end
    bool IsSequence() const;
    float Duration() const;  // without the delay
    float Delay() const;
    float Elapsed() const;  // time advanced since it began playing, delay included

    // Settings. Set them before the tween starts; a negative or non-finite time counts as 0.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Eases by the curve read over its span from first to last key. An empty curve eases linearly.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(EaseFunction ease);
    Tween& OnComplete(TweenCallback callback);  // replaces any earlier one
    Tween& SetTarget(const void* target);
    // Asked before every step; when it answers false the tween is killed without its callback.
    Tween& SetAliveCheck(std::function<bool()> isAlive);
    // Advance with real (unscaled) time instead of game time. Only top-level tweens have a clock
    // of their own; a tween inside a sequence follows the sequence.
    Tween& SetRealTime(bool realTime = true);

    Tween& Play();
    Tween& Pause();
    // With `complete`, jumps to the end first: end values are set and completion callbacks run
    // (for a sequence, those of everything still ahead in it, in time order).
    void Kill(bool complete = false);

  protected:
    friend class Sequence;
    explicit Tween(std::shared_ptr<TweenDetail::Core> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenDetail::Core> core_;
};

class Sequence : public Tween {
  public:
    Sequence() = default;
    static Sequence Create();

    // A tween can join one sequence, before either has started; the sequence then drives it.
    // Times are seconds from the sequence's start; a tween's own delay adds to its place.
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& Append(const Tween& tween);  // at the current end of the sequence
    Sequence& Join(const Tween& tween);    // at the time of the last thing placed
    Sequence& AppendInterval(float seconds);
    Sequence& InsertCallback(float atTime, TweenCallback callback);
    Sequence& AppendCallback(TweenCallback callback);

  private:
    explicit Sequence(std::shared_ptr<TweenDetail::Core> core) : Tween(std::move(core)) {}
};

class TweenManager {
  public:
    // Called by the engine once a frame. Tweens made during this call first move next frame.
    static void Update(float scaledDelta, float unscaledDelta);

    // Top-level tweens and sequences with this target. Answers how many were killed.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target, bool alsoCheckIfPlaying = false);
    static int ActiveCount();

    // Ease given to new tweens (OutQuad unless changed).
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
    // Auto-play of new tweens and sequences (All unless changed).
    static AutoPlay DefaultAutoPlay();
    static void SetDefaultAutoPlay(AutoPlay autoPlay);

    // Kills everything without callbacks and restores the defaults.
    static void Reset();

    // The frame's animate moment in `rt`: its tweens move on, if it has any state of them.
    static void Animate(Runtime& rt, float scaledDelta, float unscaledDelta);
};

}  // namespace Engine
