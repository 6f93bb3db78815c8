/*
 * Labels and the paragraph reach the screen by different routes. A label takes
 * Translation::GetFixed as it comes, while the paragraph starts from the raw text, because its
 * line breaks depend on the font and on the width of its rectangle. Start fills everything once
 * and then subscribes; OnDestroy drops the subscription.
 */
#include "localisation/LocalisationDemo.h"

#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"
#include "localisation/Translation.h"
#include "platform/engine/Transform.h"
#include "platform/text/TextShaper.h"
#include "platform/text/Utf.h"

void LocalisedLabel::Reflect(Engine::TypeBuilder& t) {
    t.Field("target", &LocalisedLabel::target);
    t.Field("key", &LocalisedLabel::key);
}

void LocalisationDemo::Refresh() {
    for (const auto& label : labels)
        if (Engine::UI::Text* text = label.target.Get())
            text->SetText(Kelvo::Translation::GetFixed(label.key));

    Engine::UI::Text* text = paragraph.Get();
    if (!text || paragraphKey.empty()) return;
    const std::string raw = Kelvo::Translation::Get(paragraphKey);
    const Engine::Font* font = text->ResolvedFont();
    // Without a resolved font there is nothing to measure the words with, so the raw text is shown
    // as it is.
    if (Kelvo::LanguageSelector::IsEnglish() || !font) {
        text->SetText(raw);
        return;
    }
    // A shaped line is in visual order, so the breaks must be chosen before it is reversed.
    Engine::TextShaper::Options options;
    options.DigitMode = Engine::TextShaper::Digits::English;
    const float width = text->rectTransform()->rect().width;
    const std::u16string wrapped = Engine::TextShaper::ConvertWrapped(
        Engine::Utf8ToUtf16(raw), width, *font, text->fontSize, options);
    // FixLetters swaps letters one for one, so the order and the breaks survive; FixRtlLetters
    // would shape the text a second time.
    text->SetText(Engine::Utf16ToUtf8(Kelvo::Common::StringExtension::FixLetters(wrapped)));
}

void LocalisationDemo::Start() {
    Refresh();
    Engine::Ref<LocalisationDemo> self(this);
    subscription_ = Kelvo::LanguageSelector::OnLanguageChange.Add([self] {
        if (LocalisationDemo* s = self.Get()) s->Refresh();
    });
}

void LocalisationDemo::OnDestroy() {
    // Empty if Start never ran; then there is nothing to remove.
    if (subscription_) Kelvo::LanguageSelector::OnLanguageChange.Remove(*subscription_);
}

void LocalisationDemo::Reflect(Engine::TypeBuilder& t) {
    t.Field("paragraph", &LocalisationDemo::paragraph);
    t.Field("paragraphKey", &LocalisationDemo::paragraphKey);
    t.Field("labels", &LocalisationDemo::labels);
    t.Method("Refresh", &LocalisationDemo::Refresh);
}
