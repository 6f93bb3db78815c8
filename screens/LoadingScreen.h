#pragma once
// The loading panel shown between scenes. It is placed in a scene (the splash) and then lives
// for the whole run; it is never built by code.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine::UI {
class CanvasGroup;
}

class LoadingScreen : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::CanvasGroup> LoadingPanel;

    // The loading screen in the loaded scenes, or none.
    static LoadingScreen* Instance();
    // Without a loading screen both say so once in the log and do nothing.
    static void ShowLoading(bool fadeIn = false);
    static void HideLoading(bool fadeOut = false);

    void Awake() override;

    static void Reflect(Engine::TypeBuilder& t);
};
