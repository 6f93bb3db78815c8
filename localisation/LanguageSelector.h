#pragma once
// The one persistent language choice (preference "Language": 0 Arabic, the default, 1 English),
// the event raised whenever it is stored, and the per-object component that swaps texts,
// sprites, objects, alignment and font size for the current language.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/EnumNames.h"
#include "platform/gui/UiTypes.h"

namespace Engine {
class GameObject;
class Sprite;
}  // namespace Engine

namespace Kelvo {

class LanguageSelector : public Engine::Behaviour {
  public:
    enum class Languages { Arabic = 0, English = 1 };
    enum class LanguageSelectionType {
        Objects = 0,            // shows one of two scene objects
        Sprites = 1,            // one of two sprites on this object's image
        Text = 2,               // one of two strings on this object's UI text
        TextAlignmentOnly = 3,  // only the UI text's alignment
        WorldText = 4,          // one of two strings on this object's 3D text
    };

    static constexpr const char* kLanguageKey = "Language";

    // Index 0 is the Arabic entry, index 1 the English one, in every array below.
    LanguageSelectionType Type = LanguageSelectionType::Text;
    bool SubscribeToLanguageChange = true;
    std::vector<std::string> Text = std::vector<std::string>(2);
    bool ChangeAlignment = false;
    std::vector<std::shared_ptr<Engine::Sprite>> Sprites;
    std::vector<Engine::Ref<Engine::GameObject>> SwitchObjects;
    bool ChangeFontSize = false;
    float ArabicSize = 20;
    float EnglishSize = 20;

    // The stored language, read from the store at every call (0 when absent).
    static int SelectedLanguage();
    // Stores the value, equal to the current one or not, then tells every listener.
    static void SetSelectedLanguage(int value);
    static bool IsEnglish() { return SelectedLanguage() == static_cast<int>(Languages::English); }
    static inline VoidCallback OnLanguageChange;

    // Right for Arabic, left for English; vertically on the glyphs' midline.
    static Engine::UI::TextAnchor AlignmentFor(Languages language);

    // Applies the current language to this object; any value but 0 or 1 leaves it as it is.
    void UpdateLanguage();
    // Editing helpers for binding to controls.
    void GetTextValue();   // the UI text's current string becomes the English entry
    void FixArabicText();  // the Arabic entry is put in display form
    void SwapTextValue();  // the UI text toggles between the two entries

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    std::optional<VoidCallback::Id> subscription_;
};

TARNFELL_ENUM(LanguageSelector::Languages, {LanguageSelector::Languages::Arabic, "Arabic"},
                  {LanguageSelector::Languages::English, "English"})
TARNFELL_ENUM(LanguageSelector::LanguageSelectionType,
                  {LanguageSelector::LanguageSelectionType::Objects, "Objects"},
                  {LanguageSelector::LanguageSelectionType::Sprites, "Sprites"},
                  {LanguageSelector::LanguageSelectionType::Text, "Text"},
                  {LanguageSelector::LanguageSelectionType::TextAlignmentOnly, "TextAlignmentOnly"},
                  {LanguageSelector::LanguageSelectionType::WorldText, "WorldText"})

}  // namespace Kelvo
