#pragma once
// What the widget system hands the renderer each frame: textured, coloured quads in screen
// pixels (origin bottom-left), already in drawing order (canvases by sorting order, then tree
// order). Text arrives as glyph quads on a glyph-atlas texture.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace Engine {

class Texture;

struct UiQuad {
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left (quads may be
    // rotated or scaled by their transforms).
    Vector2 corners[4];
    Vector2 uv[4];                     // texture coordinates of the corners
    Color color;                       // multiplies the texture (white texture when null)
    const Texture* texture = nullptr;  // null: plain colour
    bool alphaOnly = false;            // glyph atlas: coverage in the red channel
    Rect clip{0, 0, 0, 0};             // scissor in screen pixels; width 0 means none
};

struct DrawList {
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

}  // namespace Engine
