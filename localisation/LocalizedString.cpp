/*
 * Chooses between the two stored texts at each call and caches nothing, so a language change shows
 * at the next read.
 */
#include "localisation/LocalizedString.h"

#include "localisation/LanguageSelector.h"
#include "localisation/StringExtension.h"

namespace Kelvo {

std::string LocalizedString::GetValue() const {
    return LanguageSelector::IsEnglish() ? English : Arabic;
}

std::string LocalizedString::GetValueFixed() const {
    // English skips the shaper here, unlike Translation::GetFixed, which sends the text of either
    // language through it.
    if (LanguageSelector::IsEnglish()) return English;
    return Common::StringExtension::FixRtlLetters(std::string_view(Arabic));
}

void LocalizedString::Reflect(Engine::TypeBuilder& t) {
    t.Field("Arabic", &LocalizedString::Arabic);
    t.Field("English", &LocalizedString::English);
}

void LocalizedWordEntry::Reflect(Engine::TypeBuilder& t) {
    t.Field("Key", &LocalizedWordEntry::Key);
    t.Field("Value", &LocalizedWordEntry::Value);
}

}  // namespace Kelvo
