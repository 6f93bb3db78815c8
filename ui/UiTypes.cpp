/*
 * Ties the toolkit's component classes to the names by which scenes and templates load them, so
 * RegisterUiTypes has to run before such a load.
 */
#include "ui/UiTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/ButtonToggle.h"
#include "ui/FoldableUISection.h"
#include "ui/RadialMenu.h"
#include "ui/SoundSettings.h"
#include "ui/SubObjectsSelector.h"
#include "ui/UIAnimations.h"
#include "ui/UISpinner.h"

namespace Kelvo {

void RegisterUiTypes() {
    using Engine::TypeRegistry;
    // The string is what scenes and templates refer to, so it must stay the same when a class is
    // renamed or moved to another namespace.
    TypeRegistry::Register<Common::UI::ButtonToggle>("ButtonToggle");
    TypeRegistry::Register<Common::UI::ButtonToggleGroup>("ButtonToggleGroup");
    TypeRegistry::Register<UI::FoldableUISectionsGroup>("FoldableUISectionsGroup");
    TypeRegistry::Register<UI::FoldableUISection>("FoldableUISection");
    TypeRegistry::Register<UI::RadialLayout>("RadialLayout");
    TypeRegistry::Register<UI::RadialItem>("RadialItem");
    TypeRegistry::Register<Common::SubObjectsSelector>("SubObjectsSelector");
    TypeRegistry::Register<Common::Settings::SoundSettingsController>("SoundSettingsController");
    // UIAnimBase has no entry because it is abstract. The animations derived from it call its
    // Reflect to include the shared fields.
    TypeRegistry::Register<UI::Animation::UIFadeAnim>("UIFadeAnim");
    TypeRegistry::Register<UI::Animation::UIScaleAnim>("UIScaleAnim");
    TypeRegistry::Register<UI::Animation::UIAnchorPosAnim>("UIAnchorPosAnim");
    TypeRegistry::Register<UI::Animation::UIAnimGroup>("UIAnimGroup");
    TypeRegistry::Register<UI::UISpinner>("UISpinner");
}

}  // namespace Kelvo
