#include "localisation/LanguageSettingsController.h"

#include "localisation/LanguageSelector.h"

using Kelvo::LanguageSelector;

namespace {
constexpr int kArabic = static_cast<int>(LanguageSelector::Languages::Arabic);
constexpr int kEnglish = static_cast<int>(LanguageSelector::Languages::English);

// Every store raises the change event, and mirrored layouts flip at each one; tapping the
// language already shown must not flip them out of step.
void Choose(int language) {
    if (LanguageSelector::SelectedLanguage() != language)
        LanguageSelector::SetSelectedLanguage(language);
}

}  // namespace

void LanguageSettingsController::Awake() {
    if (ArabicBttn && EnglishBttn) {
        arabicClick_ = ArabicBttn->onClick.AddListener([] { Choose(kArabic); });
        englishClick_ = EnglishBttn->onClick.AddListener([] { Choose(kEnglish); });
    }
    if (ArabicToggle && EnglishToggle) {
        // Shown before listening, so showing the stored language does not store it again.
        const int current = LanguageSelector::SelectedLanguage();
        ArabicToggle->SetIsOn(current == kArabic);
        EnglishToggle->SetIsOn(current == kEnglish);
        // Only a real change is stored: the toggles never raise the event for the same value.
        arabicToggleChange_ = ArabicToggle->onValueChanged.AddListener([](bool on) {
            const int language = LanguageSelector::SelectedLanguage();
            if (on && language != kArabic)
                LanguageSelector::SetSelectedLanguage(kArabic);
            else if (!on && language != kEnglish)
                LanguageSelector::SetSelectedLanguage(kEnglish);
        });
    }
}

void LanguageSettingsController::OnDestroy() {
    if (arabicClick_ && ArabicBttn) ArabicBttn->onClick.RemoveListener(*arabicClick_);
    if (englishClick_ && EnglishBttn) EnglishBttn->onClick.RemoveListener(*englishClick_);
    if (arabicToggleChange_ && ArabicToggle)
        ArabicToggle->onValueChanged.RemoveListener(*arabicToggleChange_);
}

void LanguageSettingsController::Reflect(Engine::TypeBuilder& t) {
    t.Field("ArabicBttn", &LanguageSettingsController::ArabicBttn);
    t.Field("EnglishBttn", &LanguageSettingsController::EnglishBttn);
    t.Field("ArabicToggle", &LanguageSettingsController::ArabicToggle);
    t.Field("EnglishToggle", &LanguageSettingsController::EnglishToggle);
}
