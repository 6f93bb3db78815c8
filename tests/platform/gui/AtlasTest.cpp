#include <gtest/gtest.h>

#include <cmath>

#include "platform/gui/GlyphAtlas.h"
#include "platform/text/Font.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// The coverage the atlas holds under a glyph's UV rectangle, top row first as FreeType gives it,
// with a ring of one texel around it: empty, or filtering bleeds it in (a page's edge would repeat
// the glyph's own outer row, so that ring must lie inside the page).
std::vector<uint8_t> Coverage(const GlyphAtlas::Glyph& g, int& ringTexels) {
    const Texture& page = *g.texture;
    const int x0 = int(std::lround(g.uvMin.x * page.width()));
    const int y0 = int(std::lround(g.uvMin.y * page.height()));
    EXPECT_EQ(int(std::lround(g.uvMax.x * page.width())) - x0, g.width);
    EXPECT_EQ(int(std::lround(g.uvMax.y * page.height())) - y0, g.height);
    auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) return -1;
        return page.Pixels()[(size_t(y) * page.width() + x) * 4 + 3];
    };
    std::vector<uint8_t> out;
    ringTexels = 0;
    for (int row = g.height; row >= -1; --row)
        for (int col = -1; col <= g.width; ++col) {
            const bool ring = row < 0 || col < 0 || row == g.height || col == g.width;
            const int v = at(x0 + col, y0 + row);
            if (!ring)
                out.push_back(uint8_t(v));
            else if (v != 0)
                ++ringTexels;
        }
    return out;
}

}  // namespace

// Pages start small and double as they fill; a glyph larger than the next size gets a page it
// fits in; every glyph stays where it was put, whatever came after it, with empty texels around.
TEST(GlyphAtlas, PagesGrowOnDemandAndKeepEveryGlyph) {
    auto font = Font::LoadDefault();
    ASSERT_TRUE(font.Ok()) << Font::DefaultPath().string();
    GlyphAtlas atlas;
    struct Placed {
        char32_t c;
        int size;
        const GlyphAtlas::Glyph* glyph;
    };
    std::vector<Placed> placed;
    auto put = [&](char32_t c, int size) {
        const GlyphAtlas::Glyph* g = atlas.Get(font.Value(), c, size);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->texture, nullptr);
        placed.push_back({c, size, g});
    };
    put(U'A', 20);
    ASSERT_EQ(atlas.Pages().size(), 1u);
    EXPECT_EQ(atlas.Pages()[0]->width(), GlyphAtlas::kFirstPageSize);
    EXPECT_EQ(atlas.Pages()[0]->height(), GlyphAtlas::kFirstPageSize);

    for (char32_t c = U'A'; c <= U'Z'; ++c)
        put(c, 80);  // more than the first page holds
    ASSERT_GE(atlas.Pages().size(), 2u);
    EXPECT_EQ(atlas.Pages()[1]->width(), 2 * GlyphAtlas::kFirstPageSize);

    put(U'W', 700);  // wider than any page so far
    const Texture& big = *placed.back().glyph->texture;
    EXPECT_EQ(big.width(), GlyphAtlas::kMaxPageSize);
    EXPECT_EQ(&big, atlas.Pages().back().get());
    put(U'a', 30);  // the big page takes the next glyphs

    for (const Placed& p : placed) {
        auto bitmap = font.Value().RenderGlyph(p.c, p.size);
        ASSERT_TRUE(bitmap.Ok());
        int ring = 0;
        EXPECT_EQ(Coverage(*p.glyph, ring), bitmap.Value().Pixels) << char(p.c) << " at " << p.size;
        EXPECT_EQ(ring, 0) << char(p.c) << " at " << p.size << " has a neighbour or a page edge";
    }
}
