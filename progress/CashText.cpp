/*
 * Shows the player's cash in a text component, once on waking and again at each OnDataChange,
 * until OnDestroy removes the listener.
 */
#include "progress/CashText.h"

#include "core/Extensions.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/Text.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;

void CashText::Reflect(TypeBuilder& t) {
    t.Field("Text", &CashText::Text);
    t.Method("UpdateText", &CashText::UpdateText);
}

void CashText::Awake() {
    if (!Text) Text = GetComponent<UI::Text>();
    UpdateText();
    Ref<CashText> self(this);
    // Holds a Ref, not `this`, so a call after the component is gone does nothing.
    listener_ = PlayerDataManager::OnDataChange.Add([self] {
        if (CashText* c = self.Get()) c->UpdateText();
    });
}

void CashText::OnDestroy() {
    // Empty when Awake never ran.
    if (listener_) PlayerDataManager::OnDataChange.Remove(*listener_);
}

void CashText::UpdateText() {
    if (UI::Text* text = Text.Get())
        text->SetText(Kelvo::Extensions::ToKString(PlayerDataManager::Data().Cash));
}
