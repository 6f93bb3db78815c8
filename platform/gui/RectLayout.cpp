/*
 * Maps a rectangle's local space to the screen by combining transforms up the parent chain, then
 * uses that matrix in both directions: forward for corners and bounds, inverted for finding a
 * screen point inside a rectangle. Queries that take a rectangle start at LocalToScreenMatrix,
 * which refits the root canvas before MatrixOf recurses. ScreenToLocal works on a matrix the
 * caller already holds, so it does no refitting. Mirroring a layout is independent of this and
 * edits pivots, anchors and positions directly.
 */
#include "platform/gui/RectLayout.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Screen.h"
#include "platform/gui/Canvas.h"

namespace Engine::UI {

glm::mat4 RectTransformUtility::LocalToScreenMatrix(const RectTransform* rect) {
    if (!rect) return glm::mat4(1);
    // The root canvas's rectangle follows the screen, which may have changed since the last pass.
    if (Canvas* root = rect->GetComponentInParent<Canvas>())
        if ((root = root->rootCanvas()) && root->rectTransform()) root->FitToScreen();
    return MatrixOf(rect);
}

// The recursion ends at a root canvas, whose own screen matrix replaces its transform, at a parent
// that is not a RectTransform, or at the top of the hierarchy.
glm::mat4 RectTransformUtility::MatrixOf(const RectTransform* rect) {
    if (auto* c = rect->GetComponent<Canvas>(); c && c->isRootCanvas())
        return c->ScreenMatrix();
    // The layout decides x and y; only z is taken from localPosition. Points are scaled, then
    // rotated, then moved, all about the pivot, which is the local origin.
    Vector2 p = rect->LocalPivotPosition();
    glm::mat4 local = glm::translate(glm::mat4(1), Vector3(p, rect->localPosition.value().z));
    local *= glm::mat4_cast(rect->localRotation);
    local = glm::scale(local, rect->localScale);
    Transform* parent = rect->parent();
    if (auto* pr = dynamic_cast<RectTransform*>(parent)) return MatrixOf(pr) * local;
    if (parent) return parent->localToWorldMatrix() * local;
    return local;
}

std::array<Vector3, 4> RectTransformUtility::GetWorldCorners(const RectTransform* rect) {
    // The matrix is taken before the rectangle because refitting the canvas can change the size
    // that rect() reports.
    glm::mat4 m = LocalToScreenMatrix(rect);
    Rect r = rect->rect();
    std::array<Vector2, 4> local{r.min(), Vector2(r.x, r.y + r.height), r.max(),
                                 Vector2(r.x + r.width, r.y)};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = Vector3(m * glm::vec4(local[i], 0, 1));
    return out;
}

Vector2 RectTransformUtility::PivotOnScreen(const RectTransform* rect) {
    // The fourth column is where the local origin, the pivot, ends up.
    return Vector2(LocalToScreenMatrix(rect)[3]);
}

// Gives the upright box around the corners, so a turned rectangle yields a larger one: 100 by 100
// at 45 degrees becomes about 141 by 141.
Rect RectTransformUtility::ScreenRect(const RectTransform* rect) {
    auto corners = GetWorldCorners(rect);
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Inverts only the x and y part of the matrix. With scale 2 and translation (10, 20), screen point
// (30, 60) gives v = (20, 40), det = 4 and local (10, 20).
bool RectTransformUtility::ScreenToLocal(const glm::mat4& m, Vector2 screen, Vector2& local) {
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A rectangle scaled to nothing on an axis has no inverse; local is then left unwritten.
    if (!std::isfinite(det) || std::abs(det) < 1e-9f) return false;
    Vector2 v = screen - Vector2(m[3][0], m[3][1]);
    local = Vector2((d * v.x - b * v.y) / det, (a * v.y - c * v.x) / det);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
    if (!rect) return false;
    return ScreenToLocal(LocalToScreenMatrix(rect), screenPoint, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint) {
    Vector2 local;
    // The order matters, as local has a value only once the conversion has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect->rect().Contains(local);
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning,
                                            bool recursive) {
    if (!rect) return;
    // Children always have their positions mirrored, even when keepPositioning holds this
    // rectangle in place.
    if (recursive)
        for (Transform* child : rect->Children())
            if (auto* c = dynamic_cast<RectTransform*>(child))
                FlipLayoutOnAxis(c, axis, false, true);
    Vector2 pivot = rect->pivot;
    pivot[axis] = 1 - pivot[axis];
    rect->pivot = pivot;
    if (keepPositioning) return;
    Vector2 pos = rect->anchoredPosition;
    pos[axis] = -pos[axis];
    rect->anchoredPosition = pos;
    Vector2 lo = rect->anchorMin, hi = rect->anchorMax;
    // Mirroring swaps the two anchors, so the old minimum is saved before it is overwritten: 0 to
    // 0.3 becomes 0.7 to 1.
    float oldMin = lo[axis];
    lo[axis] = 1 - hi[axis];
    hi[axis] = 1 - oldMin;
    rect->anchorMin = lo;
    rect->anchorMax = hi;
}

}  // namespace Engine::UI
