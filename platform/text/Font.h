#pragma once
// A scalable font face loaded from a file: advance widths for layout and word wrap, vertical
// metrics, glyph coverage, and single glyphs rendered to 8-bit coverage bitmaps for the atlas.
//
// Advances are the face's unhinted design advances scaled linearly to the pixel size, so a width
// measured here is the width the renderer lays out at any size. No kerning is applied. Control
// characters and default-ignorable characters (joiners, direction marks) take no space.
//
// A Font may be used from several threads; its face is guarded internally.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace Engine {

struct GlyphBitmap {
    int Width = 0;      // bitmap columns
    int Height = 0;     // bitmap rows
    int BearingX = 0;   // pen position to the bitmap's left edge, pixels
    int BearingY = 0;   // baseline to the bitmap's top edge, pixels (up is positive)
    float Advance = 0;  // pen movement after this glyph, the same value Font::Advance gives
    std::vector<std::uint8_t> Pixels;  // Width * Height coverage values, top row first
};

class Font {
  public:
    // DejaVu Sans: from the assets' fonts/ folder where they have one (the web page's, copied
    // from Debian's fonts-dejavu-core as it is packaged), else as that package installs it.
    static std::filesystem::path DefaultPath();

    static Result<Font> Load(const std::filesystem::path& file);
    static Result<Font> LoadDefault() { return Load(DefaultPath()); }

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    const std::filesystem::path& Path() const;
    // Family and style as the face names them, e.g. "DejaVu Sans Book".
    std::string Name() const;

    bool HasGlyph(char32_t codePoint) const;
    float Advance(char32_t codePoint, float pixelSize) const;
    // Sum of the advances of the code points in `text`; a lone surrogate counts as itself.
    float Width(std::u16string_view text, float pixelSize) const;

    // Baseline-to-baseline distance.
    float LineHeight(float pixelSize) const;
    // Baseline to the top of the tallest glyphs (positive) and to the bottom (negative).
    float Ascender(float pixelSize) const;
    float Descender(float pixelSize) const;

    // One glyph rendered at a whole pixel size (1 to 1024). A code point the face lacks renders
    // the face's missing-glyph box.
    Result<GlyphBitmap> RenderGlyph(char32_t codePoint, int pixelSize) const;

  private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
