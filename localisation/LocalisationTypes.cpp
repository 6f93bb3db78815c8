/*
 * Ties component classes to the strings they are registered under, in one call.
 */
#include "localisation/LocalisationTypes.h"

#include "localisation/ArabicInputWidgets.h"
#include "localisation/LanguageSelector.h"
#include "localisation/LanguageSettingsController.h"
#include "localisation/LeftToRightUi.h"
#include "localisation/LocalisationDemo.h"
#include "localisation/Translation.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo {

void RegisterLocalisationTypes() {
    using Engine::TypeRegistry;
    // Components are registered under these strings and not under their C++ names, so renaming a
    // class must leave its string alone.
    TypeRegistry::Register<LanguageSelector>("LanguageSelector");
    TypeRegistry::Register<LeftToRightUi>("LeftToRightUi");
    TypeRegistry::Register<UI::ArabicInputField>("ArabicInputField");
    TypeRegistry::Register<UI::ArabicPinValidator>("ArabicPinValidator");
    TypeRegistry::Register<UI::InputCharacterCounter>("InputCharacterCounter");
    TypeRegistry::Register<UI::SliderValueLabel>("SliderValueLabel");
    TypeRegistry::Register<::LanguageSettingsController>("LanguageSettingsController");
    TypeRegistry::Register<::LocalisationDemo>("LocalisationDemo");
    // Translation::Instance registers the same asset kind before its first load, so lookups do not
    // depend on this call.
    Engine::Resources::RegisterDataAsset<Translation>();
}

}  // namespace Kelvo
