#pragma once
// Text: UTF-8 text drawn left to right with a FreeType font (DejaVu Sans unless given), as glyph
// quads on the shared glyph atlas. Right-to-left text must arrive in display form (shaped and
// in visual order, e.g. from TextShaper); this component only places glyphs.
//
// Lines break at "\n" and, with horizontal wrapping, between words (a word wider than the box is
// split between characters). Vertical truncation drops the lines that do not fit the box.
// Alignment places each line horizontally and the block vertically: by its line boxes (upper,
// middle, lower) or, for the midline anchors, by the centre of the glyphs' drawn extent.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EnumNames.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/UiTypes.h"

namespace Engine {
class Font;
}

namespace Engine::UI {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1 };

// Glyph placement of a text in a box, in reference units with y up and the box's top-left corner
// at (0, 0) (so y runs negative downwards). Shared by the UI text and the world text.
struct TextLayout {
    struct Glyph {
        char32_t codePoint;
        float x;         // pen position (left of the advance box)
        float baseline;  // y of the baseline
        float advance;
        int unit;  // index of the first UTF-16 unit of this character in the text
        int line;
    };
    struct Line {
        int firstGlyph = 0, glyphCount = 0;
        int firstUnit = 0, endUnit = 0;  // UTF-16 range of the line's characters
        float width = 0;                 // without trailing spaces
        float baseline = 0;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float width = 0;                  // widest line
    float height = 0;                 // from the first line's ascender to the last line's descender
    float inkTop = 0, inkBottom = 0;  // drawn extent of the glyphs (relative to the box top)
    bool hasInk = false;
};

struct TextSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool operator==(const TextSettings&) const = default;
};

// Lays out `text` in a box of `boxSize` (a width of 0 or less never wraps). Glyph positions are
// final: aligned within the box.
TextLayout LayoutText(const std::u16string& text, const Font& font, const TextSettings& settings,
                      Vector2 boxSize);

// The font every text uses unless given another: DejaVu Sans, loaded once. Null (after one
// logged error) when it cannot be loaded.
std::shared_ptr<const Font> DefaultFont();
// DejaVu Sans Bold, loaded once; the regular default font when it cannot be loaded.
std::shared_ptr<const Font> DefaultBoldFont();

class Text : public Graphic, public ILayoutElement {
  public:
    std::string text;
    std::shared_ptr<const Font> font;  // null: the default font in `fontStyle`
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;

    void SetText(const std::string& value) { text = value; }
    void SetFontSize(int size) { fontSize = size; }
    void SetAlignment(TextAnchor a) { alignment = a; }
    HorizontalAlignment horizontalAlignment() const { return HorizontalOf(alignment); }
    void SetHorizontalAlignment(HorizontalAlignment h);
    VerticalAlignment verticalAlignment() const { return VerticalOf(alignment); }
    void SetVerticalAlignment(VerticalAlignment v);

    const Font* ResolvedFont() const;
    // The layout for the current text, settings and rectangle (cached).
    const TextLayout& Layout() const;

    // A caret drawn before the UTF-16 unit at `unitIndex` (-1: none); for input fields.
    void SetCaret(int unitIndex, Color caretColor, float caretWidth = 1.f);

    void PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext& ctx) override;

    // Preferred width: the widest line without wrapping; preferred height: the height at the
    // current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    static void Reflect(TypeBuilder& t);

  private:
    enum class Measure { Drawn = 0, Width = 1, Height = 2 };
    const TextLayout& CachedLayout(Vector2 box, Measure measure) const;
    struct Cache {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        Vector2 box{-1, -1};
        bool valid = false;
        TextLayout layout;
    };
    mutable Cache cache_[3];  // by Measure
    int caretIndex_ = -1;
    Color caretColor_{0, 0, 0, 1};
    float caretWidth_ = 1;
};

// Sets the text of a label that a scene may leave unset.
inline void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.Get()) t->SetText(value);
}

// Adds the glyph quads of `layout` (box top-left at `origin`) to `out`, rendering glyphs at
// `pixelSize` into the atlas; quad sizes follow `fontSize`.
void AppendGlyphQuads(const TextLayout& layout, const Font& font, float fontSize, int pixelSize,
                      Vector2 origin, Color color, GlyphAtlas& atlas, std::vector<LocalQuad>& out);

TARNFELL_ENUM(HorizontalWrapMode, {HorizontalWrapMode::Wrap, "Wrap"},
                  {HorizontalWrapMode::Overflow, "Overflow"})
TARNFELL_ENUM(VerticalWrapMode, {VerticalWrapMode::Truncate, "Truncate"},
                  {VerticalWrapMode::Overflow, "Overflow"})
TARNFELL_ENUM(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"})

}  // namespace Engine::UI
