#pragma once
// Where widget rectangles are on the screen. Matrices and corners are computed from the current
// rectangle data (anchors, pivot, anchored position, size, rotation, scale) up to the root
// canvas, so they are right even before the next layout pass; layout groups and size fitters
// act only in a pass.
#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Engine::UI {

class RectTransformUtility {
  public:
    // Element local space (origin at its pivot) to screen pixels.
    static glm::mat4 LocalToScreenMatrix(const RectTransform* rect);
    // Corners in screen pixels (x, y; z from the transforms): bottom-left, top-left, top-right,
    // bottom-right, as the engine's editor lists them.
    static std::array<Vector3, 4> GetWorldCorners(const RectTransform* rect);
    // The element's pivot in screen pixels, from the current rectangle data (Transform positions
    // are published at layout passes only).
    static Vector2 PivotOnScreen(const RectTransform* rect);
    // The screen-aligned bounds of the element on screen.
    static Rect ScreenRect(const RectTransform* rect);
    // The screen point in the element's local space; false when the element is collapsed
    // (a scale of 0).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // Mirrors the children's rectangles (anchors, pivot, position) on an axis; with
    // `keepPositioning` off, this element's own as well.
    static void FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning,
                                 bool recursive);
    // Inverts a local-to-screen matrix on the screen plane (widgets are drawn flat, so only its
    // x-y part counts); false when it collapses the element.
    static bool ScreenToLocal(const glm::mat4& localToScreen, Vector2 screenPoint,
                              Vector2& localPoint);

  private:
    static glm::mat4 MatrixOf(const RectTransform* rect);
};

}  // namespace Engine::UI
