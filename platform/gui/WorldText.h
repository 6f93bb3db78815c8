#pragma once
// WorldText: text that stands in the 3D scene at its transform, drawn as flat glyph quads among
// the scene's objects rather than on a canvas. The text lies in the transform's x-y plane, facing
// -z (towards a camera looking along +z), aligned by `alignment` around the transform's origin; one
// line is `characterSize` world units tall.
//
// Hand-over to the renderer: UiSystem::BuildWorldText fills WorldQuads (world-space corners,
// atlas uvs, colour, coverage-only glyph textures). Draw them after the opaque scene with depth
// testing, no depth writes and alpha blending, sampling coverage from the red channel.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/gui/Text.h"

namespace Engine::UI {

struct WorldQuad {
    Vector3 corners[4];  // bottom-left, bottom-right, top-right, top-left
    Vector2 uv[4];
    Color color;
    const Texture* texture = nullptr;
    bool alphaOnly = true;
};

class WorldText : public Behaviour {
  public:
    WorldText();  // lists itself for drawing (SceneList)

    std::string text;
    std::shared_ptr<const Font> font;  // null: the default font
    int fontSize = 64;                 // glyph resolution in pixels
    float characterSize = 1;           // world units per line
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color{1, 1, 1, 1};

    void SetText(const std::string& value) { text = value; }
    void SetAlignment(TextAnchor a) { alignment = a; }

    // Appends this text's quads (nothing when inactive, disabled or empty).
    void BuildQuads(GlyphAtlas& atlas, std::vector<WorldQuad>& out) const;
    static void Reflect(TypeBuilder& t);
};

}  // namespace Engine::UI
