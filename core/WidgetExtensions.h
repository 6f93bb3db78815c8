#pragma once
// Helpers on widgets and sprites: slider limits, scrolling a list to an item, setting a scroll
// position a few frames later (once layout has settled), and a sprite's pixels as a texture.
#include <memory>

#include "core/Ranges.h"
#include "platform/engine/Math.h"

namespace Engine {
class Sprite;
class Texture;
class Transform;
namespace UI {
class Slider;
class ScrollRect;
}  // namespace UI
}  // namespace Engine

namespace Kelvo {

class WidgetExtensions {
  public:
    static void SetLimits(Engine::UI::Slider& slider, float min, float max);
    static void SetLimits(Engine::UI::Slider& slider, float min, float max, bool wholeNumbers);
    static void SetLimits(Engine::UI::Slider& slider, const SliderLimit& limits);

    // Scrolls horizontally so that `target` stands where the content's origin stood, shifted by
    // offset.x. Nothing without a target or content.
    static void ScrollTo(Engine::UI::ScrollRect& scroll, const Engine::Transform* target,
                         Engine::Vector2 offset = {0, 0});
    // After `afterFrames` ends of frame (at once when 0 or less), sets the normalized position.
    static void SetVerticalPosition(Engine::UI::ScrollRect& scroll, float normalizedPosition,
                                    int afterFrames = 1);
    static void SetHorizontalPosition(Engine::UI::ScrollRect& scroll, float normalizedPosition,
                                      int afterFrames = 1);

    // The sprite's own pixels as a texture (the whole texture when the sprite covers it).
    static std::shared_ptr<Engine::Texture> ToTexture2D(const Engine::Sprite* sprite);
};

}  // namespace Kelvo
