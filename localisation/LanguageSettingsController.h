#pragma once
// The settings screen's language controls: a pair of buttons or a pair of toggles (either pair
// may be absent). Both store a language only when it differs from the one shown. The toggles
// must share an exclusive group: only the Arabic one is listened to, so turning English on
// changes the language by turning Arabic off.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"

class LanguageSettingsController : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Button> ArabicBttn;
    Engine::Ref<Engine::UI::Button> EnglishBttn;
    Engine::Ref<Engine::UI::Toggle> ArabicToggle;
    Engine::Ref<Engine::UI::Toggle> EnglishToggle;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    using ListenerId = Engine::UI::UiEvent::Id;
    std::optional<ListenerId> arabicClick_, englishClick_, arabicToggleChange_;
};
