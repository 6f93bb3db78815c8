#pragma once
// Shows the model of one character out of a set: on the characters screen's preview and on the
// player's character in the game. It shows the selected character from the start; on the menu's
// preview it stands at ease (its animator's "idle") and cheers for a character just got.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CharacterSelector : public Engine::Behaviour {
  public:
    // One model per character, in character order.
    std::vector<Engine::Ref<Engine::GameObject>> Characters;
    bool AtEase = false;

    // Activates Characters[index] and deactivates every other entry; an index outside the set
    // is logged and shows the first character.
    void Set(int index);
    // The model shown throws its arms up (its animator's "cheer").
    void Celebrate();

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);
};
