#pragma once
// Shows the model of one character out of a set: on the characters screen's preview and on the
// player's character in the game. It shows the selected character from the start.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CharacterSelector : public Engine::Behaviour {
  public:
    // One model per character, in character order.
    std::vector<Engine::Ref<Engine::GameObject>> Characters;

    // Activates Characters[index] and deactivates every other entry; an index outside the set
    // is logged and shows the first character.
    void Set(int index);

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);
};
