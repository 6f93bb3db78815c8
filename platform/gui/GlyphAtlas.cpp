#include "platform/gui/GlyphAtlas.h"

#include <algorithm>
#include <bit>

#include "platform/engine/Debug.h"
#include "platform/text/Font.h"

namespace Engine::UI {

namespace {
// Empty texels around every glyph, the page's edges too: linear filtering reads a texel past the
// glyph's edge, and at a page's edge clamping would repeat the glyph's own outer row there.
constexpr int kPadding = 1;
}  // namespace

void GlyphAtlas::NewPage(int size) {
    auto page = std::make_shared<Texture>(size, size);
    page->SetName("Glyph atlas " + std::to_string(pages_.size()));
    pages_.push_back(std::move(page));
    dirty_.push_back(true);
    pageSize_ = size;
    penX_ = penY_ = kPadding;
    rowHeight_ = 0;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    const int need = std::max(w, h) + 2 * kPadding;
    if (need > kMaxPageSize) return false;
    // A glyph larger than the growing sizes gets a page it fits in.
    const int next =
        std::max(pages_.empty() ? kFirstPageSize : std::min(pageSize_ * 2, kMaxPageSize),
                 int(std::bit_ceil(unsigned(need))));
    if (pages_.empty() || need > pageSize_) {
        NewPage(next);
    } else {
        if (penX_ + w + kPadding > pageSize_) {
            penX_ = kPadding;
            penY_ += rowHeight_;
            rowHeight_ = 0;
        }
        if (penY_ + h + kPadding > pageSize_) NewPage(next);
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
    if (b.Width > 0 && b.Height > 0 && Place(b.Width, b.Height, x, y)) {
        Texture& page = *pages_.back();
        const int size = page.width();
        auto& px = page.Pixels();
        // Bitmaps come top row first; textures keep the bottom row first.
        for (int row = 0; row < b.Height; ++row) {
            int ty = y + (b.Height - 1 - row);
            for (int col = 0; col < b.Width; ++col) {
                uint8_t v = b.Pixels[size_t(row) * b.Width + col];
                size_t o = (size_t(ty) * size + size_t(x + col)) * 4;
                px[o] = px[o + 1] = px[o + 2] = px[o + 3] = v;
            }
        }
        dirty_.back() = true;
        g.texture = &page;
        g.uvMin = Vector2(float(x) / size, float(y) / size);
        g.uvMax = Vector2(float(x + b.Width) / size, float(y + b.Height) / size);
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
