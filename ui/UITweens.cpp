/*
 * Makes tweens from a getter and a setter that both hold a Ref to the target, and passes each one
 * through Guard before returning it. Delay, easing and completion are left to the caller.
 */
#include "ui/UITweens.h"

#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"

using namespace Engine;

namespace Kelvo::UI::Tweens {

namespace {

// The getters and setters dereference their Ref without a test, so they rely on this alive check
// once the target is destroyed. The check captures its own copy of the Ref, as it outlives this
// call. The tween passed in is a local of the caller, which must return it by value.
template <class T>
Tween& Guard(Tween& tween, const Ref<T>& target) {
    return tween.SetTarget(target.Get()).SetAliveCheck([target] { return bool(target); });
}

}  // namespace

Tween Scale(Ref<Transform> t, Vector3 end, float duration) {
    Tween tween = Tween::To([t] { return t->localScale.value(); }, [t](Vector3 s) { t->localScale = s; },
                            end, duration);
    return Guard(tween, t);
}

Tween Position(Ref<Transform> t, Vector3 end, float duration) {
    Tween tween = Tween::To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); },
                            end, duration);
    return Guard(tween, t);
}

Tween Rotation(Ref<Transform> t, Quaternion end, float duration) {
    Tween tween = Tween::To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                            end, duration);
    return Guard(tween, t);
}

Tween Alpha(Ref<Engine::UI::Graphic> g, float end, float duration) {
    Tween tween =
        Tween::ToAlpha([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
    return Guard(tween, g);
}

Tween Alpha(Ref<Engine::UI::CanvasGroup> g, float end, float duration) {
    Tween tween = Tween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, end, duration);
    return Guard(tween, g);
}

Tween AnchoredPosition(Ref<RectTransform> t, Vector2 end, float duration) {
    Tween tween = Tween::To([t] { return t->anchoredPosition; },
                            [t](Vector2 p) { t->anchoredPosition = p; }, end, duration);
    return Guard(tween, t);
}

}  // namespace Kelvo::UI::Tweens
