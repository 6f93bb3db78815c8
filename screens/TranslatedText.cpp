/*
 * Writes the translation of a key into the text component on the same object, once on waking and
 * again from a language listener registered until destruction.
 */
#include "screens/TranslatedText.h"

#include "localisation/LanguageSelector.h"
#include "localisation/Translation.h"
#include "platform/gui/Text.h"

using namespace Engine;

void TranslatedText::Reflect(TypeBuilder& t) {
    t.Field("Key", &TranslatedText::Key);
    t.Method("Refresh", &TranslatedText::Refresh);
}

void TranslatedText::Refresh() {
    if (auto* text = GetComponent<UI::Text>()) text->SetText(Kelvo::Translation::GetFixed(Key));
}

void TranslatedText::Awake() {
    Refresh();
    // The listener holds a Ref and tests it at each call, refreshing only while it still yields an
    // object.
    Ref<TranslatedText> self(this);
    listener_ = Kelvo::LanguageSelector::OnLanguageChange.Add([self] {
        if (TranslatedText* t = self.Get()) t->Refresh();
    });
}

void TranslatedText::OnDestroy() {
    // Empty when Awake never ran.
    if (listener_) Kelvo::LanguageSelector::OnLanguageChange.Remove(*listener_);
}
