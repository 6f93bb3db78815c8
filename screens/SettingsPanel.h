#pragma once
// The panel on the settings screen that edits the player's three switches (PlayerSettings: sound
// effects, music, vibration). It also shows which language is active and the app's version, and
// redraws itself when the language changes.
#include <functional>
#include <memory>
#include <optional>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/gui/UiEvents.h"
#include "progress/PlayerSettings.h"

namespace Engine {
class Sprite;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

class SettingsPanel : public Engine::Behaviour, public PlayerSettings {
  public:
    // One state shown by an icon's sprite, a tinted background and an "on"/"off" label; each
    // part only when it is set.
    struct ToggleIcon {
        Engine::Ref<Engine::UI::Image> Icon;
        Engine::Ref<Engine::UI::Image> Background;
        Engine::Ref<Engine::UI::Text> Label;
        std::shared_ptr<Engine::Sprite> OnSprite;
        std::shared_ptr<Engine::Sprite> OffSprite;
        // Shared by every icon; the panel overwrites them with its own when it is created.
        static inline Engine::Color OnColor{1, 1, 1, 1};
        static inline Engine::Color OffColor{0.5f, 0.5f, 0.5f, 1};

        void Set(bool isOn) const;
        static void Reflect(Engine::TypeBuilder& t);
    };

    struct ToggleButton {
        Engine::Ref<Engine::UI::Button> Bttn;
        ToggleIcon Icon;
        bool currentState = false;

        // Shows the state and, at each click, flips it, redraws and reports the new state.
        void Init(bool initialState, std::function<void(bool)> onValueChanged);
        // Shows a state without telling anybody.
        void Set(bool isOn);
        static void Reflect(Engine::TypeBuilder& t);

      private:
        std::optional<Engine::UI::UiEvent::Id> listener_;
        friend class SettingsPanel;
    };

    Engine::Color OnColor{1, 1, 1, 1};
    Engine::Color OffColor{1, 1, 1, 1};
    ToggleIcon ArabicIcon;
    ToggleIcon EnglishIcon;
    ToggleButton SoundToggle;
    ToggleButton MusicToggle;
    ToggleButton VibrationToggle;
    Engine::Ref<Engine::UI::Text> VersionText;

    // Redraws the language indicators and the switches (their labels follow the language).
    void OnLanguageChange();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::optional<Kelvo::VoidCallback::Id> languageListener_;
};
