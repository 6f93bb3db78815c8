/*
 * Renders glyphs on first request and keeps them for later ones. On a miss, Get has the font draw
 * the bitmap, asks Place for room on the newest page and writes the coverage there. That only
 * marks the page dirty, so ApplyChanges has to run after the Get calls whose glyphs are to be
 * drawn.
 */
#include "platform/gui/GlyphAtlas.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/text/Font.h"

namespace Engine::UI {

namespace {
constexpr int kPadding = 1;  // keeps neighbours out of linear filtering
}

// Fills rows from left to right, and only on the last page. A 20 x 30 glyph moves the pen by 21
// and makes the row at least 31 high. Returns false for a glyph over 1023 pixels in either
// direction, which no page could hold.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty() || penX_ + w + kPadding > kPageSize) {
        penX_ = 0;
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (pages_.empty() || penY_ + h + kPadding > kPageSize) {
        auto page = std::make_shared<Texture>(kPageSize, kPageSize);
        page->SetName("Glyph atlas " + std::to_string(pages_.size()));
        pages_.push_back(std::move(page));
        dirty_.push_back(true);
        penX_ = penY_ = rowHeight_ = 0;
    }
    x = penX_;
    y = penY_;
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h + kPadding);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(const Font& font, char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    Key key{&font, codePoint, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    auto bitmap = font.RenderGlyph(codePoint, pixelSize);
    // Failures are not stored, so the same glyph is rendered again on the next request.
    if (!bitmap) {
        if (!warned_) Debug::LogWarning("Glyph atlas: " + bitmap.Error());
        warned_ = true;
        return nullptr;
    }
    const GlyphBitmap& b = bitmap.Value();
    Glyph g;
    g.width = b.Width;
    g.height = b.Height;
    g.bearingX = b.BearingX;
    g.bearingY = b.BearingY;
    int x = 0, y = 0;
    // Blank or oversized glyphs skip this block and are still cached, with their metrics but a
    // null texture.
    if (b.Width > 0 && b.Height > 0 && Place(b.Width, b.Height, x, y)) {
        Texture& page = *pages_.back();
        auto& px = page.Pixels();
        // Bitmaps come top row first; textures keep the bottom row first.
        for (int row = 0; row < b.Height; ++row) {
            int ty = y + (b.Height - 1 - row);
            for (int col = 0; col < b.Width; ++col) {
                uint8_t v = b.Pixels[size_t(row) * b.Width + col];
                size_t o = (size_t(ty) * kPageSize + size_t(x + col)) * 4;
                px[o] = px[o + 1] = px[o + 2] = px[o + 3] = v;
            }
        }
        dirty_.back() = true;
        g.texture = &page;
        g.uvMin = Vector2(float(x) / kPageSize, float(y) / kPageSize);
        g.uvMax = Vector2(float(x + b.Width) / kPageSize, float(y + b.Height) / kPageSize);
    }
    return &glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::ApplyChanges() {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (dirty_[i]) {
            pages_[i]->Apply();
            dirty_[i] = false;
        }
}

}  // namespace Engine::UI
