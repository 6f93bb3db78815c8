#pragma once
// The widget system in one include. Everything lives in Engine::UI; scenes name the components
// by their class names ("Canvas", "Image", "Button", ...).
#include "platform/gui/Canvas.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectLayout.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Sprites.h"
#include "platform/gui/Text.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UiSystem.h"
#include "platform/gui/WorldText.h"

namespace Engine {

// Makes every widget loadable by name and registers the sprite loader. Safe to call again.
void RegisterGuiTypes();

}  // namespace Engine
