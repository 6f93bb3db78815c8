/*
 * Keeps a derived text in step with an input field or slider by listening to its events, and swaps
 * a PIN field's settings for the life of its component. An edit in an Arabic field leads to a pass
 * at the end of the frame that shapes the text into a visible copy, then raises OnDisplayUpdated;
 * the character counter listens to that as well as to the field. Listener ids are kept as
 * optionals, so OnDestroy removes just what Start managed to add.
 */
#include "localisation/ArabicInputWidgets.h"

#include <cmath>

#include "localisation/StringExtension.h"
#include "platform/engine/CharConv.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"

namespace Kelvo::UI {

namespace {

using Common::StringExtension;
using Engine::UI::InputField;
using Engine::UI::Text;
using Engine::UI::TextAnchor;

// Joins a leading surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. A lone surrogate is returned as it is. The caller checks for empty text first.
char32_t FirstCodePoint(const std::u16string& s) {
    const char16_t a = s[0];
    if (a >= 0xD800 && a <= 0xDBFF && s.size() > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF)
        return 0x10000 + ((char32_t(a) - 0xD800) << 10) + (char32_t(s[1]) - 0xDC00);
    return a;
}

// The same row of the box, on the right or the left side; the midline row keeps its anchor.
TextAnchor ToSide(TextAnchor a, bool right) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return right ? TextAnchor::UpperRight : TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return right ? TextAnchor::LowerRight : TextAnchor::LowerLeft;
        default:
            return a;
    }
}

std::string ObjectName(const Engine::Component* c) {
    return c->gameObject()->GetName();
}

}  // namespace

// ---- ArabicInputField ----

void ArabicInputField::Start() {
    inputField = GetComponent<InputField>();
    Text* own = inputField ? inputField->textComponent.Get() : nullptr;
    if (!own) {
        Engine::Debug::LogError("[ArabicInputField] (" + ObjectName(this) +
                                ") Input field or its text is missing.");
        return;
    }
    // The listeners hold a Ref and test it at each call, so an event that arrives when the
    // component is gone does nothing.
    Engine::Ref<ArabicInputField> self(this);
    auto update = [self] {
        if (ArabicInputField* s = self.Get()) s->UpdateField();
    };
    valueChanged_ = inputField->onValueChanged.AddListener(update);
    endEdit_ = inputField->onEndEdit.AddListener(update);

    // The field keeps drawing its caret through its own text; the copy is what is read.
    PlaceHolder = Engine::Instantiate(*own, own->transform()->parent());
    if (PlaceHolder) {
        PlaceHolder->gameObject()->SetName(own->gameObject()->GetName() + " (Display)");
        // The copy lies over the field, so it must not take the taps meant for it.
        PlaceHolder->raycastTarget = false;
    }
    // Hidden only after the copy is made: the other way round the copy would take over the zero
    // alpha and nothing could be read.
    own->color = Engine::Color{1, 1, 1, 0};
    multiLine = inputField->multiLine();
    textRectTransform = own->rectTransform();
    UpdateField();
}

void ArabicInputField::OnEnable() {
    // Until Start has made the copy there is nothing to fill, and Start ends with an update of its
    // own.
    if (PlaceHolder) UpdateField();
}

void ArabicInputField::UpdateField() {
    // An edit made while the object is inactive is dropped here; OnEnable catches up by reading
    // the field's text afresh.
    if (!gameObject()->ActiveInHierarchy()) return;
    StartCoroutine(UpdateFieldCo(), "UpdateFieldCo");
}

Engine::Routine ArabicInputField::UpdateFieldCo() {
    co_await Engine::EndOfFrame{};
    ApplyField();
}

// Runs after the wait for the end of the frame, so the field, its text and the copy are looked up
// again and the pass is given up if one has gone.
void ArabicInputField::ApplyField() {
    InputField* field = inputField.Get();
    Text* own = field ? field->textComponent.Get() : nullptr;
    Text* shown = PlaceHolder.Get();
    if (!field || !own || !shown) return;

    // A password field's own text holds one mark per character: the display shows those marks,
    // never what was typed.
    if (field->inputType() == InputField::InputType::Password) {
        // Marks have no reading direction, so they go to the left side. The event is still raised,
        // since the counter relies on it.
        const TextAnchor alignment = ToSide(shown->alignment, false);
        own->SetAlignment(alignment);
        shown->SetAlignment(alignment);
        shown->SetText(own->text);
        OnDisplayUpdated.Invoke();
        return;
    }
    const std::u16string text = Engine::Utf8ToUtf16(field->text());
    // The first code point alone decides the direction, and only in a multi-line field: a
    // single-line field goes left and through the plain conversion even when it starts with an
    // Arabic letter.
    const bool rightToLeft =
        !text.empty() && multiLine && Engine::TextShaper::IsRightToLeft(FirstCodePoint(text));
    // The side is recomputed from the current alignment, so the row survives but centring does
    // not: MiddleCenter becomes MiddleRight or MiddleLeft. Both texts get the same anchor to keep
    // the caret, drawn by the hidden one, near the visible letters.
    const TextAnchor alignment = ToSide(shown->alignment, rightToLeft);
    own->SetAlignment(alignment);
    shown->SetAlignment(alignment);

    Engine::TextShaper::Options options;
    options.LeftToRightContext = false;
    const Engine::Font* font = Font ? Font.get() : own->ResolvedFont();
    std::u16string display;
    // Line breaks have to be settled before letters are put in visual order; breaking an already
    // reversed line would place its last words on the top row. That takes a font to measure with,
    // so without one the text is converted unwrapped.
    if (rightToLeft && font) {
        options.DigitMode = Engine::TextShaper::Digits::English;
        const Engine::RectTransform* box = textRectTransform.Get();
        const float width = box ? box->rect().width : own->rectTransform()->rect().width;
        display = Engine::TextShaper::ConvertWrapped(text, width, *font, own->fontSize, options);
    } else {
        options.DigitMode = Engine::TextShaper::Digits::ContextDependent;
        display = Engine::TextShaper::Convert(text, options);
    }
    shown->SetText(Engine::Utf16ToUtf8(StringExtension::FixLetters(display)));
    OnDisplayUpdated.Invoke();
}

void ArabicInputField::OnDestroy() {
    if (InputField* field = inputField.Get()) {
        if (valueChanged_) field->onValueChanged.RemoveListener(*valueChanged_);
        if (endEdit_) field->onEndEdit.RemoveListener(*endEdit_);
    }
}

void ArabicInputField::Reflect(Engine::TypeBuilder& t) {
    t.Method("UpdateField", &ArabicInputField::UpdateField);
}

// ---- ArabicPinValidator ----

char32_t ArabicPinValidator::ValidateInput(const std::string&, int, char32_t addedChar) {
    if (addedChar >= U'0' && addedChar <= U'9') return addedChar;
    // The Arabic-Indic digits lie 0x0630 above the Western ones: U+0665 becomes 0x35, the
    // character 5. Digits from other ranges, such as U+06F5, fall through to the rejection.
    if (addedChar >= 0x0660 && addedChar <= 0x0669) return addedChar - 0x0630;
    return 0;
}

void ArabicPinValidator::Start() {
    InputField = GetComponent<Engine::UI::InputField>();
    Engine::UI::InputField* field = InputField.Get();
    if (!field) return;
    // Everything OnDestroy puts back is read before the first setter runs, as the setters
    // overwrite it.
    PreviousLineType = field->lineType();
    PreviousInputType = field->inputType();
    PreviousKeyboardType = field->keyboardType();
    PreviousCharacterValidation = field->characterValidation();
    PreviousOnValidateInput = field->onValidateInput;
    // Tells saved settings from the member defaults; without it OnDestroy could write those
    // defaults over a field that Start never touched.
    saved_ = true;

    field->SetContentType(Engine::UI::InputField::ContentType::Custom);
    field->SetLineType(Engine::UI::InputField::LineType::SingleLine);
    field->SetInputType(Engine::UI::InputField::InputType::Standard);
    field->SetKeyboardType(Engine::UI::InputField::KeyboardType::Default);
    // The built-in validation is turned off so that the choice of characters rests with
    // ValidateInput.
    field->SetCharacterValidation(Engine::UI::InputField::CharacterValidation::None);
    field->onValidateInput = &ArabicPinValidator::ValidateInput;
}

void ArabicPinValidator::OnDestroy() {
    Engine::UI::InputField* field = InputField.Get();
    if (!field || !saved_) return;
    // The content type stays custom: the settings below are what the field had.
    field->SetLineType(PreviousLineType);
    field->SetInputType(PreviousInputType);
    field->SetKeyboardType(PreviousKeyboardType);
    field->SetCharacterValidation(PreviousCharacterValidation);
    field->onValidateInput = PreviousOnValidateInput;
}

// ---- InputCharacterCounter ----

void InputCharacterCounter::Start() {
    if (!CounterText) {
        Engine::Debug::LogError("[CharacterCounter] (" + ObjectName(this) +
                                ") Counter text is missing.");
        return;
    }
    inputField = GetComponent<InputField>();
    if (!inputField) {
        Engine::Debug::LogError("[CharacterCounter] (" + ObjectName(this) +
                                ") Input field is missing.");
        return;
    }
    // Read once: a limit changed on the field later does not reach the counter.
    characterLimit = inputField->characterLimit;
    arabicField_ = GetComponent<ArabicInputField>();

    Engine::Ref<InputCharacterCounter> self(this);
    auto update = [self] {
        if (InputCharacterCounter* s = self.Get()) s->UpdateCounter();
    };
    valueChanged_ = inputField->onValueChanged.AddListener(update);
    endEdit_ = inputField->onEndEdit.AddListener(update);
    // The shaped display text is rewritten at the end of the frame, after the field's own
    // events; counting again then keeps the counter from lagging one edit behind.
    if (ArabicInputField* arabic = arabicField_.Get())
        displayUpdated_ = arabic->OnDisplayUpdated.Add(update);
    UpdateCounter();
}

// Finds the counted text at first need and keeps it. When an Arabic field is present but has not
// made its copy yet, the result is null rather than the field's own text, and the next call looks
// again; this makes the order in which the two components start unimportant.
Text* InputCharacterCounter::DisplayText() {
    if (!displayText) {
        if (ArabicInputField* arabic = arabicField_.Get())
            displayText = arabic->PlaceHolder;
        else if (InputField* field = inputField.Get())
            displayText = field->textComponent;
    }
    return displayText.Get();
}

void InputCharacterCounter::UpdateCounter() {
    Text* counter = CounterText.Get();
    if (!counter) return;
    Text* shown = DisplayText();
    // The UTF-8 text is converted before counting, since its byte size would be too large: an
    // Arabic letter takes two bytes but one unit. A character outside the basic plane counts as
    // two.
    const size_t length = shown ? Engine::Utf8ToUtf16(shown->text).size() : 0;
    // A limit of zero or less means none: 12 characters show as "12", or as "12/50" with a limit
    // of 50.
    if (characterLimit <= 0)
        counter->SetText(std::to_string(length));
    else
        counter->SetText(std::to_string(length) + "/" + std::to_string(characterLimit));
}

void InputCharacterCounter::OnDestroy() {
    if (InputField* field = inputField.Get()) {
        if (valueChanged_) field->onValueChanged.RemoveListener(*valueChanged_);
        if (endEdit_) field->onEndEdit.RemoveListener(*endEdit_);
    }
    // The Arabic field is a separate component and may be gone already, so it is checked apart
    // from the input field.
    if (ArabicInputField* arabic = arabicField_.Get())
        if (displayUpdated_) arabic->OnDisplayUpdated.Remove(*displayUpdated_);
}

void InputCharacterCounter::Reflect(Engine::TypeBuilder& t) {
    t.Field("CounterText", &InputCharacterCounter::CounterText);
    t.Method("UpdateCounter", &InputCharacterCounter::UpdateCounter);
}

// ---- SliderValueLabel ----

std::string SliderValueLabel::Format(float value) {
    // Handled first so that these values get fixed spellings instead of the converter's own.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, never an exponent, never a comma.
    char buffer[64];
    // 0.5 gives "0.5" and 3 gives "3". The largest float has 39 digits before the point and the
    // smallest needs 45 places after it, so 64 characters hold either. The fallback prints six
    // decimals.
    auto [end, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

void SliderValueLabel::Start() {
    if (!Label) {
        Engine::Debug::LogError("[SliderValueLabel] (" + ObjectName(this) +
                                ") Label text is missing.");
        return;
    }
    slider_ = GetComponent<Engine::UI::Slider>();
    if (!slider_) {
        Engine::Debug::LogError("[SliderValueLabel] (" + ObjectName(this) + ") Slider is missing.");
        return;
    }
    // Set directly because the listener runs only on a change, and the label would otherwise keep
    // its old text until the slider moved.
    Label->SetText(Format(slider_->value()));
    Engine::Ref<SliderValueLabel> self(this);
    // The label is checked as well as the component, since it can be destroyed on its own.
    valueChanged_ = slider_->onValueChanged.AddListener([self](float value) {
        if (SliderValueLabel* s = self.Get())
            if (Text* label = s->Label.Get()) label->SetText(Format(value));
    });
}

void SliderValueLabel::OnDestroy() {
    if (Engine::UI::Slider* slider = slider_.Get())
        if (valueChanged_) slider->onValueChanged.RemoveListener(*valueChanged_);
}

void SliderValueLabel::Reflect(Engine::TypeBuilder& t) {
    t.Field("Label", &SliderValueLabel::Label);
}

}  // namespace Kelvo::UI
