/*
 * Ties the widget classes to the names scenes use for them, then registers the sprite loader. A
 * new widget needs a line here before a scene can name it.
 */
#include "platform/gui/Gui.h"

namespace Engine {

void RegisterGuiTypes() {
    using namespace UI;
    // The string is what scene files contain, so it has to stay the same even if the C++ class is
    // renamed. Graphic and BaseMeshEffect are left out because they have pure virtual methods and
    // cannot be created themselves.
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<RawImage>("RawImage");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Shadow>("Shadow");
    TypeRegistry::Register<Outline>("Outline");
    TypeRegistry::Register<RectMask2D>("RectMask2D");
    TypeRegistry::Register<Mask>("Mask");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<InputField>("InputField");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
    TypeRegistry::Register<LayoutElement>("LayoutElement");
    TypeRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    TypeRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    TypeRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    TypeRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    TypeRegistry::Register<WorldText>("WorldText");
    SpriteLibrary::RegisterLoader();
}

}  // namespace Engine
