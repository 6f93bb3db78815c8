/*
 * Turns a UTF-8 string into positioned glyphs and then into textured quads. The text is converted
 * to UTF-16, decoded to code points, cut into paragraphs at newlines, wrapped to the box width and
 * aligned, giving a TextLayout with y pointing up and 0 at the top of the box. Text keeps one
 * cached layout per kind of measurement, and drawing, preferred sizes and the caret all read from
 * that cache. Glyph and line positions carry UTF-16 unit indices, which is how a caret index finds
 * its place.
 */
#include "platform/gui/Text.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/gui/GlyphAtlas.h"
#include "platform/text/Font.h"
#include "platform/text/Utf.h"

namespace Engine::UI {

namespace {

struct Char {
    char32_t cp;
    int unit;
    float advance;
};

// Joins surrogate pairs and records where each character began, so indices still refer to the
// UTF-16 text. For example D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and takes
// one entry for two units. An unpaired surrogate is kept as its own entry.
std::vector<Char> Decode(const std::u16string& text, const Font& font, float size) {
    std::vector<Char> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        int unit = static_cast<int>(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // Control characters take no width, and that includes the tab, though IsSpace still lets a
        // line break after it.
        float advance = c < 0x20 ? 0.f : font.Advance(c, size);
        out.push_back({c, unit, advance});
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The units covered are half-open, from firstUnit up to but not including endUnit. A newline is
// the endUnit of the line it closes and belongs to no line.
struct RawLine {
    std::vector<Char> chars;
    int firstUnit = 0, endUnit = 0;
};

float WidthWithoutTrailingSpaces(const std::vector<Char>& chars) {
    size_t n = chars.size();
    while (n > 0 && IsSpace(chars[n - 1].cp))
        --n;
    float w = 0;
    for (size_t i = 0; i < n; ++i)
        w += chars[i].advance;
    return w;
}

// Greedy wrapping that always emits at least one line, so an empty paragraph keeps its height and
// gives the caret somewhere to stand. With wrap 50 and every character 10 wide, "abc defg" reaches
// 60 at "e"; "abc " is emitted and "d" is carried to the next line.
void BreakParagraph(const std::vector<Char>& chars, int beginUnit, int endUnit, float wrap,
                    std::vector<RawLine>& out) {
    RawLine line;
    line.firstUnit = beginUnit;
    float width = 0;     // including trailing spaces
    size_t breakAt = 0;  // characters before the last break opportunity (after spaces)
    for (const Char& c : chars) {
        // Spaces never start a new line; they hang past the edge. Requiring visible width on the
        // current line stops a character wider than the box from producing endless empty lines
        // before it.
        if (!IsSpace(c.cp) && width + c.advance > wrap &&
            WidthWithoutTrailingSpaces(line.chars) > 0) {
            RawLine next;
            if (breakAt > 0) {
                next.chars.assign(line.chars.begin() + breakAt, line.chars.end());
                line.chars.resize(breakAt);
            }
            // A word wider than the line is split between characters.
            next.firstUnit = next.chars.empty() ? c.unit : next.chars.front().unit;
            line.endUnit = next.firstUnit;
            out.push_back(std::move(line));
            line = std::move(next);
            width = 0;
            for (const Char& k : line.chars)
                width += k.advance;
            // The carried characters all follow the last space, so the new line has no break
            // opportunity yet.
            breakAt = 0;
        }
        line.chars.push_back(c);
        width += c.advance;
        if (IsSpace(c.cp)) breakAt = line.chars.size();
    }
    line.endUnit = endUnit;
    out.push_back(std::move(line));
}

}  // namespace

TextLayout LayoutText(const std::u16string& text, const Font& font, const TextSettings& s,
                      Vector2 box) {
    TextLayout layout;
    float size = s.fontSize;
    // Written as a negation so that a NaN size is rejected too; the result then has no lines at
    // all.
    if (!(size > 0)) return layout;
    float lineHeight = font.LineHeight(size) * s.lineSpacing;
    float asc = font.Ascender(size), desc = font.Descender(size);
    // With an infinite limit the overflow test never succeeds, so only newlines break lines. A box
    // without width counts as unlimited.
    float wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && box.x > 0 ? box.x : INFINITY;

    std::vector<Char> chars = Decode(text, font, size);
    std::vector<RawLine> lines;
    std::vector<Char> paragraph;
    int paragraphStart = 0;
    // The extra pass at i == chars.size() flushes the last paragraph. Text that is empty or ends
    // in a newline therefore still gets a final empty line.
    for (size_t i = 0; i <= chars.size(); ++i) {
        bool end = i == chars.size();
        if (end || chars[i].cp == U'\n') {
            int endUnit = end ? static_cast<int>(text.size()) : chars[i].unit;
            // In a CR LF pair the CR is dropped from the glyphs, while its unit stays inside the
            // line's range.
            if (!paragraph.empty() && paragraph.back().cp == U'\r') paragraph.pop_back();
            BreakParagraph(paragraph, paragraphStart, endUnit, wrap, lines);
            paragraph.clear();
            if (!end) paragraphStart = chars[i].unit + 1;
            continue;
        }
        paragraph.push_back(chars[i]);
    }

    if (s.verticalOverflow == VerticalWrapMode::Truncate && box.y > 0) {
        float first = asc - desc;
        // The first line needs asc - desc and each further one a lineHeight. With first = 20,
        // lineHeight = 24 and box.y = 68, the result is 48 / 24 + 1 = 3 lines; the small tolerance
        // keeps rounding from losing a line that fits exactly.
        size_t fit = box.y + 1e-3f < first ? 0 : size_t((box.y - first) / lineHeight + 1e-3f) + 1;
        if (lines.size() > fit) lines.resize(fit);
    }
    size_t n = lines.size();
    layout.height = n > 0 ? asc - desc + float(n - 1) * lineHeight : 0;

    VerticalAlignment v = VerticalOf(s.alignment);
    float blockTop = 0;
    // A box 100 high with a block of 40 starts at -30. A block taller than the box gets a positive
    // top and sticks out equally at both ends.
    if (v == VerticalAlignment::Middle) blockTop = -(box.y - layout.height) / 2;
    if (v == VerticalAlignment::Lower) blockTop = -(box.y - layout.height);
    HorizontalAlignment h = HorizontalOf(s.alignment);

    for (size_t li = 0; li < n; ++li) {
        TextLayout::Line line;
        line.firstGlyph = static_cast<int>(layout.glyphs.size());
        line.firstUnit = lines[li].firstUnit;
        line.endUnit = lines[li].endUnit;
        // Trailing spaces are left out so that they don't push centred or right-aligned text
        // aside, yet they still get glyph entries below, which the caret needs.
        line.width = WidthWithoutTrailingSpaces(lines[li].chars);
        line.baseline = blockTop - asc - float(li) * lineHeight;
        float x = 0;
        if (h == HorizontalAlignment::Center) x = (box.x - line.width) / 2;
        if (h == HorizontalAlignment::Right) x = box.x - line.width;
        for (const Char& c : lines[li].chars) {
            layout.glyphs.push_back({c.cp, x, line.baseline, c.advance, c.unit, int(li)});
            x += c.advance;
        }
        line.glyphCount = static_cast<int>(layout.glyphs.size()) - line.firstGlyph;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(line);
    }

    if (v != VerticalAlignment::Midline) return layout;
    // The drawn extent, from the glyph bitmaps at the layout size.
    int px = std::clamp(static_cast<int>(std::lround(size)), 1, 1024);
    // Bitmaps exist only at whole pixel sizes, so their measurements are scaled back to the real
    // size: 14.6 renders at 15 with k of about 0.973.
    float k = size / float(px);
    // Each distinct character is rendered once. A failed or empty bitmap is stored as a zero
    // extent, so it is neither retried nor counted as ink.
    std::unordered_map<char32_t, std::pair<float, float>> extents;
    for (const auto& g : layout.glyphs) {
        if (g.codePoint < 0x20 || IsSpace(g.codePoint)) continue;
        auto it = extents.find(g.codePoint);
        if (it == extents.end()) {
            auto bitmap = font.RenderGlyph(g.codePoint, px);
            std::pair<float, float> e{0, 0};
            if (bitmap && bitmap.Value().Height > 0)
                e = {bitmap.Value().BearingY * k,
                     (bitmap.Value().BearingY - bitmap.Value().Height) * k};
            it = extents.emplace(g.codePoint, e).first;
        }
        if (it->second.first == it->second.second) continue;
        float top = g.baseline + it->second.first, bottom = g.baseline + it->second.second;
        layout.inkTop = layout.hasInk ? std::max(layout.inkTop, top) : top;
        layout.inkBottom = layout.hasInk ? std::min(layout.inkBottom, bottom) : bottom;
        layout.hasInk = true;
    }
    // Centre the glyphs themselves, not their line boxes.
    float shift = layout.hasInk ? -box.y / 2 - (layout.inkTop + layout.inkBottom) / 2
                                : -(box.y - layout.height) / 2;
    for (auto& g : layout.glyphs)
        g.baseline += shift;
    for (auto& l : layout.lines)
        l.baseline += shift;
    layout.inkTop += shift;
    layout.inkBottom += shift;
    return layout;
}

// Loads once for the whole process. A failure is logged once and not retried, so every later call
// returns null.
std::shared_ptr<const Font> DefaultFont() {
    static std::once_flag once;
    static std::shared_ptr<const Font> font;
    std::call_once(once, [] {
        auto loaded = Font::LoadDefault();
        if (!loaded) {
            Debug::LogError("Text: the default font cannot be loaded: " + loaded.Error());
            return;
        }
        font = std::make_shared<const Font>(std::move(loaded).Value());
    });
    return font;
}

std::shared_ptr<const Font> DefaultBoldFont() {
    static std::once_flag once;
    static std::shared_ptr<const Font> font;
    std::call_once(once, [] {
        auto loaded = Font::Load(Font::DefaultPath().parent_path() / "DejaVuSans-Bold.ttf");
        if (!loaded) {
            Debug::LogWarning("Text: the bold font cannot be loaded (" + loaded.Error() +
                              "); bold texts use the regular one.");
            // Shares the regular font object, which may itself be null.
            font = DefaultFont();
            return;
        }
        font = std::make_shared<const Font>(std::move(loaded).Value());
    });
    return font;
}

// Glyphs are rasterised at pixelSize but placed in layout units. With fontSize 20 and pixelSize
// 40, k is 0.5 and a bitmap 24 pixels wide covers 12 units, so a change of resolution sharpens the
// text without moving it.
void AppendGlyphQuads(const TextLayout& layout, const Font& font, float fontSize, int pixelSize,
                      Vector2 origin, Color color, GlyphAtlas& atlas, std::vector<LocalQuad>& out) {
    float k = fontSize / float(pixelSize);
    for (const auto& g : layout.glyphs) {
        if (g.codePoint < 0x20 || IsSpace(g.codePoint)) continue;
        const GlyphAtlas::Glyph* glyph = atlas.Get(font, g.codePoint, pixelSize);
        if (!glyph || !glyph->texture) continue;
        float left = origin.x + g.x + glyph->bearingX * k;
        float top = origin.y + g.baseline + glyph->bearingY * k;
        Vector2 lo(left, top - glyph->height * k), hi(left + glyph->width * k, top);
        LocalQuad q;
        // Corners run from lower left to lower right, upper right and upper left; the uv entries
        // must keep the same order.
        q.pos[0] = lo;
        q.pos[1] = {hi.x, lo.y};
        q.pos[2] = hi;
        q.pos[3] = {lo.x, hi.y};
        q.uv[0] = glyph->uvMin;
        q.uv[1] = {glyph->uvMax.x, glyph->uvMin.y};
        q.uv[2] = glyph->uvMax;
        q.uv[3] = {glyph->uvMin.x, glyph->uvMax.y};
        q.color = color;
        q.texture = glyph->texture;
        q.alphaOnly = true;
        out.push_back(q);
    }
}

void Text::SetHorizontalAlignment(HorizontalAlignment h) {
    VerticalAlignment v = VerticalOf(alignment);
    alignment = MakeAnchor(h, v);
}

void Text::SetVerticalAlignment(VerticalAlignment v) {
    alignment = MakeAnchor(HorizontalOf(alignment), v);
}

// An explicitly set font wins, and fontStyle is then ignored. The result is null when no default
// could be loaded, so callers must check it.
const Font* Text::ResolvedFont() const {
    if (font) return font.get();
    static std::shared_ptr<const Font> regular = DefaultFont();
    static std::shared_ptr<const Font> bold = DefaultBoldFont();
    return fontStyle == FontStyle::Bold ? bold.get() : regular.get();
}

// Compares all inputs on every call, so fields may be changed directly without marking anything
// dirty. Each measure has its own slot, which keeps measuring from evicting the drawn layout. The
// returned reference points into that slot, and a later call for the same measure may overwrite
// it.
const TextLayout& Text::CachedLayout(Vector2 box, Measure measure) const {
    static const TextLayout empty;
    const Font* f = ResolvedFont();
    if (!f) return empty;
    TextSettings s{float(fontSize), lineSpacing, alignment, horizontalOverflow, verticalOverflow};
    if (measure == Measure::Width) s.horizontalOverflow = HorizontalWrapMode::Overflow;
    if (measure != Measure::Drawn) {
        s.verticalOverflow = VerticalWrapMode::Overflow;
        s.alignment = TextAnchor::UpperLeft;  // sizes do not depend on it; skips glyph extents
    }
    Cache& c = cache_[static_cast<int>(measure)];
    if (!c.valid || c.text != text || c.font != f || !(c.settings == s) || c.box != box) {
        c.layout = LayoutText(Utf8ToUtf16(text), *f, s, box);
        c.text = text;
        c.font = f;
        c.settings = s;
        c.box = box;
        c.valid = true;
    }
    return c.layout;
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = rectTransform();
    return CachedLayout(rt ? rt->rect().size() : Vector2(0), Measure::Drawn);
}

// The index counts UTF-16 units, and a negative one hides the caret.
void Text::SetCaret(int unitIndex, Color caretColor, float caretWidth) {
    caretIndex_ = unitIndex;
    caretColor_ = caretColor;
    caretWidth_ = caretWidth;
}

void Text::PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext& ctx) {
    RectTransform* rt = rectTransform();
    const Font* f = ResolvedFont();
    if (!rt || !f || !ctx.atlas) return;
    Rect r = rt->rect();
    const TextLayout& layout = CachedLayout(r.size(), Measure::Drawn);
    // Layout coordinates start at the top left corner of the rectangle and go down into negative
    // y.
    Vector2 origin(r.x, r.y + r.height);
    int px = std::clamp(static_cast<int>(std::lround(fontSize * ctx.canvasScale)), 1, 512);
    AppendGlyphQuads(layout, *f, float(fontSize), px, origin, color, *ctx.atlas, out);
    if (caretIndex_ < 0 || layout.lines.empty()) return;
    // The caret stands before the character at its index, or after the last one of its line.
    const TextLayout::Line* line = &layout.lines.front();
    // The last line starting at or before the index wins, so an index on a wrap boundary shows at
    // the start of the later line. In "ab\ncd" the lines start at 0 and 3: index 2 stands after
    // "b", index 3 before "c".
    for (const auto& l : layout.lines)
        if (l.firstUnit <= caretIndex_) line = &l;
    float x = 0;
    // This start position matters only for a line without glyphs, where the loop below never sets
    // x.
    HorizontalAlignment h = HorizontalOf(alignment);
    if (h == HorizontalAlignment::Center) x = (r.width - line->width) / 2;
    if (h == HorizontalAlignment::Right) x = r.width - line->width;
    for (int i = line->firstGlyph; i < line->firstGlyph + line->glyphCount; ++i) {
        const auto& g = layout.glyphs[i];
        if (g.unit >= caretIndex_) {
            x = g.x;
            break;
        }
        x = g.x + g.advance;
    }
    float asc = f->Ascender(float(fontSize)), desc = f->Descender(float(fontSize));
    LocalQuad q;
    Vector2 lo(origin.x + x, origin.y + line->baseline + desc);
    Vector2 hi(lo.x + caretWidth_, origin.y + line->baseline + asc);
    q.pos[0] = lo;
    q.pos[1] = {hi.x, lo.y};
    q.pos[2] = hi;
    q.pos[3] = {lo.x, hi.y};
    for (auto& uv : q.uv)
        uv = Vector2(0);
    q.color = caretColor_;
    out.push_back(q);
}

// The zero box and disabled wrapping give the widest newline-separated line, independent of the
// current rectangle.
float Text::preferredWidth() const {
    return CachedLayout(Vector2(0), Measure::Width).width;
}

// Wraps at the current width, so the width must be settled before this is asked. The zero box
// height has no effect because truncation is off when measuring.
float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    return CachedLayout(Vector2(rt ? rt->rect().width : 0, 0), Measure::Height).height;
}

void Text::Reflect(TypeBuilder& t) {
    Graphic::Reflect(t);
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Method("SetText", &Text::SetText);
    t.Method("SetFontSize", &Text::SetFontSize);
}

}  // namespace Engine::UI
