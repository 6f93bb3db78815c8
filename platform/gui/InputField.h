#pragma once
// InputField: single- or multi-line text entry. A press on the field focuses it (it becomes the
// selected object); while focused it takes the typed text (Input::inputString), Backspace, the
// arrow keys and Return. Return ends the edit on a single-line field (and on a multi-line field
// in MultiLineSubmit mode), as does pressing elsewhere; the end raises onEndEdit.
//
// Each typed character passes, in order: the character limit (UTF-16 units; 0 for none), then
// onValidateInput when set, else the built-in characterValidation; a validator answering 0
// rejects the character, any other answer is inserted instead of it. Text set by code is cut to
// the limit and checked by the built-in validation only.
//
// The field shows its text through `textComponent` (asterisks for passwords, the caret while
// focused) and enables `placeholder` only while the text is empty.
#include <functional>
#include <string>

#include "platform/gui/Selectable.h"
#include "platform/gui/Text.h"

namespace Engine::UI {

class InputField : public Selectable {
  public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
    enum class CharacterValidation {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
    };
    enum class KeyboardType {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7,
        Social = 8,
        Search = 9,
    };
    // (text so far, UTF-16 index where the character goes, the character) → the character to
    // insert, or 0 to reject it.
    using OnValidateInput =
        std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    char32_t asteriskChar = U'*';
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    UiValueEvent<std::string> onValueChanged;
    UiValueEvent<std::string> onEndEdit;
    OnValidateInput onValidateInput;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }

    ContentType contentType() const { return contentType_; }
    // Sets the line type, input type, keyboard and validation that the content type implies.
    void SetContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type);  // these four make the content type Custom
    InputType inputType() const { return inputType_; }
    void SetInputType(InputType type);
    KeyboardType keyboardType() const { return keyboardType_; }
    void SetKeyboardType(KeyboardType type);
    CharacterValidation characterValidation() const { return characterValidation_; }
    void SetCharacterValidation(CharacterValidation v);
    bool multiLine() const { return lineType_ != LineType::SingleLine; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    int caretPosition() const { return caret_; }  // UTF-16 units
    void SetCaretPosition(int position);
    void ForceLabelUpdate() { UpdateLabel(); }

    // Inserts one character as if typed (subject to the limit and validation).
    void Append(char32_t c);
    void Append(const std::string& utf8);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    static void Reflect(TypeBuilder& t);

  private:
    void SetTextInternal(const std::string& value, bool sendCallback);
    char32_t Validate(const std::u16string& text, int pos, char32_t c) const;
    void Backspace();
    void UpdateLabel();
    void MarkCustom();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    InputType inputType_ = InputType::Standard;
    KeyboardType keyboardType_ = KeyboardType::Default;
    CharacterValidation characterValidation_ = CharacterValidation::None;
    bool focused_ = false;
    int caret_ = 0;
    double focusTime_ = 0;
};

TARNFELL_ENUM(InputField::ContentType, {InputField::ContentType::Standard, "Standard"},
                  {InputField::ContentType::Autocorrected, "Autocorrected"},
                  {InputField::ContentType::IntegerNumber, "IntegerNumber"},
                  {InputField::ContentType::DecimalNumber, "DecimalNumber"},
                  {InputField::ContentType::Alphanumeric, "Alphanumeric"},
                  {InputField::ContentType::Name, "Name"},
                  {InputField::ContentType::EmailAddress, "EmailAddress"},
                  {InputField::ContentType::Password, "Password"},
                  {InputField::ContentType::Pin, "Pin"},
                  {InputField::ContentType::Custom, "Custom"})
TARNFELL_ENUM(InputField::LineType, {InputField::LineType::SingleLine, "SingleLine"},
                  {InputField::LineType::MultiLineSubmit, "MultiLineSubmit"},
                  {InputField::LineType::MultiLineNewline, "MultiLineNewline"})
TARNFELL_ENUM(InputField::InputType, {InputField::InputType::Standard, "Standard"},
                  {InputField::InputType::AutoCorrect, "AutoCorrect"},
                  {InputField::InputType::Password, "Password"})
TARNFELL_ENUM(InputField::CharacterValidation, {InputField::CharacterValidation::None, "None"},
                  {InputField::CharacterValidation::Integer, "Integer"},
                  {InputField::CharacterValidation::Decimal, "Decimal"},
                  {InputField::CharacterValidation::Alphanumeric, "Alphanumeric"},
                  {InputField::CharacterValidation::Name, "Name"},
                  {InputField::CharacterValidation::EmailAddress, "EmailAddress"})
TARNFELL_ENUM(InputField::KeyboardType, {InputField::KeyboardType::Default, "Default"},
                  {InputField::KeyboardType::ASCIICapable, "ASCIICapable"},
                  {InputField::KeyboardType::NumbersAndPunctuation, "NumbersAndPunctuation"},
                  {InputField::KeyboardType::URL, "URL"},
                  {InputField::KeyboardType::NumberPad, "NumberPad"},
                  {InputField::KeyboardType::PhonePad, "PhonePad"},
                  {InputField::KeyboardType::NamePhonePad, "NamePhonePad"},
                  {InputField::KeyboardType::EmailAddress, "EmailAddress"},
                  {InputField::KeyboardType::Social, "Social"},
                  {InputField::KeyboardType::Search, "Search"})

}  // namespace Engine::UI
