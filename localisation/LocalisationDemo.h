#pragma once
// The controller of the localisation demo scene (assets/scenes/Localisation.json): fills texts
// from the translation table and word-wraps a paragraph for right-to-left display, again at
// every language change.
#include <optional>
#include <string>
#include <vector>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Text.h"

struct LocalisedLabel {
    Engine::Ref<Engine::UI::Text> target;
    std::string key;
    static void Reflect(Engine::TypeBuilder& t);
};

class LocalisationDemo : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> paragraph;
    std::string paragraphKey;
    std::vector<LocalisedLabel> labels;

    void Refresh();

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::optional<Kelvo::VoidCallback::Id> subscription_;
};
