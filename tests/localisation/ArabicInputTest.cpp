/*
 * Runs the Arabic text helpers for input fields and sliders on live objects, stepping the runtime
 * one frame at a time. MakeField builds a field while it is inactive, lets the test add the
 * components under test, then activates it and runs the first frame. Shaped text is written into a
 * second Text at the end of a frame, so tests that read it must step after an edit. The pin
 * validator, the counter on a plain field and the slider label respond within the call that
 * changes the value. Expected Arabic strings are computed with the same shaping functions, not
 * typed in as shaped letters.
 */
#include <vector>

#include "localisation/ArabicInputWidgets.h"
#include "localisation/StringExtension.h"
#include "platform/engine/Debug.h"
#include "platform/text/Font.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"
#include "tests/localisation/LocalisationFixture.h"

namespace LocalisationTest {
namespace {

using Kelvo::Common::StringExtension;
using Kelvo::UI::ArabicInputField;
using Kelvo::UI::ArabicPinValidator;
using Kelvo::UI::InputCharacterCounter;
using Kelvo::UI::SliderValueLabel;

class InputWidgets : public LocalisationFixture {
  protected:
    // An input field 300 x 120 with its text child (inset by 10) and a hint; `extras` adds
    // components before the field is created.
    InputField* MakeField(InputField::LineType lineType, int limit,
                          const std::function<void(GameObject&)>& extras = {}) {
        GameObject* canvas = GameObject::Create("Canvas", true);
        canvas->AddComponent<Canvas>();
        // The field stays inactive until it is fully wired, so components added to it find the
        // text, hint, line type and limit already in place when they wake.
        GameObject* go = MakeInactive("Field", canvas);
        Rt(go)->sizeDelta = {300, 120};
        go->AddComponent<Image>();
        auto* field = go->AddComponent<InputField>();
        GameObject* textGo = GameObject::Create("Text", true);
        textGo->transform()->SetParent(go->transform(), false);
        // The anchors stretch the text over the whole field and the negative size takes 10 off
        // each side. A width of 300 becomes 280, the wrap width expected further down.
        Rt(textGo)->anchorMin = {0, 0};
        Rt(textGo)->anchorMax = {1, 1};
        Rt(textGo)->sizeDelta = {-20, -20};
        auto* text = textGo->AddComponent<Text>();
        text->fontSize = 24;
        text->alignment = TextAnchor::UpperCenter;
        GameObject* hintGo = GameObject::Create("Hint", true);
        hintGo->transform()->SetParent(go->transform(), false);
        auto* hint = hintGo->AddComponent<Text>();
        hint->text = "Type here";
        field->textComponent = text;
        field->placeholder = hint;
        field->SetLineType(lineType);
        field->characterLimit = limit;
        // The extras run after the field's own settings and before activation, so they can still
        // change those settings, as the pin test does.
        if (extras) extras(*go);
        go->SetActive(true);
        rt.Step(1.f / 60);  // first frame
        return field;
    }
    static std::u16string U(const std::string& s) { return Utf8ToUtf16(s); }
};

TEST_F(InputWidgets, MultiLineArabicIsWrappedShapedAndRightAligned) {
    auto* field = MakeField(InputField::LineType::MultiLineNewline, 0,
                            [](GameObject& go) { go.AddComponent<ArabicInputField>(); });
    auto* arabic = field->GetComponent<ArabicInputField>();
    Text* own = field->textComponent.Get();
    ASSERT_NE(arabic->PlaceHolder.Get(), nullptr);
    Text* shown = arabic->PlaceHolder.Get();
    // The shaped text goes into a separate Text beside the field's own one. The own text is kept
    // but turned fully transparent, so the two are not seen on top of each other.
    EXPECT_NE(shown, own);
    EXPECT_EQ(shown->transform()->parent(), own->transform()->parent());
    EXPECT_EQ(own->color, (Color{1, 1, 1, 0}));
    EXPECT_TRUE(arabic->multiLine);
    EXPECT_EQ(own->alignment, TextAnchor::UpperLeft);  // empty: the left side of its row

    const std::string typed = "اكتب هنا رسالة طويلة بما يكفي لتلتف على أكثر من سطر واحد 42";
    field->SetText(typed);
    EXPECT_EQ(shown->text, "");  // rewritten at the end of the frame
    rt.Step(1.f / 60);
    EXPECT_EQ(own->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(shown->alignment, TextAnchor::UpperRight);
    // The expected text takes the steps the component should take: wrap at 280 with the field's
    // font at size 24, then fix the letters. Multi-line fields use English digits, whereas the
    // single-line test expects digits that depend on context.
    Engine::TextShaper::Options options;
    options.DigitMode = Engine::TextShaper::Digits::English;
    const std::u16string expected = StringExtension::FixLetters(
        Engine::TextShaper::ConvertWrapped(U(typed), 280, *own->ResolvedFont(), 24, options));
    EXPECT_EQ(U(shown->text), expected);
    // Makes sure the sample really is long enough to wrap; without a break the comparison above
    // would say nothing about wrapping.
    EXPECT_NE(expected.find(u'\n'), std::u16string::npos);
    EXPECT_NE(expected.find(u"42"), std::u16string::npos);  // English digits

    // Deleting everything goes back to the left.
    field->SetText("");
    rt.Step(1.f / 60);
    EXPECT_EQ(shown->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(own->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(shown->text, "");

    // English first: left side, same row.
    shown->alignment = own->alignment = TextAnchor::LowerCenter;
    field->SetText("Hello مرحبا");
    rt.Step(1.f / 60);
    EXPECT_EQ(shown->alignment, TextAnchor::LowerLeft);
}

TEST_F(InputWidgets, SingleLineArabicStaysLeftWithContextDigits) {
    auto* field = MakeField(InputField::LineType::SingleLine, 0,
                            [](GameObject& go) { go.AddComponent<ArabicInputField>(); });
    auto* arabic = field->GetComponent<ArabicInputField>();
    Text* shown = arabic->PlaceHolder.Get();
    // Starting from the right shows that a single-line field is actively moved to the left, even
    // for text that begins in Arabic.
    field->textComponent->alignment = shown->alignment = TextAnchor::MiddleRight;
    field->SetText("رقم 12");
    rt.Step(1.f / 60);
    EXPECT_EQ(shown->alignment, TextAnchor::MiddleLeft);
    Engine::TextShaper::Options options;
    options.DigitMode = Engine::TextShaper::Digits::ContextDependent;
    EXPECT_EQ(U(shown->text),
              StringExtension::FixLetters(Engine::TextShaper::Convert(U("رقم 12"), options)));
    // Digits after Arabic letters show as Arabic-Indic digits.
    EXPECT_NE(U(shown->text).find(u'\u0661'), std::u16string::npos);

    // The midline row keeps its anchor.
    shown->alignment = TextAnchor::MidlineCenter;
    field->SetText("رقم");
    rt.Step(1.f / 60);
    EXPECT_EQ(shown->alignment, TextAnchor::MidlineCenter);

    // Nothing is rewritten while the field is hidden.
    field->gameObject()->SetActive(false);
    field->SetText("أخرى");
    // The update is also called directly, so the hidden field is shown to refuse it and not merely
    // to miss its frame update.
    arabic->UpdateField();
    rt.Step(1.f / 60);
    EXPECT_EQ(U(shown->text),
              StringExtension::FixLetters(Engine::TextShaper::Convert(U("رقم"), options)));
    // Shown again, it catches up with what was set meanwhile.
    field->gameObject()->SetActive(true);
    rt.Step(1.f / 60);
    EXPECT_EQ(U(shown->text),
              StringExtension::FixLetters(Engine::TextShaper::Convert(U("أخرى"), options)));

    // A password is shown as its marks only.
    field->SetContentType(InputField::ContentType::Password);
    // Two letters typed, two marks shown: neither the letters nor their shaped forms reach the
    // display.
    field->SetText("سر");
    rt.Step(1.f / 60);
    EXPECT_EQ(shown->text, "**");
}

TEST_F(InputWidgets, PinValidatorMapsArabicIndicDigitsAndRestoresTheField) {
    auto* field = MakeField(InputField::LineType::MultiLineSubmit, 0, [](GameObject& go) {
        // The validation is set before the validator is added, so there is a value other than None
        // to record and later to restore.
        go.GetComponent<InputField>()->SetCharacterValidation(
            InputField::CharacterValidation::Alphanumeric);
        go.AddComponent<ArabicPinValidator>();
    });
    auto* pin = field->GetComponent<ArabicPinValidator>();
    EXPECT_EQ(pin->PreviousLineType, InputField::LineType::MultiLineSubmit);
    EXPECT_EQ(pin->PreviousCharacterValidation, InputField::CharacterValidation::Alphanumeric);
    EXPECT_EQ(field->contentType(), InputField::ContentType::Custom);
    EXPECT_EQ(field->lineType(), InputField::LineType::SingleLine);
    EXPECT_EQ(field->characterValidation(), InputField::CharacterValidation::None);

    struct Case {
        char32_t in, out;
    };
    // An output of 0 means the character is rejected. Arabic-Indic digits from U+0660 to U+0669
    // become ASCII digits, so U+0663 gives 3, and ASCII digits pass unchanged. U+06F4, a four from
    // the separate extended Arabic-Indic set, is refused like a letter.
    const std::vector<Case> cases = {{U'\u0661', U'1'}, {U'\u0662', U'2'}, {U'\u0663', U'3'},
                                     {U'\u0660', U'0'}, {U'\u0669', U'9'}, {U'7', U'7'},
                                     {U'a', 0},         {U'\u0628', 0},    {U'\u06F4', 0},
                                     {U' ', 0},         {U'-', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ArabicPinValidator::ValidateInput("", 0, c.in), c.out) << unsigned(c.in);

    // Each character is validated on its own: the three Arabic-Indic digits are converted, a and b
    // are dropped without stopping the rest, and 4 is kept.
    field->Append("١٢٣ab4");
    EXPECT_EQ(field->text(), "1234");

    // Destroying the component at once also restores the field at once, so no frame is needed
    // before the checks.
    Object::DestroyImmediate(pin);
    EXPECT_EQ(field->lineType(), InputField::LineType::MultiLineSubmit);
    EXPECT_EQ(field->characterValidation(), InputField::CharacterValidation::Alphanumeric);
    EXPECT_EQ(field->contentType(), InputField::ContentType::Custom);
    EXPECT_FALSE(field->onValidateInput);
    // A letter goes in again, which shows that the digit filter went away together with its
    // callback.
    field->Append("x");
    EXPECT_EQ(field->text(), "1234x");
}

TEST_F(InputWidgets, CounterCountsTheShownTextAgainstTheLimit) {
    GameObject* counterGo = GameObject::Create("Counter", true);
    auto* counterText = counterGo->AddComponent<Text>();
    auto* field = MakeField(InputField::LineType::SingleLine, 10, [&](GameObject& go) {
        // The label is connected before activation, so the counter can already show 0/10 when the
        // field wakes.
        go.AddComponent<InputCharacterCounter>()->CounterText = counterText;
    });
    EXPECT_EQ(counterText->text, "0/10");
    field->Append("abcd");
    EXPECT_EQ(counterText->text, "4/10");
    // Four characters are in the field and ten more arrive. Only six fit, so the count stops at 10
    // and not at 14.
    field->Append("efghijklmn");  // cut at the limit
    EXPECT_EQ(counterText->text, "10/10");

    // Without a limit, just the count.
    GameObject* otherGo = GameObject::Create("Counter2", true);
    auto* otherText = otherGo->AddComponent<Text>();
    auto* other = MakeField(InputField::LineType::SingleLine, 0, [&](GameObject& go) {
        go.AddComponent<InputCharacterCounter>()->CounterText = otherText;
    });
    // Without shaping, lam and alef count as two characters, so this word counts 4. The next test
    // shows the other case.
    other->SetText("سلام");
    EXPECT_EQ(otherText->text, "4");
}

TEST_F(InputWidgets, CounterOnAShapedFieldCountsTheDisplayText) {
    GameObject* counterGo = GameObject::Create("Counter", true);
    auto* counterText = counterGo->AddComponent<Text>();
    auto* field = MakeField(InputField::LineType::MultiLineNewline, 10, [&](GameObject& go) {
        // With the shaping component on the same object, the counter follows the display text. An
        // edit therefore shows in the count only after a frame has run.
        go.AddComponent<ArabicInputField>();
        go.AddComponent<InputCharacterCounter>()->CounterText = counterText;
    });
    rt.Step(1.f / 60);
    EXPECT_EQ(counterText->text, "0/10");
    // Lam and alef join into one ligature: four typed units, two shown.
    field->Append("لالا");
    rt.Step(1.f / 60);
    const Text* shown = field->GetComponent<ArabicInputField>()->PlaceHolder.Get();
    EXPECT_EQ(U(shown->text).size(), 2u);
    EXPECT_EQ(counterText->text, "2/10");
    // Each edit is counted once the display text follows it, not one edit late.
    field->Append("ب");
    rt.Step(1.f / 60);
    EXPECT_EQ(counterText->text, std::to_string(U(shown->text).size()) + "/10");
    // The literal is checked as well, because the line above only compares the counter with the
    // display text: two ligatures and one letter make 3.
    EXPECT_EQ(counterText->text, "3/10");
}

TEST_F(InputWidgets, MissingLabelsAreReported) {
    // The capture must exist before the field is made, because the report comes while MakeField
    // activates it and runs the first frame.
    LogCapture cap;
    MakeField(InputField::LineType::SingleLine, 0, [](GameObject& go) {
        // The new name is set before activation, so the message carries it instead of Field.
        go.SetName("Nameless");
        go.AddComponent<InputCharacterCounter>();
    });
    EXPECT_EQ(cap.Count("[CharacterCounter] (Nameless) Counter text is missing."), 1);

    GameObject* sliderGo = MakeInactive("Volume");
    sliderGo->AddComponent<Slider>();
    sliderGo->AddComponent<SliderValueLabel>();
    sliderGo->SetActive(true);
    rt.Step(1.f / 60);
    EXPECT_EQ(cap.Count("[SliderValueLabel] (Volume) Label text is missing."), 1);
}

TEST_F(InputWidgets, SliderLabelShowsTheValueWithAPoint) {
    // Whole numbers have no decimal point and 1e7 is written out without an exponent. One third
    // shows as 0.33333334, enough digits to give the same float back, while 0.1 is not padded with
    // the digits of its binary value.
    const std::vector<std::pair<float, std::string>> cases = {
        {0, "0"},          {1, "1"},           {0.5f, "0.5"},           {0.1f, "0.1"},
        {-2.25f, "-2.25"}, {1e7f, "10000000"}, {1.f / 3, "0.33333334"}, {12345.5f, "12345.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SliderValueLabel::Format(value), text) << value;

    GameObject* labelGo = GameObject::Create("Label", true);
    auto* label = labelGo->AddComponent<Text>();
    GameObject* go = MakeInactive("Slider");
    auto* slider = go->AddComponent<Slider>();
    // The maximum is raised first so that 2.5 and 7.75 both lie inside the range.
    slider->SetMaxValue(10);
    // The value is set without an event, so the label has to read the slider when it starts and
    // cannot rely on a change being announced.
    slider->SetValueWithoutNotify(2.5f);
    go->AddComponent<SliderValueLabel>()->Label = label;
    go->SetActive(true);
    rt.Step(1.f / 60);
    EXPECT_EQ(label->text, "2.5");
    slider->SetValue(7.75f);
    EXPECT_EQ(label->text, "7.75");
}

}  // namespace
}  // namespace LocalisationTest
