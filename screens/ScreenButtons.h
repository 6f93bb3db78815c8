#pragma once
// What the screens do with their buttons alike: a click runs a method of the screen while the
// screen lives, each click is reported to analytics under its value, parts of a screen are shown
// and hidden when they are there, and a tap that asks for a video when none is ready gets one toast.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/gui/Selectable.h"

namespace Engine {
class GameObject;
}

namespace Screens {

template <class T>
void OnClick(const Engine::Ref<Engine::UI::Button>& button, T* owner, void (T::*handler)()) {
    if (!button) return;
    Engine::Ref<T> self(owner);
    button->onClick.AddListener([self, handler] {
        if (T* s = self.Get()) (s->*handler)();
    });
}

// The event "bttn_click" with the parameter "value".
void LogClick(std::string_view value);

void SetShown(const Engine::Ref<Engine::GameObject>& part, bool shown);

// The toast "no-ads-available".
void NoAdsToast();

// Asks for a rewarded video for a button's tap. `onEnded` runs once the request is over (the
// show closed, or it failed to display); a show that failed to display was no video to the
// player, so it gets the toast, as a tap does when no video is ready (then false).
bool AskForVideo(const std::string& placement, std::function<void()> onEarned,
                 std::function<void()> onEnded);

}  // namespace Screens
