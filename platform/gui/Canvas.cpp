/*
 * Works out how large a root canvas is and how its reference units map to screen pixels, and
 * gathers the group settings that apply to an object. Enabling a canvas lists it in the shared
 * GuiState and, for a root, fits its rectangle at once. That fit asks scaleFactor, which reads an
 * enabled CanvasScaler on the root and otherwise gives 1. Nested canvases take their scale from
 * the topmost canvas, so a whole tree shares one factor.
 */
#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/GuiState.h"

namespace Engine::UI {

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    // Recurses one level at most, because the topmost canvas is its own root. A scaler on a nested
    // canvas is therefore never read.
    if (root != this) return root->scaleFactor();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFor(Screen::size());
    return 1;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Keeps overwriting root on the way up, so the topmost canvas wins over the nearest one.
    // Enabled state is not looked at here.
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Reference units are measured from the pivot. With a 1600 x 1200 screen, scale 2 and pivot 0.5,
// the origin is (800, 600) and the unit point (-400, -300) lands on pixel (0, 0).
glm::mat4 Canvas::ScreenMatrix() const {
    float s = scaleFactor();
    Vector2 pivot = rectTransform() ? rectTransform()->pivot : Vector2(0.5f);
    Vector2 origin = Screen::size() * pivot;
    glm::mat4 m = glm::translate(glm::mat4(1), Vector3(origin, 0));
    return glm::scale(m, Vector3(s));
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float s = scaleFactor();
    Vector2 size = Screen::size() / s;
    rt->anchorMin = rt->anchorMax = Vector2(0, 0);
    rt->anchoredPosition = Vector2(0, 0);
    rt->sizeDelta = size;
    rt->rootSize = size;
    Vector3 world(ScreenMatrix()[3]);
    // Under a parent, the local values cancel the parent's position, rotation and scale, so the
    // canvas still ends up unrotated at the pixel origin with scale s.
    if (Transform* parent = rt->parent()) {
        rt->localPosition = parent->InverseTransformPoint(world);
        rt->localRotation = glm::inverse(parent->rotation());
        rt->localScale = Vector3(s) / parent->lossyScale();
    } else {
        rt->localPosition = world;
        rt->localRotation = Quaternion(1, 0, 0, 0);
        rt->localScale = Vector3(s);
    }
}

void Canvas::OnEnable() {
    auto& list = Gui().canvases;
    if (std::find(list.begin(), list.end(), Ref<Canvas>(this)) == list.end())
        list.emplace_back(this);
    // So rectangles read right away measure against the screen.
    if (isRootCanvas()) FitToScreen();
}

void Canvas::OnDisable() {
    auto& list = Gui().canvases;
    // Also drops entries whose canvas no longer exists, so the list does not collect dead
    // references.
    std::erase_if(list, [&](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::Reflect(TypeBuilder& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Guards the divisions and the logarithms below, which need positive ratios.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space keeps a 2x wider and 2x taller screen symmetrical around 1.
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // With ratios 2 and 0.5 and a match of 0.5 the logs 1 and -1 cancel to a scale of 1, where a
    // plain average would give 1.25.
    float log = std::log2(sx) * (1 - match) + std::log2(sy) * match;
    return std::exp2(log);
}

void CanvasScaler::Reflect(TypeBuilder& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

CanvasGroup::Effective CanvasGroup::For(const GameObject* go) {
    Effective e;
    for (const GameObject* g = go; g; g = g->Parent()) {
        auto* group = g->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its ignoreParentGroups does not stop the
        // walk either.
        if (!group || !group->Enabled()) continue;
        e.alpha *= group->alpha;
        e.interactable = e.interactable && group->interactable;
        e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
        // Tested after the group's own values are merged in: it shuts out the groups above, not
        // itself. A null object or one without groups keeps the defaults.
        if (group->ignoreParentGroups) break;
    }
    return e;
}

void CanvasGroup::Reflect(TypeBuilder& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.Method("SetAlpha", &CanvasGroup::SetAlpha);
}

void GraphicRaycaster::Reflect(TypeBuilder&) {}

}  // namespace Engine::UI
