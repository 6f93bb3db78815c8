#pragma once
// Slider: a value between minValue and maxValue (whole numbers when asked), shown by a fill
// rectangle and a handle whose anchors follow the value along the slider's direction, and set by
// pressing or dragging the pointer over the handle's (or the fill's) parent rectangle.
#include "platform/gui/Selectable.h"

namespace Engine::UI {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    // Laid out in its rectangle: loaders refuse it on an object without a rectangle transform.
    static constexpr bool kNeedsRectTransform = true;
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiValueEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    // Also mirrors the children's rectangles when the direction reverses along the same axis.
    void SetDirection(Direction d, bool includeRectLayouts);

    // Places the fill and the handle for the value (the widget system does it every frame).
    void UpdateVisuals();
    // The layout pass places the fill and the handle for the value first.
    void BeforeLayout() override;

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    static void Reflect(TypeBuilder& t);

  private:
    int axis() const;
    bool reverseValue() const;
    float Clamp(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateDrag(Vector2 screenPoint);
    RectTransform* ClickRect() const;

    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Vector2 offset_{0, 0};
};

TARNFELL_ENUM(Slider::Direction, {Slider::Direction::LeftToRight, "LeftToRight"},
                  {Slider::Direction::RightToLeft, "RightToLeft"},
                  {Slider::Direction::BottomToTop, "BottomToTop"},
                  {Slider::Direction::TopToBottom, "TopToBottom"})

}  // namespace Engine::UI
