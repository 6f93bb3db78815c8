/*
 * Edits a line or block of text and mirrors it, with the caret, into a label. text_ is UTF-8, but
 * each edit converts it to UTF-16, so caret_ and characterLimit count UTF-16 units. Typed input
 * goes from Update through Append to a validator, while text set by code goes through
 * SetTextInternal; both then refresh the label before raising onValueChanged. A press or selection
 * leads to ActivateInputField, and Return or deselection to DeactivateInputField, which raises
 * onEndEdit.
 */
#include "platform/gui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/gui/GuiState.h"
#include "platform/gui/RectLayout.h"
#include "platform/text/Font.h"
#include "platform/text/Utf.h"

namespace Engine::UI {

namespace {

// A code point above 0xFFFF takes two UTF-16 units: a high surrogate, tested here, followed by a
// low one.
bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Splits a code point above 0xFFFF into its surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
// upper bits give 0xD83D and lower ten bits 0xDE00.
std::u16string Encode(char32_t c) {
    std::u16string s;
    if (c > 0xFFFF) {
        c -= 0x10000;
        s.push_back(char16_t(0xD800 + (c >> 10)));
        s.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        s.push_back(char16_t(c));
    }
    return s;
}

// Joins surrogate pairs, the reverse of Encode. A surrogate without its partner comes out as its
// own value, which Insertable later refuses.
std::vector<char32_t> CodePoints(const std::u16string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

// Zero is the validators' answer for a rejected character, so it can never be text. Lone
// surrogates and values above 0x10FFFF are not valid code points.
bool Insertable(char32_t c) {
    return c != 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

// Standard and Autocorrected leave the line type as it was, so they also work for multi-line
// fields; Custom changes none of the settings. The other types force a single line. Text already
// in the field is not checked again under the new validation.
void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    switch (type) {
        case ContentType::Standard:
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            inputType_ = InputType::AutoCorrect;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NumberPad;
            characterValidation_ = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NumbersAndPunctuation;
            characterValidation_ = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::ASCIICapable;
            characterValidation_ = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::NamePhonePad;
            characterValidation_ = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Standard;
            keyboardType_ = KeyboardType::EmailAddress;
            characterValidation_ = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            keyboardType_ = KeyboardType::Default;
            characterValidation_ = CharacterValidation::None;
            break;
        case ContentType::Pin:
            lineType_ = LineType::SingleLine;
            inputType_ = InputType::Password;
            keyboardType_ = KeyboardType::NumberPad;
            characterValidation_ = CharacterValidation::Integer;
            break;
        case ContentType::Custom:
            break;
    }
    UpdateLabel();
}

// Besides reporting the mix of settings truthfully, this keeps Awake from applying a content type
// over settings chosen one by one.
void InputField::MarkCustom() {
    contentType_ = ContentType::Custom;
}

void InputField::SetLineType(LineType type) {
    lineType_ = type;
    MarkCustom();
}
void InputField::SetInputType(InputType type) {
    inputType_ = type;
    MarkCustom();
    // Switching to or from Password changes what the label shows.
    UpdateLabel();
}
void InputField::SetKeyboardType(KeyboardType type) {
    keyboardType_ = type;
    MarkCustom();
}
void InputField::SetCharacterValidation(CharacterValidation v) {
    characterValidation_ = v;
    MarkCustom();
}

// Judges c as an insertion at pos into text, which does not contain it yet. Returns the character
// to insert, possibly changed, or 0 to reject it.
char32_t InputField::Validate(const std::u16string& text, int pos, char32_t c) const {
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    char16_t prev = pos > 0 ? text[pos - 1] : 0;
    switch (characterValidation_) {
        case CharacterValidation::None:
            return c;
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            bool minusFirst = !text.empty() && text[0] == u'-';
            // Nothing goes before a leading minus sign.
            if (pos == 0 && minusFirst) return 0;
            if (IsDigit(c)) return c;
            // A minus sign is taken only at the very start, and only once.
            if (c == U'-') return pos == 0 && !minusFirst ? c : 0;
            if (characterValidation_ == CharacterValidation::Decimal && (c == U'.' || c == U',')) {
                // Point and comma both count as the separator, so "1,5" accepts neither another
                // comma nor a point.
                bool hasPoint = text.find(u'.') != std::u16string::npos ||
                                text.find(u',') != std::u16string::npos;
                return hasPoint ? 0 : c;
            }
            return 0;
        }
        case CharacterValidation::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
        case CharacterValidation::Name: {
            // Only the start of the text or a space begins a word; an apostrophe does not, so
            // "o'Neil" typed in order becomes "O'neil".
            bool wordStart = pos == 0 || prev == u' ';
            if (IsAsciiLetter(c)) {
                // Upper and lower case ASCII letters lie 32 apart.
                if (wordStart && c >= U'a') return c - 32;
                if (!wordStart && c <= U'Z') return c + 32;
                return c;
            }
            // No space at the start, after another space or after an apostrophe.
            if (c == U' ') return pos == 0 || prev == u' ' || prev == u'\'' ? 0 : c;
            // The whole text may hold a single apostrophe, and it must follow something other than
            // a space.
            if (c == U'\'')
                return pos == 0 || prev == u' ' || prev == u'\'' ||
                               text.find(u'\'') != std::u16string::npos
                           ? 0
                           : c;
            // Letters of other scripts are accepted as they are.
            return c >= 0x80 && c != 0xA0 ? c : 0;
        }
        case CharacterValidation::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return c;
            if (c == U'@') return text.find(u'@') == std::u16string::npos ? c : 0;
            // A dot needs a character before it that is neither a dot nor the at sign.
            if (c == U'.') return pos > 0 && prev != u'.' && prev != u'@' ? c : 0;
            static const std::u32string allowed = U"!#$%&'*+-/=?^_`{|}~";
            return allowed.find(c) != std::u32string::npos ? c : 0;
        }
    }
    return c;
}

// Rebuilds the value from empty, checking each character as if typed at the end. With Integer
// validation "12-3" becomes "123", since the minus sign is not at the start.
void InputField::SetTextInternal(const std::string& value, bool sendCallback) {
    std::u16string in = Utf8ToUtf16(value), out;
    for (char32_t c : CodePoints(in)) {
        if (lineType_ == LineType::SingleLine && (c == U'\n' || c == U'\r')) continue;
        if (characterValidation_ != CharacterValidation::None)
            c = Validate(out, int(out.size()), c);
        if (!Insertable(c)) continue;
        std::u16string units = Encode(c);
        // Stops at the first character that does not fit instead of skipping it, so the result has
        // no gap before later, shorter characters.
        if (characterLimit > 0 && out.size() + units.size() > size_t(characterLimit)) break;
        out += units;
    }
    std::string next = Utf16ToUtf8(out);
    // Setting the text it already has moves no caret and raises no event.
    if (next == text_) return;
    text_ = std::move(next);
    // During an edit the caret stays where it was as far as the new text allows; otherwise it goes
    // to the end.
    caret_ = std::min(caret_, static_cast<int>(out.size()));
    if (!focused_) caret_ = static_cast<int>(out.size());
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::Append(char32_t c) {
    if (readOnly || !Insertable(c)) return;
    // Drops tabs and other control characters, but lets a newline through.
    if (c < 0x20 && c != U'\n') return;
    std::u16string text = Utf8ToUtf16(text_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(text.size()));
    // A full field returns before the validator is asked.
    if (characterLimit > 0 && text.size() >= size_t(characterLimit)) return;
    if (onValidateInput)
        c = onValidateInput(text_, caret_, c);
    else if (characterValidation_ != CharacterValidation::None)
        c = Validate(text, caret_, c);
    // Catches the validator's 0 as well as any other answer that cannot be stored.
    if (!Insertable(c)) return;
    std::u16string units = Encode(c);
    // The limit is tested again because a surrogate pair needs two units: with a limit of 5 and 4
    // units present, such a character is refused.
    if (characterLimit > 0 && text.size() + units.size() > size_t(characterLimit)) return;
    text.insert(size_t(caret_), units);
    caret_ += static_cast<int>(units.size());
    text_ = Utf16ToUtf8(text);
    UpdateLabel();
    // Raised last, so listeners find the text, caret and label already updated.
    onValueChanged.Invoke(text_);
}

// Each character is validated against the text left by the one before, and each accepted one
// raises its own onValueChanged.
void InputField::Append(const std::string& utf8) {
    for (char32_t c : CodePoints(Utf8ToUtf16(utf8)))
        Append(c);
}

void InputField::Backspace() {
    if (readOnly) return;
    std::u16string text = Utf8ToUtf16(text_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(text.size()));
    if (caret_ == 0) return;
    // Removes both halves of a surrogate pair, because one half left behind would not be a valid
    // character.
    int n = caret_ >= 2 && IsLow(text[caret_ - 1]) && IsHigh(text[caret_ - 2]) ? 2 : 1;
    text.erase(size_t(caret_ - n), size_t(n));
    caret_ -= n;
    text_ = Utf16ToUtf8(text);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

// Out-of-range positions are clamped, so the arrow keys in Update can step past either end without
// a check.
void InputField::SetCaretPosition(int position) {
    int length = static_cast<int>(Utf8ToUtf16(text_).size());
    caret_ = std::clamp(position, 0, length);
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled()) return;
    if (!focused_) {
        // Set before the selection changes below, because OnSelect calls this method too; a pass
        // with focus already held keeps the caret and the blink start.
        focused_ = true;
        caret_ = static_cast<int>(Utf8ToUtf16(text_).size());
        focusTime_ = Time::unscaledTime();
    }
    // A field focused from code holds the selection too, so a press elsewhere ends the edit.
    if (EventSystem::currentSelectedGameObject() != gameObject())
        EventSystem::SetSelectedGameObject(gameObject());
    UpdateLabel();
}

// The early return gives one onEndEdit per edit, even when Return ends it and a deselection
// follows. The selection itself is left alone.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
    Text* label = textComponent.Get();
    if (!label) return;
    std::u16string text = Utf8ToUtf16(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(text.size()));
    if (inputType_ == InputType::Password) {
        // One mark per character; the caret counts characters before it.
        int before = static_cast<int>(CodePoints(text.substr(0, size_t(caret))).size());
        size_t count = CodePoints(text).size();
        std::u16string marks;
        for (size_t i = 0; i < count; ++i)
            marks += Encode(asteriskChar);
        int unitsPerMark = static_cast<int>(Encode(asteriskChar).size());
        label->text = Utf16ToUtf8(marks);
        // Converts the caret from text units to mark units. For a letter, a surrogate pair and
        // another letter, caret 3 has two characters before it and lands after the second
        // asterisk.
        caret = before * unitsPerMark;
    } else {
        label->text = text_;
    }
    bool visible = focused_;
    // The caret shows for the first half of each period, counted from the moment of focus. At a
    // rate of 0.85 a period lasts about 1.18 seconds, with the caret shown for 0.59. A rate of
    // zero or less keeps it steady.
    if (visible && caretBlinkRate > 0) {
        double period = 1.0 / caretBlinkRate;
        visible = std::fmod(Time::unscaledTime() - focusTime_, period) < period / 2;
    }
    // A position of -1 stands for no caret.
    label->SetCaret(visible ? caret : -1, caretColor);
}

void InputField::Update() {
    if (!focused_) return;
    for (char32_t c : CodePoints(Utf8ToUtf16(Input::inputString()))) {
        // A Return or a listener may have ended the edit, in which case the rest of this frame's
        // characters are dropped.
        if (!focused_) break;
        if (c == U'\b') {
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            // A carriage return is stored as a newline too.
            if (lineType_ == LineType::MultiLineNewline)
                Append(U'\n');
            else
                DeactivateInputField();
        } else {
            Append(c);
        }
    }
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Left)) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::Right)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (lineType_ == LineType::MultiLineNewline)
            Append(U'\n');
        else
            DeactivateInputField();
    }
    UpdateLabel();  // the caret blinks
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Read before the calls below can focus the field. The press that gives focus leaves the caret
    // at the end, where activation puts it.
    bool wasFocused = focused_;
    Selectable::OnPointerDown(eventData);
    ActivateInputField();
    Text* label = textComponent.Get();
    if (!wasFocused || !label || inputType_ == InputType::Password) return;
    // A press inside the focused field moves the caret to the nearest character boundary.
    Vector2 local;
    RectTransform* rt = label->rectTransform();
    if (!rt ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, local))
        return;
    Rect r = rt->rect();
    // Moves the origin to the rectangle's top-left corner, to match the layout's coordinates. With
    // r.y at -15 and a height of 30, a local y of 5 becomes -10.
    Vector2 p(local.x - r.x, local.y - (r.y + r.height));
    const TextLayout& layout = label->Layout();
    if (layout.lines.empty()) return;
    const TextLayout::Line* best = &layout.lines.front();
    for (const auto& l : layout.lines)
        if (std::abs(l.baseline - p.y) < std::abs(best->baseline - p.y)) best = &l;
    // The end of the line holds unless the press falls before the middle of some glyph.
    int caret = best->endUnit;
    for (int i = best->firstGlyph; i < best->firstGlyph + best->glyphCount; ++i) {
        const auto& g = layout.glyphs[i];
        // For a glyph at x 10 with an advance of 8, a press at 13 puts the caret before it, while
        // one at 15 goes on to the next glyph.
        if (p.x < g.x + g.advance / 2) {
            caret = g.unit;
            break;
        }
    }
    SetCaretPosition(caret);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    // Ends the edit first, so onEndEdit is raised before the base class handles the deselection.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::Awake() {
    Selectable::Awake();
    // Scene data may give only the content type; the settings it implies follow from it.
    if (contentType_ != ContentType::Custom) SetContentType(contentType_);
}

void InputField::Start() {
    UpdateLabel();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // An edit cut short by hiding the field ends quietly: listeners may be going away too.
    focused_ = false;
    // Clears the shared selection directly, so a hidden field does not remain the selected object.
    if (Gui().selected.Get() == gameObject()) Gui().selected.Reset();
    UpdateLabel();
    Selectable::OnDisable();
}

void InputField::Reflect(TypeBuilder& t) {
    Selectable::Reflect(t);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    // Bound to the member itself, so a value written through this field skips the limit, the
    // validation and onValueChanged. Start and OnEnable bring the label up to date.
    t.Field("text", &InputField::text_);
    t.Field("characterLimit", &InputField::characterLimit);
    // Also written without its setter; Awake then applies the settings it implies.
    t.Field("contentType", &InputField::contentType_);
    t.Field("lineType", &InputField::lineType_);
    t.Field("inputType", &InputField::inputType_);
    t.Field("keyboardType", &InputField::keyboardType_);
    t.Field("characterValidation", &InputField::characterValidation_);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("caretBlinkRate", &InputField::caretBlinkRate);
    t.Field("caretColor", &InputField::caretColor);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Method("SetText", &InputField::SetText);
    t.Method("ActivateInputField", &InputField::ActivateInputField);
}

}  // namespace Engine::UI
