#pragma once
// A fixed label of a screen: the text on this object is the translation table's entry for `Key`,
// in display form, and follows every language change.
#include <optional>
#include <string>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"

class TranslatedText : public Engine::Behaviour {
  public:
    std::string Key;

    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::optional<Kelvo::VoidCallback::Id> listener_;
};
