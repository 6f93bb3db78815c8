/*
 * Adjusts sliders and scroll views and cuts sprites out of their textures, keeping no state
 * between calls. The slider overloads pass down to the one that sets both limits. Both scroll
 * position setters go through SetPosition, which acts at once or leaves the wait to a coroutine.
 * ToTexture2D copies pixels only when the sprite's size differs from its texture's.
 */
#include "core/WidgetExtensions.h"

#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/UiSystem.h"
#include "platform/render/Texture.h"

using Engine::UI::ScrollRect;
using Engine::UI::Slider;

namespace Kelvo {

void WidgetExtensions::SetLimits(Slider& slider, float min, float max) {
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
}

void WidgetExtensions::SetLimits(Slider& slider, float min, float max, bool wholeNumbers) {
    slider.SetWholeNumbers(wholeNumbers);
    SetLimits(slider, min, max);
}

void WidgetExtensions::SetLimits(Slider& slider, const SliderLimit& limits) {
    SetLimits(slider, limits.Min, limits.Max, limits.WholeNumbers);
}

void WidgetExtensions::ScrollTo(ScrollRect& scroll, const Engine::Transform* target,
                                Engine::Vector2 offset) {
    Engine::RectTransform* content = scroll.content.Get();
    if (!target || !content) return;
    // Layout is brought up to date first, since the positions read below depend on it.
    Engine::UI::UiSystem::UpdateLayout();
    const Engine::Transform* view = scroll.transform();
    float contentX = view->InverseTransformPoint(content->position()).x;
    float targetX = view->InverseTransformPoint(target->position()).x;
    // Both points are in the view's local space, so for a target inside the content the current
    // scroll cancels out: content at -200 and target at 100 give -300 plus offset.x.
    content->anchoredPosition.x = offset.x + (contentX - targetX);
}

namespace {

// Waits for the end of `frames` frames, then sets one normalized position of the scroll view.
Engine::Routine SetAfterFrames(Engine::Ref<ScrollRect> scroll, float value, int frames,
                               bool vertical) {
    for (int i = 0; i < frames; ++i)
        co_await Engine::EndOfFrame{};
    // The scroll view can be destroyed during the wait, so the reference is tested before use.
    if (!scroll) co_return;
    if (vertical)
        scroll->SetVerticalNormalizedPosition(value);
    else
        scroll->SetHorizontalNormalizedPosition(value);
}

void SetPosition(ScrollRect& scroll, float value, int afterFrames, bool vertical) {
    if (afterFrames <= 0) {
        if (vertical)
            scroll.SetVerticalNormalizedPosition(value);
        else
            scroll.SetHorizontalNormalizedPosition(value);
        return;
    }
    scroll.StartCoroutine(SetAfterFrames(&scroll, value, afterFrames, vertical));
}

}  // namespace

void WidgetExtensions::SetVerticalPosition(ScrollRect& scroll, float normalizedPosition,
                                           int afterFrames) {
    SetPosition(scroll, normalizedPosition, afterFrames, true);
}

void WidgetExtensions::SetHorizontalPosition(ScrollRect& scroll, float normalizedPosition,
                                             int afterFrames) {
    SetPosition(scroll, normalizedPosition, afterFrames, false);
}

std::shared_ptr<Engine::Texture> WidgetExtensions::ToTexture2D(const Engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    const auto& source = sprite->texture;
    if (!source) return nullptr;
    const Engine::Rect& r = sprite->rect;
    // Only the sizes are compared; the caller then shares the source and gets no copy.
    if (r.width == float(source->width()) && r.height == float(source->height())) return source;
    if (!source->isReadable) {
        Engine::Debug::LogWarning("sprite texture of the " + sprite->GetName() + " is not Readable",
                                  source.get());
        return source;
    }
    // Fractions are dropped: a width of 10.7 copies 10 pixels.
    const int w = int(r.width), h = int(r.height), x0 = int(r.x), y0 = int(r.y);
    // Keeps each row copy inside the source: x0 60 with w 10 ends at 70, past a 64-wide texture.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > source->width() ||
        y0 + h > source->height()) {
        Engine::Debug::LogWarning("sprite " + sprite->GetName() +
                                  " lies outside its texture; the whole texture is used");
        return source;
    }
    auto copy = std::make_shared<Engine::Texture>(w, h);
    copy->SetName(sprite->GetName());
    // Four bytes a pixel: with x0 8, y0 16 and a 64-wide source, row 1 starts at byte (17 * 64 +
    // 8) * 4 = 4384.
    for (int y = 0; y < h; ++y)
        std::memcpy(&copy->Pixels()[size_t(y) * w * 4],
                    &source->Pixels()[(size_t(y0 + y) * source->width() + x0) * 4], size_t(w) * 4);
    copy->Apply();
    return copy;
}

}  // namespace Kelvo
