/*
 * Keeps a number within its limits and converts between it and places on the screen. A press or
 * drag goes through UpdateDrag, which turns the pointer position into a fraction of the track,
 * then SetNormalizedValue and Set, which clamps, stores, redraws and notifies. UpdateVisuals goes
 * the other way, from the value to the anchors of the fill and the handle. Reflection reaches the
 * fields directly, so OnEnable and BeforeLayout bring the value and the visuals back in step.
 */
#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/Image.h"
#include "platform/gui/RectLayout.h"

namespace Engine::UI {

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::Clamp(float v) const {
    // std::clamp needs its low bound not to exceed the high one, and nothing stops minValue_ from
    // being set above maxValue_, so the limits are sorted first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool sendCallback) {
    // A NaN would pass through the clamp and never compare equal to value_, so it would be stored
    // and announced.
    if (!std::isfinite(v)) return;
    float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped limits still work: with min 10, max 0 and value 7
    // the result is -3 / -10 = 0.3.
    if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) {
    if (!std::isfinite(v)) return;
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.f, 1.f));
}

void Slider::SetMinValue(float v) {
    if (v == minValue_ || !std::isfinite(v)) return;
    minValue_ = v;
    Set(value_, true);
    // Set redraws just when the value changes, but the fraction depends on the limits too: value 5
    // in 0..10 sits at 0.5, and at about 0.44 once the minimum is 1.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_ || !std::isfinite(v)) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d, bool includeRectLayouts) {
    // Both are derived from direction_, so they have to be read before it is assigned.
    bool oldReverse = reverseValue();
    int oldAxis = axis();
    direction_ = d;
    if (!includeRectLayouts || oldAxis != axis()) return;
    if (reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(dynamic_cast<RectTransform*>(transform()), axis(),
                                               true, true);
}

void Slider::BeforeLayout() {
    if (Enabled()) UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    // Anchors are fractions of the parent's rectangle, so a fill without a rectangle parent is
    // skipped, as is one that is the slider itself.
    if (RectTransform* fill = fillRect.Get();
        fill && fill != transform() && dynamic_cast<RectTransform*>(fill->parent())) {
        Vector2 lo(0, 0), hi(1, 1);
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == Image::ImageType::Filled) {
            // A Filled image shows the fraction itself and keeps anchors over the whole parent;
            // other fills are cut by their anchors. At 0.3 the fill spans 0..0.3, or 0.7..1 when
            // reversed.
            image->fillAmount = n;
        } else if (reverseValue()) {
            lo[a] = 1 - n;
        } else {
            hi[a] = n;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get();
        handle && handle != transform() && dynamic_cast<RectTransform*>(handle->parent())) {
        Vector2 lo(0, 0), hi(1, 1);
        // Equal anchors along the axis pin the handle to one point without stretching it; across
        // the axis it spans the parent.
        lo[a] = hi[a] = reverseValue() ? 1 - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect.Get(); h && h != transform())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.Get(); f && f != transform())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return nullptr;
}

void Slider::UpdateDrag(Vector2 screenPoint) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screenPoint, local)) return;
    // Local points are measured from the pivot, so this moves the origin to the lower-left corner.
    // On a track 200 wide with a centred pivot, local 50 becomes 150, which gives 0.75, or 0.25
    // when reversed.
    local -= r.min();
    float v = std::clamp((local - offset_)[a] / r.size()[a], 0.f, 1.f);
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Corrects a value that was filled in past Set, without raising the event. Set returns early
    // when nothing changes, hence the separate redraw.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != 0) return;
    Selectable::OnPointerDown(eventData);
    // Cleared at each press so that the grab offset of an earlier drag does not shift this one.
    offset_ = Vector2(0);
    RectTransform* handle = handleRect.Get();
    if (handle && ClickRect() == handle->parent() &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position)) {
        // Grabbing the handle keeps it where it was grabbed instead of jumping to the pointer.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position,
                                                                     local))
            offset_ = local;
    } else {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != 0) return;
    UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The value follows the pointer from its first movement instead of waiting for the drag
    // threshold.
    eventData.useDragThreshold = false;
}

void Slider::Reflect(TypeBuilder& t) {
    Selectable::Reflect(t);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction_);
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

}  // namespace Engine::UI
