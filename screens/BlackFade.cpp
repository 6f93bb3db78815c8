/*
 * Fades one black image over the rest of the UI and tracks it with two flags: isBlackOn for the
 * settled state, isTweening for a running fade. FadeIn() and FadeOut() share Fade(), which waits
 * for the end of the frame, tweens the alpha, settles the flags and then runs the callback.
 * Instance() finds or builds the overlay, and Awake() destroys a second one. QuickFadeInAndOut()
 * chains a fade in, an action, a short wait and a fade out.
 */
#include "screens/BlackFade.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/tween/Tween.h"
#include "screens/BackManager.h"
#include "ui/UITweens.h"

using namespace Engine;

namespace Kelvo::Common {

namespace {

// The one overlay of this run.
struct BlackFadeState {
    Ref<BlackFade> instance;
};
Ref<BlackFade>& Held() {
    return Runtime::Current().Facility<BlackFadeState>().instance;
}

// `call` is taken by value because a coroutine keeps its parameters in its own frame; a reference
// could dangle by the time the wait is over.
Routine AtEndOfFrame(std::function<void()> call) {
    co_await EndOfFrame{};
    call();
}

Routine After(float seconds, std::function<void()> call) {
    co_await WaitForSeconds(seconds);
    call();
}

// The overlay the first user gets when no scene carries one: a layer over every other UI that
// catches touches while its black image is on.
BlackFade* BuildOverlay() {
    GameObject* root = GameObject::Create("[Black-Fade]", true);
    root->AddComponent<Engine::UI::Canvas>()->sortingOrder = 9999;
    root->AddComponent<Engine::UI::GraphicRaycaster>();
    GameObject* black = GameObject::Create("Black-Image", true);
    black->transform()->SetParent(root->transform(), false);
    auto* rect = static_cast<RectTransform*>(black->transform());
    // Anchors on opposite corners with no extra size make the image stretch with its parent at any
    // resolution.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    auto* image = black->AddComponent<Engine::UI::Image>();
    image->color = Color{0, 0, 0, 1};
    // The colour is already opaque, so the image starts disabled; otherwise building the overlay
    // would black out the screen at once.
    image->SetEnabled(false);
    // Added last, so that the image is already a child when Awake() searches for it.
    return root->AddComponent<BlackFade>();
}

}  // namespace

void BlackFade::Reflect(TypeBuilder& t) {
    t.Field("image", &BlackFade::image);
}

BlackFade* BlackFade::Instance() {
    Ref<BlackFade>& held = Held();
    if (!held) held = FindObjectOfType<BlackFade>();
    if (!held) held = BuildOverlay();
    return held.Get();
}

bool BlackFade::IsCovering() {
    // Searches without building, unlike Instance(), so that asking never creates an overlay.
    BlackFade* f = Held() ? Held().Get() : FindObjectOfType<BlackFade>();
    return f && (f->isBlackOn || f->isTweening);
}

void BlackFade::Awake() {
    BlackFade* held = Held() ? Held().Get() : FindObjectOfType<BlackFade>();
    // The search may return this very component when it is the first one, hence the second test.
    if (held && held != this) {
        Object::Destroy(gameObject());
        return;
    }
    Held() = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    if (!image) image = GetComponentInChildren<Engine::UI::Image>(true);
    if (!image) Debug::LogError("[BlackFade] : Image component is missing !!");
    Ref<BlackFade> self(this);
    sceneLoaded_ = SceneManager::sceneLoaded().Add([self](Scene* scene, LoadSceneMode mode) {
        if (BlackFade* f = self.Get()) f->OnSceneLoaded(scene, mode);
    });
}

void BlackFade::OnDestroy() {
    // Empty for a duplicate, which Awake() turned away before it subscribed.
    if (sceneLoaded_) SceneManager::sceneLoaded().Remove(*sceneLoaded_);
}

void BlackFade::ShowImmediate() {
    BlackFade* f = Instance();
    Engine::UI::Image* img = f->image.Get();
    if (!img || f->isBlackOn) return;
    img->color = Color{0, 0, 0, 1};
    img->SetEnabled(true);
    f->isBlackOn = true;
    // A tween left running would write its own alpha over the colour set above. isTweening is then
    // cleared by hand, as that is otherwise done when the tween completes.
    TweenManager::Kill(img);
    f->isTweening = false;
}

void BlackFade::HideImmediate() {
    BlackFade* f = Instance();
    Engine::UI::Image* img = f->image.Get();
    if (!img || !f->isBlackOn) return;
    img->color = Color{0, 0, 0, 0};
    img->SetEnabled(false);
    f->isBlackOn = false;
    TweenManager::Kill(img);
    f->isTweening = false;
}

void BlackFade::FadeIn(Callback onComplete, float duration, Ease ease) {
    Instance()->Fade(true, std::move(onComplete), duration, ease);
}

void BlackFade::FadeOut(Callback onComplete, float duration, Ease ease) {
    Instance()->Fade(false, std::move(onComplete), duration, ease);
}

void BlackFade::Fade(bool toBlack, Callback onComplete, float duration, Ease ease) {
    // Busy or already there: no fade and no waiting. Without an image there is nothing to fade.
    if (isTweening || isBlackOn == toBlack || !image) {
        if (onComplete) onComplete();
        return;
    }
    // The fade itself starts at the end of this frame, so two calls in one frame both start one.
    Ref<BlackFade> self(this);
    StartCoroutine(AtEndOfFrame([self, toBlack, onComplete, duration, ease] {
        BlackFade* f = self.Get();
        if (!f) return;
        Ref<Engine::UI::Image> img = f->image;
        if (!img) return;
        f->isTweening = true;
        // The start value is forced to the opposite end, whatever the image showed before: 0
        // rising to 1 for a fade to black, 1 falling to 0 for a fade out.
        img->color = Color{0, 0, 0, toBlack ? 0.f : 1.f};
        img->SetEnabled(true);
        Kelvo::UI::Tweens::Alpha(Ref<Engine::UI::Graphic>(img.Get()), toBlack ? 1.f : 0.f, duration)
            .SetEase(ease)
            .OnComplete([self, img, toBlack, onComplete] {
                // The flags are settled before the callback runs, so a callback that asks for the
                // opposite fade is not turned away as busy.
                if (BlackFade* done = self.Get()) {
                    done->isTweening = false;
                    done->isBlackOn = toBlack;
                    if (!toBlack && img) img->SetEnabled(false);
                }
                // Outside the check on the overlay, so the caller's next step still happens if the
                // overlay is gone.
                if (onComplete) onComplete();
            });
    }));
}

// The tweens and the wait take about 0.7 s: 0.3 s to black, 0.1 s held, 0.3 s back. Back
// navigation returns only in the last callback. If the overlay is already black or in a fade, the
// first step is skipped and `action` runs at once.
void BlackFade::QuickFadeInAndOut(Callback action, bool disableBackDuringFade) {
    if (disableBackDuringFade) BackManager::SetCanBack(false);
    FadeIn(
        [action, disableBackDuringFade] {
            if (action) action();
            // The screen change happens unseen, behind a moment of full black.
            Instance()->StartCoroutine(After(0.1f, [disableBackDuringFade] {
                FadeOut(
                    [disableBackDuringFade] {
                        if (disableBackDuringFade) BackManager::SetCanBack(true);
                    },
                    0.3f, Ease::InOutSine);
            }));
        },
        0.3f, Ease::InOutSine);
}

void BlackFade::OnSceneLoaded(Scene*, LoadSceneMode) {
    if (isBlackOn && FadeOutOnSceneLoad) {
        FadeOut(nullptr, 0.5f, Ease::InOutSine);
        // One request serves one scene load, so the flag is dropped as soon as it is used.
        FadeOutOnSceneLoad = false;
    }
}

}  // namespace Kelvo::Common
