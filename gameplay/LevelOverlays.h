#pragma once
// The fade and loading overlays belong to the screens; the session reaches them through these
// slots of its runtime, which the screens fill where the whole game runs (InstallLevelOverlays)
// and which stay empty (and are skipped) elsewhere.
#include <functional>

struct LevelOverlays {
    // BlackFade.FadeOut(no callback, duration, InOutSine).
    std::function<void(float duration)> FadeOut;
    // LoadingScreen.HideLoading(false).
    std::function<void()> HideLoading;

    // The current runtime's.
    static LevelOverlays& Current();
};
