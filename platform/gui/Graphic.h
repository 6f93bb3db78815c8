#pragma once
// Graphics: the widgets that draw (images, texts). Each builds quads in its element's local
// space (origin at the pivot, reference units); the widget system transforms them to screen
// pixels, applies mesh effects (outline, shadow), group alpha and masks, and puts them in the
// draw list.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Canvas;
class GlyphAtlas;

// One quad in local space; corners bottom-left, bottom-right, top-right, top-left. A triangle is
// a quad whose last two corners are equal.
struct LocalQuad {
    Vector2 pos[4];
    Vector2 uv[4];
    Color color;
    const Texture* texture = nullptr;
    bool alphaOnly = false;
};

struct GraphicContext {
    float canvasScale = 1;  // screen pixels per reference unit
    GlyphAtlas* atlas = nullptr;
};

class Graphic : public Behaviour {
  public:
    // Laid out in its rectangle: loaders refuse it on an object without a rectangle transform.
    static constexpr bool kNeedsRectTransform = true;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Builds this graphic's quads (before mesh effects).
    virtual void PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext& ctx) = 0;
    // Whether a point in local space hits the graphic (its rectangle unless told otherwise).
    virtual bool HitTest(Vector2 localPoint) const;

    // The colour the renderer multiplies in on top of `color` (button tints, toggle marks).
    Color canvasRendererColor() const { return rendererColor_; }
    void SetCanvasRendererColor(Color c) { rendererColor_ = c; }
    // Tints towards `target` over `duration` seconds (0: at once).
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void OnDestroy() override;
    static void Reflect(TypeBuilder& t);

  private:
    Color rendererColor_{1, 1, 1, 1};
};

// Changes the quads of the graphic on the same object.
class BaseMeshEffect : public Behaviour {
  public:
    virtual void ModifyMesh(std::vector<LocalQuad>& quads) = 0;
};

// One copy of the quads, offset and tinted, drawn under them.
class Shadow : public BaseMeshEffect {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    void ModifyMesh(std::vector<LocalQuad>& quads) override;
    static void Reflect(TypeBuilder& t);

  protected:
    void AppendCopy(const std::vector<LocalQuad>& source, std::vector<LocalQuad>& out,
                    Vector2 offset) const;
};

// Four copies, offset by (±x, ±y): an outline around glyphs or shapes.
class Outline : public Shadow {
  public:
    void ModifyMesh(std::vector<LocalQuad>& quads) override;
    static void Reflect(TypeBuilder& t) { Shadow::Reflect(t); }
};

// Clips its subtree to its rectangle (screen-aligned bounds) and keeps the pointer from reaching
// what lies outside it. Mask does the same and can hide its own graphic.
class RectMask2D : public Behaviour {
  public:
    static void Reflect(TypeBuilder& t);
};

class Mask : public Behaviour {
  public:
    bool showMaskGraphic = true;
    static void Reflect(TypeBuilder& t);
};

}  // namespace Engine::UI
