/*
 * Turns a string into textured quads standing in world space. The text is laid out flat in pixels
 * at the font size, then each glyph corner is scaled to world units and carried through the
 * object's transform. Construction enters the object in a scene list, while building the quads
 * changes nothing on the object and only appends to the caller's vector.
 */
#include "platform/gui/WorldText.h"

#include "platform/engine/SceneList.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/text/Font.h"
#include "platform/text/Utf.h"

namespace Engine::UI {

WorldText::WorldText() {
    SceneList<WorldText>::Add(this);
}

void WorldText::BuildQuads(GlyphAtlas& atlas, std::vector<WorldQuad>& out) const {
    if (text.empty() || !IsActiveAndEnabled() || fontSize <= 0) return;
    std::shared_ptr<const Font> f = font ? font : DefaultFont();
    if (!f) return;
    TextSettings settings;
    settings.fontSize = float(fontSize);
    settings.lineSpacing = lineSpacing;
    settings.alignment = alignment;
    // The box has zero width, so wrapping would leave no room for a line.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    // A box of no size: alignment is around the transform's origin.
    TextLayout layout = LayoutText(Utf8ToUtf16(text), *f, settings, Vector2(0));
    std::vector<LocalQuad> quads;
    AppendGlyphQuads(layout, *f, float(fontSize), fontSize, Vector2(0), color, atlas, quads);
    float lineHeight = f->LineHeight(float(fontSize));
    // Pixels to world units: with characterSize 1 and a line height of 80 pixels the scale is
    // 0.0125, so a corner 40 pixels up lands 0.5 units up. A font without line height gives 0
    // instead of a division by zero.
    float scale = lineHeight > 0 ? characterSize / lineHeight : 0;
    glm::mat4 m = transform()->localToWorldMatrix();
    for (const LocalQuad& q : quads) {
        WorldQuad w;
        for (int k = 0; k < 4; ++k) {
            w.corners[k] = Vector3(m * glm::vec4(q.pos[k] * scale, 0, 1));
            w.uv[k] = q.uv[k];
        }
        w.color = q.color;
        w.texture = q.texture;
        w.alphaOnly = true;
        out.push_back(w);
    }
}

void WorldText::Reflect(TypeBuilder& t) {
    t.Field("text", &WorldText::text);
    t.Field("fontSize", &WorldText::fontSize);
    t.Field("characterSize", &WorldText::characterSize);
    t.Field("lineSpacing", &WorldText::lineSpacing);
    t.Field("alignment", &WorldText::alignment);
    t.Field("color", &WorldText::color);
    t.Method("SetText", &WorldText::SetText);
}

}  // namespace Engine::UI
