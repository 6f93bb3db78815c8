#pragma once
// ScrollRect: moves its `content` inside its `viewport` (its own rectangle when none) by pointer
// drags, horizontally and/or vertically. Clamped keeps the content covering the view; Elastic
// lets it be pulled past the edges and springs back; Unrestricted lets it go anywhere. After a
// drag the content keeps moving with inertia, slowing by decelerationRate per second.
//
// Normalized positions run from 0 (left / bottom) to 1 (right / top); 0 when the content is no
// larger than the view.
#include "platform/engine/Component.h"
#include "platform/engine/EnumNames.h"
#include "platform/engine/Transform.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/UiEvents.h"

namespace Engine::UI {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    // Laid out in its rectangle: loaders refuse it on an object without a rectangle transform.
    static constexpr bool kNeedsRectTransform = true;
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    RectTransform* viewRect() const;

    void OnEnable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    static void Reflect(TypeBuilder& t);

  private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 size() const { return max - min; }
    };
    // View and content rectangles in the view's local space.
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 anchored);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    bool LocalPoint(Vector2 screen, Vector2& local) const;

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    Vector2 contentStartPosition_{0, 0};
    Vector2 prevPosition_{0, 0};
    bool hasPrev_ = false;
};

TARNFELL_ENUM(ScrollRect::MovementType,
                  {ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                  {ScrollRect::MovementType::Elastic, "Elastic"},
                  {ScrollRect::MovementType::Clamped, "Clamped"})

}  // namespace Engine::UI
