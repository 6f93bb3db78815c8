#pragma once
// Small companions of the engine's text-input field and slider:
//   ArabicInputField       shows what is typed in display form (shaped, ordered, aligned)
//   ArabicPinValidator     a digits-only PIN field that also takes Arabic-Indic digits
//   InputCharacterCounter  how many characters are shown, against the limit when there is one
//   SliderValueLabel       the slider's value as text
#include <memory>
#include <optional>
#include <string>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Text.h"

namespace Engine {
class Font;
}

namespace Kelvo::UI {

class ArabicInputField : public Engine::Behaviour {
  public:
    // Measures line wrapping; without one, the field's own text font.
    std::shared_ptr<const Engine::Font> Font;
    // The visible copy of the field's text that this component creates and fills.
    Engine::Ref<Engine::UI::Text> PlaceHolder;
    Engine::Ref<Engine::UI::InputField> inputField;
    bool multiLine = false;
    Engine::Ref<Engine::RectTransform> textRectTransform;
    Engine::Ref<Engine::RectTransform> inputFieldRect;
    float lineHeight = 0;
    float topPadding = 0;
    float minHeight = 0;

    // Raised each time the display text has been rewritten.
    VoidCallback OnDisplayUpdated;

    // Rewrites the display text at the end of the current frame (nothing while inactive).
    void UpdateField();

    void Start() override;
    // The field's text may have been set while the field was hidden, when no update could run.
    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine UpdateFieldCo();
    void ApplyField();
    std::optional<Engine::UI::UiEvent::Id> valueChanged_, endEdit_;
};

class ArabicPinValidator : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::InputField> InputField;
    Engine::UI::InputField::LineType PreviousLineType =
        Engine::UI::InputField::LineType::SingleLine;
    Engine::UI::InputField::InputType PreviousInputType =
        Engine::UI::InputField::InputType::Standard;
    Engine::UI::InputField::KeyboardType PreviousKeyboardType =
        Engine::UI::InputField::KeyboardType::Default;
    Engine::UI::InputField::CharacterValidation PreviousCharacterValidation =
        Engine::UI::InputField::CharacterValidation::None;
    Engine::UI::InputField::OnValidateInput PreviousOnValidateInput;

    // Western digits as they are, Arabic-Indic digits as the Western digit of the same value;
    // anything else is rejected (0).
    static char32_t ValidateInput(const std::string& text, int charIndex, char32_t addedChar);

    void Start() override;
    void OnDestroy() override;

  private:
    bool saved_ = false;
};

class InputCharacterCounter : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> CounterText;
    Engine::Ref<Engine::UI::InputField> inputField;
    Engine::Ref<Engine::UI::Text> displayText;
    int characterLimit = 0;

    // "N", or "N/limit" when the field has a limit; N counts UTF-16 units of the shown text.
    void UpdateCounter();

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::UI::Text* DisplayText();
    Engine::Ref<ArabicInputField> arabicField_;
    std::optional<Engine::UI::UiEvent::Id> valueChanged_, endEdit_;
    std::optional<VoidCallback::Id> displayUpdated_;
};

class SliderValueLabel : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> Label;

    // The value as the label shows it: shortest decimal form, point as separator.
    static std::string Format(float value);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Ref<Engine::UI::Slider> slider_;
    std::optional<Engine::UI::UiEvent::Id> valueChanged_;
};

}  // namespace Kelvo::UI
