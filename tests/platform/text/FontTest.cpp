/*
 * Exercises loading, measuring and rasterising with the DejaVu Sans face installed on the system.
 * The first tests load fonts afresh, to check where the file comes from and how failures read; the
 * rest measure and draw with the one font that DefaultFont keeps for the process. An unusable size
 * gives zero when measuring but an error when rendering.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/engine/Paths.h"
#include "tests/platform/LoadedLibraries.h"
#include "tests/platform/text/DefaultFont.h"

namespace {

using Engine::Font;

// ASSERT_NE returns from the enclosing function, so this must be expanded in the test body itself:
// in a helper it would end only the helper. It leaves two declarations in scope, the second a
// reference to the shared font.
#define REQUIRE_FONT(name)                                                       \
    const Font* name##Ptr = DefaultFont();                                       \
    ASSERT_NE(name##Ptr, nullptr) << "missing " << Font::DefaultPath().string(); \
    const Font& name = *name##Ptr

// First in this file: a run of every test in one process has loaded no font before it.
TEST(Font, FreeTypeIsLoadedOnlyWhenAFontIs) {
    EXPECT_FALSE(Loaded("libfreetype")) << "linked: every start of the program would load it";
    EXPECT_TRUE(Font::LoadDefault().Ok());
    // The font loaded above was a temporary and is already gone; the library has to stay loaded
    // after it.
    EXPECT_TRUE(Loaded("libfreetype"));
}

// A web page ships the font in its assets; the desktop's assets have none and use the system's.
TEST(Font, TheFontShippedInTheAssetsComesFirst) {
    namespace fs = std::filesystem;
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    EXPECT_EQ(Font::DefaultPath(), system);
    // The assets path outlives this test, so it is kept here and put back below, before the
    // temporary directory it would otherwise name is deleted.
    const fs::path assets = Engine::Paths::Assets();
    const fs::path shipped = fs::temp_directory_path() / ("tarnfell-font-" + std::to_string(getpid()));
    fs::create_directories(shipped / "fonts");
    fs::copy_file(system, shipped / "fonts" / "DejaVuSans.ttf");
    Engine::Paths::SetAssets(shipped);
    EXPECT_EQ(Font::DefaultPath(), shipped / "fonts" / "DejaVuSans.ttf");
    EXPECT_TRUE(Font::LoadDefault().Ok());
    Engine::Paths::SetAssets(assets);
    fs::remove_all(shipped);
}

TEST(Font, LoadFailuresAreClear) {
    auto missing = Font::Load("/nonexistent/fonts/Nothing.ttf");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("not found"), std::string::npos);
    EXPECT_NE(missing.Error().find("/nonexistent/fonts/Nothing.ttf"), std::string::npos);

    auto directory = Font::Load("/usr/share/fonts");
    EXPECT_FALSE(directory.Ok());

    // A file that exists but is no font.
    auto notAFont = Font::Load(std::string(TARNFELL_SOURCE_DIR) + "/CMakeLists.txt");
    ASSERT_FALSE(notAFont.Ok());
    EXPECT_NE(notAFont.Error().find("CMakeLists.txt"), std::string::npos);
}

// Besides base letters this needs joined shapes such as U+FE91, the initial beh, because shaped
// text is made of those code points.
TEST(Font, DefaultFaceCoversLatinAndArabicPresentationForms) {
    REQUIRE_FONT(font);
    EXPECT_NE(font.Name().find("DejaVu Sans"), std::string::npos);
    for (char32_t c : {U'A', U'z', U'0', U'\u0628', U'\uFE91', U'\uFEFB', U'\uFE8D'}) {
        EXPECT_TRUE(font.HasGlyph(c)) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(font.HasGlyph(U'\U0010FFFD'));  // private use
}

TEST(Font, AdvancesScaleLinearlyAndSumToWidths) {
    REQUIRE_FONT(font);
    const float a10 = font.Advance(U'A', 10);
    ASSERT_GT(a10, 0);
    EXPECT_FLOAT_EQ(font.Advance(U'A', 20), 2 * a10);
    EXPECT_GT(font.Advance(U'W', 10), font.Advance(U'i', 10));
    // A and W are a pair that fonts often kern; the width must still be the plain sum of the
    // advances.
    EXPECT_FLOAT_EQ(font.Width(u"AW\uFEFB", 16),
                    font.Advance(U'A', 16) + font.Advance(U'W', 16) + font.Advance(U'\uFEFB', 16));
    EXPECT_EQ(font.Width(u"", 16), 0);
    // Controls, joiners and direction marks take no room.
    EXPECT_FLOAT_EQ(font.Width(u"A\n\u200D\u200F\u202BA", 16), 2 * font.Advance(U'A', 16));
    // A surrogate pair counts once, as the character it encodes.
    EXPECT_FLOAT_EQ(font.Width(u"\U0001F600", 16), font.Advance(U'\U0001F600', 16));
    EXPECT_EQ(font.Advance(U'A', 0), 0);
    EXPECT_EQ(font.Advance(U'A', -5), 0);
}

TEST(Font, VerticalMetrics) {
    REQUIRE_FONT(font);
    EXPECT_GT(font.Ascender(20), 0);
    EXPECT_LT(font.Descender(20), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline: 15 and -5
    // would make 20.
    EXPECT_GE(font.LineHeight(20), font.Ascender(20) - font.Descender(20) - 0.01f);
    EXPECT_FLOAT_EQ(font.LineHeight(40), 2 * font.LineHeight(20));
}

TEST(Font, RendersCoverageBitmaps) {
    REQUIRE_FONT(font);
    auto glyph = font.RenderGlyph(U'\uFEFB', 32);  // lam-alef ligature
    ASSERT_TRUE(glyph.Ok()) << glyph.Error();
    const Engine::GlyphBitmap& g = glyph.Value();
    EXPECT_GT(g.Width, 4);
    EXPECT_GT(g.Height, 4);
    EXPECT_LE(g.Height, 64);
    // One value per pixel with no padding between rows, which the index arithmetic below relies
    // on.
    ASSERT_EQ(g.Pixels.size(), static_cast<size_t>(g.Width) * g.Height);
    EXPECT_EQ(*std::max_element(g.Pixels.begin(), g.Pixels.end()), 255);
    EXPECT_GT(g.BearingY, 0);
    EXPECT_FLOAT_EQ(g.Advance, font.Advance(U'\uFEFB', 32));

    // 'T' has ink across its top row and a gap beside the stem on the bottom row.
    auto t = font.RenderGlyph(U'T', 40);
    ASSERT_TRUE(t.Ok());
    const auto& tp = t.Value();
    // Rows are stored top first. In a bitmap 24 wide and 30 high this reads index 3, in the left
    // arm of the bar, and the next check index 29 * 24 = 696, the bottom left corner.
    EXPECT_GT(tp.Pixels[static_cast<size_t>(tp.Width / 8)], 128);
    EXPECT_EQ(tp.Pixels[static_cast<size_t>(tp.Height - 1) * tp.Width], 0);

    auto space = font.RenderGlyph(U' ', 16);
    ASSERT_TRUE(space.Ok());
    // A glyph without ink is a success with no pixels, so callers must not take an empty bitmap
    // for a failure.
    EXPECT_TRUE(space.Value().Pixels.empty());
    EXPECT_GT(space.Value().Advance, 0);

    EXPECT_FALSE(font.RenderGlyph(U'A', 0).Ok());
    EXPECT_FALSE(font.RenderGlyph(U'A', 5000).Ok());
}

}  // namespace
