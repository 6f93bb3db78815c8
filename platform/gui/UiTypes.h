#pragma once
// Small types shared by the widgets: text and child alignment, and the layout interface.
#include "platform/engine/EnumNames.h"

namespace Engine::UI {

// Nine anchors of a box, plus three that centre the text's glyph geometry (the midline) instead
// of its line boxes vertically.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
    MidlineLeft = 9,
    MidlineCenter = 10,
    MidlineRight = 11,
};
enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Upper = 0, Middle = 1, Lower = 2, Midline = 3 };

inline HorizontalAlignment HorizontalOf(TextAnchor a) {
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 3);
}
inline VerticalAlignment VerticalOf(TextAnchor a) {
    return static_cast<VerticalAlignment>(static_cast<int>(a) / 3);
}
inline TextAnchor MakeAnchor(HorizontalAlignment h, VerticalAlignment v) {
    return static_cast<TextAnchor>(static_cast<int>(v) * 3 + static_cast<int>(h));
}

TARNFELL_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"},
                  {TextAnchor::UpperCenter, "UpperCenter"}, {TextAnchor::UpperRight, "UpperRight"},
                  {TextAnchor::MiddleLeft, "MiddleLeft"},
                  {TextAnchor::MiddleCenter, "MiddleCenter"},
                  {TextAnchor::MiddleRight, "MiddleRight"}, {TextAnchor::LowerLeft, "LowerLeft"},
                  {TextAnchor::LowerCenter, "LowerCenter"}, {TextAnchor::LowerRight, "LowerRight"},
                  {TextAnchor::MidlineLeft, "MidlineLeft"},
                  {TextAnchor::MidlineCenter, "MidlineCenter"},
                  {TextAnchor::MidlineRight, "MidlineRight"})

// What an element tells a layout about its size along each axis (reference units). Values below
// 0 mean "not set".
class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return 0; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return 0; }
    virtual int layoutPriority() const { return 0; }
};

// A widget that takes part in its canvas's layout pass: it brings its parts up to date before
// the layout runs, and shows its state once everything is placed (while it is enabled).
class ICanvasElement {
  public:
    virtual ~ICanvasElement() = default;
    virtual void BeforeLayout() {}
    virtual void AfterLayout() {}
};

}  // namespace Engine::UI
