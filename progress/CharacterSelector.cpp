#include "progress/CharacterSelector.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "progress/PlayerDataManager.h"

using namespace Engine;

void CharacterSelector::Reflect(TypeBuilder& t) {
    t.Field("Characters", &CharacterSelector::Characters);
    t.Field("AtEase", &CharacterSelector::AtEase);
    t.Method("Set", &CharacterSelector::Set);
}

void CharacterSelector::Set(int index) {
    // A stored record may name a character this set does not have: the first one stands in,
    // so that one model shows and never all of them at once.
    if (index < 0 || index >= static_cast<int>(Characters.size())) {
        Debug::LogWarning("[CharacterSelector] No character " + std::to_string(index) + " among " +
                          std::to_string(Characters.size()) + "; the first one is shown.");
        if (Characters.empty()) return;
        index = 0;
    }
    for (size_t i = 0; i < Characters.size(); ++i)
        if (GameObject* model = Characters[i].Get()) model->SetActive(static_cast<int>(i) == index);
    // A character that moves poses the model now shown.
    if (auto* animator = GetComponentInParent<Animator>()) animator->Rebind();
}

void CharacterSelector::Celebrate() {
    if (auto* animator = GetComponentInParent<Animator>()) animator->SetTrigger("cheer");
}

void CharacterSelector::Awake() {
    Set(PlayerDataManager::Data().SelectedCharacterSkin);
    if (AtEase)
        if (auto* animator = GetComponentInParent<Animator>()) animator->SetBool("idle", true);
}
