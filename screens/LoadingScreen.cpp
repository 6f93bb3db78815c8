/*
 * Keeps one loading panel alive across scene loads and shows or hides it through static calls. The
 * state sits in a facility of the current Runtime: a Ref to the screen and a flag that limits the
 * missing-screen log to one line. Awake() or an earlier Instance() call fills the Ref. Showing and
 * hiding first stop a tween running on the panel, then set its state or start a one-second fade.
 */
#include "screens/LoadingScreen.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Canvas.h"
#include "platform/tween/Tween.h"
#include "ui/UITweens.h"

using namespace Engine;

namespace {

struct LoadingScreenState {
    Ref<LoadingScreen> instance;
    bool warned = false;
};
LoadingScreenState& State() {
    return Runtime::Current().Facility<LoadingScreenState>();
}

// Scenes without a loading screen would otherwise log the same line at every scene change.
void WarnMissingOnce() {
    if (std::exchange(State().warned, true)) return;
    Debug::Log("[LoadingScreen] No loading screen in the loaded scenes; nothing shown.");
}

}  // namespace

void LoadingScreen::Reflect(TypeBuilder& t) {
    t.Field("LoadingPanel", &LoadingScreen::LoadingPanel);
}

LoadingScreen* LoadingScreen::Instance() {
    Ref<LoadingScreen>& held = State().instance;
    // An empty Ref is searched for again at the next call, so a screen in a scene loaded later is
    // still found.
    if (!held) held = FindObjectOfType<LoadingScreen>();
    return held.Get();
}

void LoadingScreen::Awake() {
    Ref<LoadingScreen>& held = State().instance;
    // Instance() may have found this very object before its Awake(), so a filled Ref alone does
    // not mean a duplicate.
    if (held && held.Get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    held = this;
    SceneManager::DontDestroyOnLoad(gameObject());
    Screen::SetSleepTimeout(Screen::NeverSleep);
    if (LoadingPanel) LoadingPanel->gameObject()->SetActive(false);
}

void LoadingScreen::ShowLoading(bool fadeIn) {
    LoadingScreen* screen = Instance();
    if (!screen) return WarnMissingOnce();
    Ref<UI::CanvasGroup> panel = screen->LoadingPanel;
    if (!panel) return;
    // A fade-out still running would switch the panel off at its end, after it was shown here.
    TweenManager::Kill(panel.Get());
    panel->alpha = fadeIn ? 0.f : 1.f;
    if (fadeIn) Kelvo::UI::Tweens::Alpha(panel, 1.f, 1.f).SetEase(Ease::InOutSine);
    panel->gameObject()->SetActive(true);
}

void LoadingScreen::HideLoading(bool fadeOut) {
    LoadingScreen* screen = Instance();
    if (!screen) return WarnMissingOnce();
    Ref<UI::CanvasGroup> panel = screen->LoadingPanel;
    if (!panel) return;
    TweenManager::Kill(panel.Get());
    if (!fadeOut) {
        panel->gameObject()->SetActive(false);
        return;
    }
    Kelvo::UI::Tweens::Alpha(panel, 0.f, 1.f).SetEase(Ease::InOutSine).OnComplete([panel] {
            if (panel) panel->gameObject()->SetActive(false);
        });
}
