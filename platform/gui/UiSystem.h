#pragma once
// The widget system's frame: lays out every canvas and turns its graphics into the draw list.
//
// The window build calls, in the render hook:
//   Engine::UI::UiSystem::Build(drawList);   // then renderer.Render(drawList)
// Headless tests call Build after stepping and inspect the quads. Pointer events need nothing
// extra: they run by themselves once any widget exists.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/gui/PointerEvents.h"
#include "platform/gui/WorldText.h"
#include "platform/render/DrawList.h"

namespace Engine::UI {

class GlyphAtlas;

class UiSystem {
  public:
    // Lays out every enabled canvas now, as the frame does before drawing.
    static void UpdateLayout();
    // Clears `out`, lays out, and fills it in drawing order: canvases by sorting order (equal
    // orders in hierarchy order), then tree order; masks give clip rectangles.
    static void Build(DrawList& out);
    // Quads of every active WorldText (see WorldText.h).
    static void BuildWorldText(std::vector<WorldQuad>& out);
    // Topmost first; what EventSystem::RaycastAll answers.
    static std::vector<RaycastResult> Raycast(Vector2 screenPoint);
    // The object of the topmost raycast target at each point (null where there is none), from
    // one layout of the screen: cheaper than a raycast per point.
    static std::vector<GameObject*> TopmostAt(const std::vector<Vector2>& screenPoints);
    // The glyph atlas of this runtime (its pages are the textures of text quads).
    static GlyphAtlas& Atlas();
};

}  // namespace Engine::UI
