#pragma once
// Glyph bitmaps rendered once per font, character and pixel size, packed in rows into square
// textures. A screen uses a few dozen glyphs, so the first page is small and each new page (made
// when one is full) is twice the last, up to 1024 x 1024. Coverage is stored in every channel, so
// a renderer may read red or alpha. Pages are uploaded again when their version changes
// (Texture::Apply).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace Engine {
class Font;
}

namespace Engine::UI {

class GlyphAtlas {
  public:
    struct Glyph {
        const Texture* texture = nullptr;  // null for glyphs that draw nothing (spaces)
        Vector2 uvMin{0, 0}, uvMax{0, 0};  // uvMin at the bitmap's bottom-left
        int width = 0, height = 0;
        int bearingX = 0, bearingY = 0;  // pixels, as Font::RenderGlyph gives them
    };

    static constexpr int kFirstPageSize = 256, kMaxPageSize = 1024;

    // Null when the glyph cannot be rendered (the reason is logged once).
    const Glyph* Get(const Font& font, char32_t codePoint, int pixelSize);
    // Applies pages that gained glyphs since the last call.
    void ApplyChanges();
    const std::vector<std::shared_ptr<Texture>>& Pages() const { return pages_; }
    size_t GlyphCount() const { return glyphs_.size(); }

  private:
    struct Key {
        const Font* font;
        char32_t codePoint;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // Mixed in 64 bits and folded, so that a 32-bit size_t (the web page) keeps the pixel
        // size in the hash and no shift runs past its width.
        size_t operator()(const Key& k) const {
            const uint64_t h = uint64_t(std::hash<const void*>()(k.font)) ^
                               (uint64_t(k.codePoint) * 1000003u) ^ (uint64_t(k.pixelSize) << 40);
            return size_t(h ^ (h >> 32));
        }
    };
    bool Place(int w, int h, int& x, int& y);
    void NewPage(int size);

    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<bool> dirty_;
    int pageSize_ = 0;  // the last page's, where glyphs go
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    bool warned_ = false;
};

}  // namespace Engine::UI
