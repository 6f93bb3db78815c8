#pragma once
// Canvases: screen-space overlay layers of widgets. A root canvas (one with no canvas above it)
// covers the screen; its rectangle is the screen size divided by its scale factor, so children
// are laid out in reference units. Canvases draw in ascending sorting order (equal orders in
// hierarchy order), each in tree order: later siblings draw over earlier ones.
//
// The widget world space of an overlay canvas is screen pixels: after a layout pass every
// element's Transform position is its pivot in screen pixels (origin bottom-left), and its local
// position is derived from the rectangle data. A local position set through the Transform API is
// taken into the anchored position at the next layout pass.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/EnumNames.h"

namespace Engine::UI {

class Canvas : public Behaviour {
  public:
    // Laid out in its rectangle: loaders refuse it on an object without a rectangle transform.
    static constexpr bool kNeedsRectTransform = true;
    int sortingOrder = 0;
    // A nested canvas with this set draws as its own layer at its own sorting order.
    bool overrideSorting = false;

    // Screen pixels per reference unit (from a CanvasScaler on a root canvas; 1 without one).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // A root canvas takes the screen's rectangle (in its reference units) and the transform that
    // maps them to pixels.
    void FitToScreen();
    // The matrix of a root canvas: screen pixels from its reference units.
    glm::mat4 ScreenMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder& t);
};

// How a root canvas scales with the screen.
class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The scale for a screen of `screen` pixels.
    float ScaleFor(Vector2 screen) const;

    static void Reflect(TypeBuilder& t);
};

// Alpha, interactivity and raycast blocking for a subtree. Alphas multiply down the tree;
// interactable and blocksRaycasts must hold at every group up to one that ignores its parents.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void SetAlpha(float a) { alpha = a; }
    // The group settings in force for `go` (all groups above it, enabled ones only).
    struct Effective {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effective For(const GameObject* go);

    static void Reflect(TypeBuilder& t);
};

// Lets the pointer reach the graphics of this canvas (and of canvases nested in it).
class GraphicRaycaster : public Behaviour {
  public:
    static void Reflect(TypeBuilder& t);
};

TARNFELL_ENUM(CanvasScaler::ScaleMode,
                  {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
TARNFELL_ENUM(CanvasScaler::ScreenMatchMode,
                  {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
                  {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"})

}  // namespace Engine::UI
