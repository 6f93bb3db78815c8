#pragma once
// Automatic layout: layout groups place and size their children, content size fitters size an
// element to its content, and layout elements give explicit sizes.
//
// A layout pass runs per canvas before drawing (and when UiSystem::UpdateLayout is called):
// widths first (sizes gathered from the leaves up, then set from the root down), then heights,
// so a wrapped text's height follows the width it was given. On one object a size fitter acts
// before a layout group.
//
// Children placed by a group get their anchors set to the parent's top-left corner and their
// anchored position (and, when the group controls it, their size) set along each axis.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/EnumNames.h"
#include "platform/gui/UiTypes.h"

namespace Engine::UI {

class LayoutElement : public Behaviour, public ILayoutElement {
  public:
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    static void Reflect(TypeBuilder& t);
};

class LayoutUtility {
  public:
    // axis 0 is horizontal, 1 vertical. The value of the highest-priority source that sets it
    // (the largest among equal priorities); 0 when none does.
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);  // at least the minimum
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static bool IgnoresLayout(const RectTransform* rect);
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    static void Reflect(TypeBuilder& t);
};

class LayoutGroup : public Behaviour, public ILayoutElement {
  public:
    // Laid out in its rectangle: loaders refuse it on an object without a rectangle transform.
    static constexpr bool kNeedsRectTransform = true;
    RectOffset padding;
    // Where children sit when they do not fill the group (midline anchors count as middle).
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;  // gathers the children to lay out
    void CalculateLayoutInputVertical() override = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform* rectTransform() const;
    // Active children taking part in the layout, in sibling order (as of the last gathering).
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    static void Reflect(TypeBuilder& t);

  protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0 (left/top), 0.5 or 1 (right/bottom) for the child alignment along `axis`.
    float GetAlignmentOnAxis(int axis) const;
    // Offset from the top-left inner corner that aligns content of `requiredSpace` (without
    // padding) within this rectangle.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places `child` at `pos` from the parent's top-left edge along `axis` (y grows downward
    // here), setting its size too when `size` is given.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale = 1);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                  float scale);

    std::vector<RectTransform*> rectChildren_;

  private:
    Vector2 totalMin_{0, 0}, totalPreferred_{0, 0}, totalFlexible_{0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    static void Reflect(TypeBuilder& t);

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void Reflect(TypeBuilder& t) { HorizontalOrVerticalLayoutGroup::Reflect(t); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void Reflect(TypeBuilder& t) { HorizontalOrVerticalLayoutGroup::Reflect(t); }
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    static void Reflect(TypeBuilder& t);

  private:
    void SetCellsAlongAxis(int axis);
};

class ContentSizeFitter : public Behaviour {
  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
    static void Reflect(TypeBuilder& t);

  private:
    void Fit(int axis, FitMode mode);
};

TARNFELL_ENUM(GridLayoutGroup::Corner, {GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                  {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                  {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                  {GridLayoutGroup::Corner::LowerRight, "LowerRight"})
TARNFELL_ENUM(GridLayoutGroup::Axis, {GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                  {GridLayoutGroup::Axis::Vertical, "Vertical"})
TARNFELL_ENUM(GridLayoutGroup::Constraint, {GridLayoutGroup::Constraint::Flexible, "Flexible"},
                  {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                  {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"})
TARNFELL_ENUM(ContentSizeFitter::FitMode,
                  {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                  {ContentSizeFitter::FitMode::MinSize, "MinSize"},
                  {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"})

}  // namespace Engine::UI
