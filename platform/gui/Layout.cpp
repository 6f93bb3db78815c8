/*
 * Measures and places the children of UI rectangles, with separate calculating and placing steps
 * for each axis. The calculating steps store minimum, preferred and flexible totals in the group;
 * the placing steps divide the group's current rectangle using those totals. Groups are layout
 * sources themselves, so a parent group reads a nested group's totals through the same
 * LayoutUtility queries it uses for other elements. The horizontal calculation must run first,
 * because it fills the rectChildren_ list that the other three steps walk. Size fitters use the
 * same queries to resize their own rectangle.
 */
#include "platform/gui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine::UI {

namespace {

enum class Property { Min, Preferred, Flexible };

float PropertyOf(const ILayoutElement& e, Property p, int axis) {
    switch (p) {
        case Property::Min:
            return axis == 0 ? e.minWidth() : e.minHeight();
        case Property::Preferred:
            return axis == 0 ? e.preferredWidth() : e.preferredHeight();
        case Property::Flexible:
            return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
    return 0;
}

// Looks through the components of one object for the value that wins. Two sources of priority 1
// with 50 and 80 give 80; adding one of priority 2 with 30 gives 30. If that last one holds -1 it
// is skipped before priorities are compared, so 80 stands. A null rect gives 0.
float LayoutProperty(const RectTransform* rect, Property p, int axis) {
    if (!rect) return 0;
    float value = 0;
    int priority = INT_MIN;
    for (auto& c : rect->gameObject()->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        // The casts go from the component to two unrelated bases: one supplies the enabled flag,
        // the other the sizes. A component lacking either is passed over.
        if (!b || !e || !b->Enabled()) continue;
        float v = PropertyOf(*e, p, axis);
        if (v < 0) continue;  // not set by this source
        int pr = e->layoutPriority();
        if (pr > priority) {
            priority = pr;
            value = v;
        } else if (pr == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

// The registered names leave out the members' Value suffix, since the plain names belong to the
// getters.
void LayoutElement::Reflect(TypeBuilder& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Field("minWidth", &LayoutElement::minWidthValue);
    t.Field("minHeight", &LayoutElement::minHeightValue);
    t.Field("preferredWidth", &LayoutElement::preferredWidthValue);
    t.Field("preferredHeight", &LayoutElement::preferredHeightValue);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidthValue);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeightValue);
    t.Field("layoutPriority", &LayoutElement::priority);
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, Property::Min, axis);
}

// The two lookups are independent, so minimum and preferred may come from different components. A
// minimum of 120 from one and a preferred size of 80 from another give 120, which keeps preferred
// - min from going negative when groups interpolate.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return std::max(GetMinSize(rect, axis), LayoutProperty(rect, Property::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, Property::Flexible, axis);
}

// One enabled element with the flag is enough; layoutPriority plays no part. Unlike the size
// queries, this needs a non-null rect.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    for (auto* e : rect->gameObject()->GetComponents<LayoutElement>())
        if (e->Enabled() && e->ignoreLayout) return true;
    return false;
}

void RectOffset::Reflect(TypeBuilder& t) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

// Gives null when the object has a plain Transform. The placing steps use the result directly, so
// a group has to sit on a RectTransform.
RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Rebuilds the list of raw, non-owning child pointers. A child added, removed, disabled or
// reordered afterwards is not reflected until the next call, so this has to run at the start of
// each pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* child : transform()->Children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        // The null test comes first because IgnoresLayout dereferences its argument.
        if (!rt || !child->gameObject()->ActiveInHierarchy() || LayoutUtility::IgnoresLayout(rt))
            continue;
        rectChildren_.push_back(rt);
    }
}

// These totals are what the size getters report to a parent group or a fitter. A negative value
// counts as not set there, which is how the grid declines to state a flexible size.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    if (axis == 0) return float(static_cast<int>(HorizontalOf(childAlignment))) * 0.5f;
    VerticalAlignment v = VerticalOf(childAlignment);
    // The enumerator's number becomes the factor below, so Midline has to take Middle's number
    // before the cast.
    if (v == VerticalAlignment::Midline) v = VerticalAlignment::Middle;
    return float(static_cast<int>(v)) * 0.5f;
}

// With width 300, padding 10 left and 20 right, and content of 150, the surplus is 120; centred
// content starts at 10 + 60 = 70. Content that is too large makes the surplus negative: at 330 it
// is -60 and the centred start is -20, so it overflows on both sides, while left or top alignment
// still starts at the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Passes the child's present sizeDelta as the size, so only its anchors and position change.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale) {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta[axis], scale);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size,
                                    float scale) {
    // Anchored to the parent's top-left corner, so positions run right and down from there.
    child->anchorMin = Vector2(0, 1);
    child->anchorMax = Vector2(0, 1);
    // Only one component is changed before writing back, so what the other axis's step set is
    // kept. The position below is handled the same way.
    Vector2 sizeDelta = child->sizeDelta;
    sizeDelta[axis] = size;
    child->sizeDelta = sizeDelta;
    Vector2 p = child->anchoredPosition;
    // Turns an edge position into a pivot position. With pos 10, size 100, pivot 0.25 and scale 1,
    // x is 10 + 25 = 35 and y is -10 - 75 = -85. The pivot is measured from the bottom, hence 1 -
    // pivot for the distance from the top, and y is negated because anchored positions grow
    // upward. Scaling happens about the pivot, so the distance from edge to pivot is scaled too.
    p[axis] = axis == 0 ? pos + size * child->pivot[axis] * scale
                        : -pos - size * (1 - child->pivot[axis]) * scale;
    child->anchoredPosition = p;
}

void LayoutGroup::Reflect(TypeBuilder& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder& t) {
    // The base fields are registered through this call; without it padding and childAlignment
    // would be missing for these groups.
    LayoutGroup::Reflect(t);
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
    t.Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// Gives the size range of one child before scaling. A child whose size is not controlled has equal
// minimum and preferred sizes, so interpolation cannot change its cell. Both CalcAlongAxis and
// SetChildrenAlongAxis call this with the same flags, which keeps the totals consistent with the
// sizes handed out.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    if (controlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = child->sizeDelta[axis];
        flexible = 0;
    }
    // Force expand raises a flexible value of 0 to 1 but leaves 3 at 3. It applies to uncontrolled
    // children too: their cell grows while they keep their own size.
    if (forceExpand) flexible = std::max(flexible, 1.f);
}

// For preferred widths 100 and 50, spacing 10 and padding 5 + 5, a horizontal group totals 10 +
// 110 + 60 - 10 = 170. A vertical group takes the larger child, 100 + 10 = 110.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Across the flow the largest child decides; along it the children add up.
    bool across = isVertical != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        // Flexible is scaled as well because placing advances by childSize * scale. The scaled
        // flexible shares then add up to exactly the surplus.
        if (useScale) {
            float s = child->localScale.value()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (across) {
            // The padding is added per child here because a maximum is taken; along the flow it is
            // counted once, in the starting value.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap after itself, so the last one is taken off. An empty group added none
    // and keeps just its padding.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals of CalcAlongAxis for the same axis, and this group's rectangle must already
// have its final size on that axis, since the space is divided from it.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = rectTransform()->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    // A copy is reversed so that rectChildren_ stays in sibling order for its other readers.
    std::vector<RectTransform*> order = rectChildren_;
    if (reverseArrangement) std::reverse(order.begin(), order.end());
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());

    if (across) {
        float inner = size - pad;
        for (RectTransform* child : order) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            float scale = useScale ? child->localScale.value()[axis] : 1.f;
            // With size 200, padding 20 and a preferred size of 100, an inflexible child gets 100
            // and a flexible one the full inner 180. If only 40 is available and the minimum is
            // 60, it gets 60 and overflows. The inner max keeps the upper bound from falling below
            // the minimum, which std::clamp requires.
            float space = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, space * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, space, scale);
            } else {
                // The child keeps its size and is aligned inside its space: 180 of space, a child
                // of 100 and alignment 0.5 shift it by 40.
                float inCell = (space - child->sizeDelta[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell, scale);
            }
        }
        return;
    }

    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    // Only space beyond the preferred total is surplus. With size 400, a preferred total of 300
    // and a flexible total of 4, each flexible unit is worth 25, so a child with flexible 3 grows
    // by 75.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole row or column is shifted by the alignment
        // instead. The padding is subtracted from the total because GetStartOffset adds it again.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
        else if (GetTotalFlexibleSize(axis) > 0)
            flexMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Between the minimum and preferred totals, every child gets the same share of its range.
    float lerp = 0;
    // With totals of 100 and 300 and a size of 150, lerp is 0.25, so a child ranging from 20 to 60
    // gets 30. Below the minimum total it stays at 0 and the children overflow. The test avoids
    // dividing by zero when the totals are equal.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        lerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
            0.f, 1.f);
    for (RectTransform* child : order) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        float scale = useScale ? child->localScale.value()[axis] : 1.f;
        // Flexible space is added only when there is a surplus, and interpolation has then already
        // reached the preferred size.
        float childSize = min + (preferred - min) * lerp + flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float inCell = (childSize - child->sizeDelta[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell, scale);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child still takes
        // up its expanded share.
        pos += childSize * scale + spacing;
    }
}

// Gathering comes before the sums, which walk the list. The vertical calculation reuses that list
// without rebuilding it.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

// Differs from the horizontal group only in the flag: axis 0 now runs across the flow, so the
// widest child sets the width.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// The width must be stated before any rectangle is known, so columns come from the child count
// alone. Seven children in 3 fixed rows need (7 + 2) / 3 = 3 columns. Without a constraint the
// minimum is one column and the preferred count makes a near square: ceil(sqrt(7)) = 3.
void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren_.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        minColumns = preferredColumns = (n + rows - 1) / rows;
    } else {
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(double(n))));
    }
    float pad = float(padding.horizontal());
    // Each column counts a cell and a gap, then the last gap is removed: 3 columns of 100 with gap
    // 10 and padding 20 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

// The unconstrained case reads the grid's actual width, so this has to run after the widths of the
// pass are set; otherwise the row count follows the old width.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren_.size());
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        int columns = std::max(1, constraintCount);
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
    } else {
        float width = rectTransform()->rect().width;
        // The added spacing makes up for the last column having no gap after it. Width 340 with
        // padding 20, cells of 100 and gap 10 gives 330.001 / 110, so 3 columns. The 0.001 keeps
        // rounding error from turning an exact fit into 2.
        int columns = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    }
    float space = float(padding.vertical()) + (cellSize.y + spacing.y) * rows - spacing.y;
    // The row count is settled by now, so minimum and preferred height are the same.
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// The vertical step writes x as well as y, so after the horizontal step alone the children still
// have their earlier positions.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; places follow in the vertical step, when both counts are known.
        for (RectTransform* child : rectChildren_) {
            child->anchorMin = child->anchorMax = Vector2(0, 1);
            child->sizeDelta = cellSize;
        }
        return;
    }
    // An empty grid must stop here: the clamps below would get an upper bound of 0 under a lower
    // bound of 1, which std::clamp does not allow.
    if (n == 0) return;
    Vector2 size = rectTransform()->rect().size();
    // Counts the cells that fit along one axis, and at least one even if the rectangle is too
    // small. With 250 available, padding 20, cells of 100 and gap 10, 240.001 / 110 gives 2.
    auto fit = [&](float available, float pad, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        return std::max(
            1, static_cast<int>(std::floor((available - pad + gap + 0.001f) / (cell + gap))));
    };
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = std::max(1, constraintCount);
        cellsY = (n + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = (n + cellsY - 1) / cellsY;
    } else {
        cellsX = fit(size.x, float(padding.horizontal()), cellSize.x, spacing.x);
        cellsY = fit(size.y, float(padding.vertical()), cellSize.y, spacing.y);
    }
    // The corner's number holds two choices: the remainder picks right over left, the quotient
    // lower over upper. LowerLeft is 2, giving 0 and 1, so only the rows are mirrored. Renumbering
    // Corner would break this.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    // The actual counts describe the occupied block, not the capacity, so alignment ignores empty
    // cells. Two children in a grid 3 columns wide give actualX 2 and actualY 1, and centring then
    // applies to those two cells.
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, (n + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        // With 3 cells per line, child 5 lands at x 2, y 1 when filling rows, and at x 1, y 2 when
        // filling columns.
        if (startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index within the occupied block: with 3 columns, x 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        // The scale is fixed at 1, so the grid spaces its cells without regard to a child's
        // localScale.
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x,
                          1);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y,
                          1);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder& t) {
    LayoutGroup::Reflect(t);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// The size comes from the sources on this same object, such as a layout group's totals, so they
// must be calculated before this runs. A group here divides the resulting rectangle, which is why
// fitting has to precede its placing step. Unconstrained leaves the size on that axis untouched.
void ContentSizeFitter::Fit(int axis, FitMode mode) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit);
}

void ContentSizeFitter::Reflect(TypeBuilder& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace Engine::UI
