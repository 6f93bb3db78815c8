/*
 * Spreads the rectangle children of a layout group around a circle and tracks which item the
 * pointer rests on. Positions are worked out afresh when the group is enabled and in both input
 * passes. Pointer events set and clear a flag on each item, and disabling an item while its flag
 * is up raises its event, so closing the menu makes the choice.
 */
#include "ui/RadialMenu.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Transform.h"

namespace Kelvo::UI {

void RadialLayout::Reflect(Engine::TypeBuilder& t) {
    Engine::UI::LayoutGroup::Reflect(t);
    t.Field("fDistance", &RadialLayout::fDistance);
    t.Field("MinAngle", &RadialLayout::MinAngle);
    t.Field("MaxAngle", &RadialLayout::MaxAngle);
    t.Field("StartAngle", &RadialLayout::StartAngle);
}

void RadialLayout::OnEnable() {
    CalculateRadial();
}

void RadialLayout::CalculateLayoutInputHorizontal() {
    CalculateRadial();
}
void RadialLayout::CalculateLayoutInputVertical() {
    CalculateRadial();
}

void RadialLayout::CalculateRadial() {
    const auto& children = transform()->Children();
    if (children.empty()) return;
    // Dividing by the child count leaves the end of the range free, so a full circle does not
    // stack the last item on the first: 0 to 360 with four children gives 90, hence 0, 90, 180 and
    // 270 from a StartAngle of 0.
    const float step = (MaxAngle - MinAngle) / static_cast<float>(children.size());
    float angle = StartAngle;
    for (Engine::Transform* child : children) {
        auto* rect = dynamic_cast<Engine::RectTransform*>(child);
        if (!rect) continue;  // only rectangle transforms take part
        const float radians = angle * std::numbers::pi_v<float> / 180.f;
        rect->localPosition = {std::cos(radians) * fDistance, std::sin(radians) * fDistance, 0};
        rect->pivot = rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        angle += step;
    }
}

void RadialItem::Reflect(Engine::TypeBuilder& t) {
    t.Field("ItemIndex", &RadialItem::ItemIndex);
    t.Field("OnSelected", &RadialItem::OnSelected);
    t.Field("Selected", &RadialItem::Selected);
}

void RadialItem::Start() {
    outline_ = GetComponent<Engine::UI::Outline>();
}

void RadialItem::OnEnable() {
    // OnDisable leaves the flag up after raising the event, so the old choice is dropped here.
    Selected = false;
}

void RadialItem::OnDisable() {
    if (Selected) OnSelected.Raise();
    ShowOutline(false);
}

void RadialItem::OnPointerEnter(Engine::UI::PointerEventData&) {
    Selected = true;
    ShowOutline(true);
}

void RadialItem::OnPointerExit(Engine::UI::PointerEventData&) {
    ShowOutline(false);
    StartCoroutine(DeselectCo(), "DeselectCo");
}

// Waits for the end of the frame, so a menu closed in this frame still sees the item chosen.
Engine::Routine RadialItem::DeselectCo() {
    co_await Engine::EndOfFrame{};
    Selected = false;
}

void RadialItem::ShowOutline(bool on) {
    if (auto* outline = outline_.Get()) outline->SetEnabled(on);
}

}  // namespace Kelvo::UI
