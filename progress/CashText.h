#pragma once
// The player's cash as a short amount ("12.35k"), wherever it is placed, refreshed on every save
// of the player record.
#include <optional>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Engine::UI {
class Text;
}

class CashText : public Engine::Behaviour {
  public:
    // The text on this object when not set in the editor.
    Engine::Ref<Engine::UI::Text> Text;

    void UpdateText();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::optional<Kelvo::VoidCallback::Id> listener_;
};
