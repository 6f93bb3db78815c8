/*
 * Applies the stored language to single scene objects. SetSelectedLanguage writes the preference
 * and raises one static event shared by all instances; each subscribed component answers by
 * running UpdateLanguage, which reads the preference again and uses it as an index into its own
 * arrays. Awake makes the same call once, so an object that does not subscribe still gets the
 * language current at that moment. The editing helpers work on the component's strings and its UI
 * text and leave the stored language alone.
 */
#include "localisation/LanguageSelector.h"

#include <cmath>

#include "localisation/StringExtension.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/gui/WorldText.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Kelvo {

namespace {

using Engine::UI::TextAnchor;

// An entry of a two-slot array that designers may have left short.
template <class T>
const T* Slot(const std::vector<T>& v, size_t index) {
    // Null means the entry does not exist, and callers then leave their target unchanged. An entry
    // that exists but is empty still gives a pointer.
    return index < v.size() ? &v[index] : nullptr;
}

}  // namespace

int LanguageSelector::SelectedLanguage() {
    return Engine::PlayerPrefs::GetInt(kLanguageKey, static_cast<int>(Languages::Arabic));
}

void LanguageSelector::SetSelectedLanguage(int value) {
    // Stored before the event is raised, because listeners read the language from the store and
    // would otherwise apply the old one.
    Engine::PlayerPrefs::SetInt(kLanguageKey, value);
    OnLanguageChange.Invoke();
}

TextAnchor LanguageSelector::AlignmentFor(Languages language) {
    return language == Languages::English ? TextAnchor::MidlineLeft : TextAnchor::MidlineRight;
}

void LanguageSelector::UpdateLanguage() {
    const int selected = SelectedLanguage();
    // Past this check index is 0 or 1, so 1 - index below is the other slot and cannot wrap round.
    if (selected != 0 && selected != 1) return;
    const auto language = static_cast<Languages>(selected);
    const size_t index = static_cast<size_t>(selected);
    const TextAnchor alignment = AlignmentFor(language);
    // Fetched ahead of the switch because the font size step at the end uses it for other types
    // too.
    auto* uiText = GetComponent<Engine::UI::Text>();

    switch (Type) {
        case LanguageSelectionType::Objects: {
            const auto* show = Slot(SwitchObjects, index);
            const auto* hide = Slot(SwitchObjects, 1 - index);
            // Both the slot and the reference in it may be empty. With just the Arabic entry
            // filled, Arabic shows that object and English hides it.
            if (show && *show) (*show)->SetActive(true);
            if (hide && *hide) (*hide)->SetActive(false);
            break;
        }
        case LanguageSelectionType::Sprites: {
            auto* image = GetComponent<Engine::UI::Image>();
            if (const auto* sprite = Slot(Sprites, index); image && sprite) image->sprite = *sprite;
            break;
        }
        case LanguageSelectionType::Text:
            // Returning is enough here, as the font size step needs the same UI text.
            if (!uiText) return;
            // An empty string is written like any other, so an entry left blank clears the text.
            if (const auto* s = Slot(Text, index)) uiText->SetText(*s);
            if (ChangeAlignment) uiText->SetAlignment(alignment);
            break;
        case LanguageSelectionType::TextAlignmentOnly:
            if (!uiText) return;
            // This type sets the alignment whatever ChangeAlignment says.
            uiText->SetAlignment(alignment);
            break;
        case LanguageSelectionType::WorldText: {
            auto* worldText = GetComponent<Engine::UI::WorldText>();
            if (!worldText) return;
            if (const auto* s = Slot(Text, index)) worldText->SetText(*s);
            if (ChangeAlignment) worldText->SetAlignment(alignment);
            break;
        }
    }

    if (ChangeFontSize && uiText) {
        const float size = language == Languages::Arabic ? ArabicSize : EnglishSize;
        // Sizes are floats but are set as whole numbers; lround takes halves away from zero, so
        // 20.5 becomes 21.
        uiText->SetFontSize(static_cast<int>(std::lround(size)));
    }
}

void LanguageSelector::GetTextValue() {
    if (Text.empty()) return;
    auto* uiText = GetComponent<Engine::UI::Text>();
    if (!uiText) return;
    // Reached with at least one entry, so this adds the missing English slot and never cuts the
    // list.
    if (Text.size() < 2) Text.resize(2);
    Text[1] = uiText->text;
}

void LanguageSelector::FixArabicText() {
    if (Text.empty()) return;
    // The result replaces the entry, so a second call starts from the converted string and not
    // from the original.
    Text[0] = Common::StringExtension::FixRtlLetters(std::string_view(Text[0]));
}

void LanguageSelector::SwapTextValue() {
    if (Text.empty()) return;
    auto* uiText = GetComponent<Engine::UI::Text>();
    if (!uiText) return;
    const std::string arabic = Text[0];
    const std::string english = Text.size() > 1 ? Text[1] : std::string();
    // Text that matches neither entry becomes the Arabic one, so the first call after a manual
    // edit goes to Arabic.
    uiText->SetText(uiText->text == arabic ? english : arabic);
    if (ChangeFontSize) {
        // Compares the text just set, so the size belongs to the new string; if both entries are
        // equal, the Arabic size is used.
        const float size = uiText->text == arabic ? ArabicSize : EnglishSize;
        uiText->SetFontSize(static_cast<int>(std::lround(size)));
    }
}

void LanguageSelector::Awake() {
    UpdateLanguage();
    if (!SubscribeToLanguageChange) return;
    Engine::Ref<LanguageSelector> self(this);
    subscription_ = OnLanguageChange.Add([self] {
        if (LanguageSelector* s = self.Get()) s->UpdateLanguage();
    });
}

void LanguageSelector::OnDestroy() {
    // The event is static and outlives this component, so the callback has to be taken out of its
    // list.
    if (subscription_) OnLanguageChange.Remove(*subscription_);
    subscription_.reset();
}

void LanguageSelector::Reflect(Engine::TypeBuilder& t) {
    t.Field("Type", &LanguageSelector::Type);
    t.Field("SubscribeToLanguageChange", &LanguageSelector::SubscribeToLanguageChange);
    t.Field("Text", &LanguageSelector::Text);
    t.Field("ChangeAlignment", &LanguageSelector::ChangeAlignment);
    t.Field("Sprites", &LanguageSelector::Sprites);
    t.Field("SwitchObjects", &LanguageSelector::SwitchObjects);
    t.Field("ChangeFontSize", &LanguageSelector::ChangeFontSize);
    t.Field("ArabicSize", &LanguageSelector::ArabicSize);
    t.Field("EnglishSize", &LanguageSelector::EnglishSize);
    t.Method("UpdateLanguage", &LanguageSelector::UpdateLanguage);
    t.Method("GetTextValue", &LanguageSelector::GetTextValue);
    t.Method("FixArabicText", &LanguageSelector::FixArabicText);
    t.Method("SwapTextValue", &LanguageSelector::SwapTextValue);
}

}  // namespace Kelvo
