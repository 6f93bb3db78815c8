/*
 * Plays short fixture films into a texture and checks the pictures, the end and the errors.
 * Movie::Open refuses a film it cannot convert; an opened one is driven by rising times through
 * ShowFrameAt, whose answer tells whether a picture was shown. Ended is true after a normal finish
 * and after a failure alike, and the text of Error tells the two apart.
 */
#include "platform/video/Movie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/LoadedLibraries.h"

namespace {

namespace fs = std::filesystem;
using Engine::Movie;
using Engine::Texture;

fs::path Film(const std::string& name) {
    return fs::path(TARNFELL_SOURCE_DIR) / "tests/platform/video/fixtures/streaming" / name;
}

// The colour at the middle of the texture, as "r g b" rounded to the nearest of 0 and 255.
std::string Middle(const Texture& t) {
    // Four bytes a pixel, row after row: for 32×32 this is (16 * 32 + 16) * 4 = 2112. The loop
    // below leaves out the fourth byte.
    const size_t at = (size_t(t.height() / 2) * t.width() + t.width() / 2) * 4;
    std::string rgb;
    // The threshold absorbs the small colour errors that video coding and conversion bring, so a
    // red of 250 still reads as 255.
    for (int c = 0; c < 3; ++c)
        rgb += std::string(c ? " " : "") + (t.Pixels()[at + c] > 127 ? "255" : "0");
    return rgb;
}

// First in this file: a run of every test in one process has opened no film before it.
TEST(Movie, TheDecoderIsLoadedOnlyWhenAFilmIsOpened) {
    EXPECT_FALSE(Loaded("libavcodec")) << "linked: every start of the program would load it";
    ASSERT_TRUE(Movie::Open(Film("Resized.mkv")));
    EXPECT_TRUE(Loaded("libavcodec"));
}

TEST(Movie, PicturesThatChangeSizeAndFormatMidwayAreFittedToTheFilmsTexture) {
    auto opened = Movie::Open(Film("Resized.mkv"));
    ASSERT_TRUE(opened) << opened.Error();
    Movie& movie = *opened.Value();
    ASSERT_EQ(movie.width(), 32);
    ASSERT_EQ(movie.height(), 32);
    Texture texture(32, 32);
    // Red 32×32, then green 48×64 in another pixel format, then blue 16×16, half a second each.
    const struct {
        // Each time lies well inside its half second, 0.7 between 0.5 and 1.0 for instance, so
        // rounding of frame times cannot pick a neighbouring colour.
        double at;
        const char* colour;
    } seen[] = {{0.2, "255 0 0"}, {0.7, "0 255 0"}, {1.2, "0 0 255"}};
    for (const auto& s : seen) {
        EXPECT_TRUE(movie.ShowFrameAt(s.at, texture)) << s.at;
        EXPECT_EQ(Middle(texture), s.colour) << s.at;
        EXPECT_EQ(movie.width(), 32) << "the film keeps the size it was opened with";
    }
    // Far past the 1.5 s of film: a normal end, which leaves no error.
    movie.ShowFrameAt(10, texture);
    EXPECT_TRUE(movie.Ended());
    EXPECT_EQ(movie.Error(), "");
}

TEST(Movie, APictureWeCannotShowStopsTheFilmWithItsReason) {
    auto opened = Movie::Open(Film("Oversized.mkv"));
    ASSERT_TRUE(opened) << opened.Error();
    Movie& movie = *opened.Value();
    Texture texture(16, 16);
    EXPECT_TRUE(movie.ShowFrameAt(0.2, texture));
    EXPECT_FALSE(movie.Ended());
    EXPECT_FALSE(movie.ShowFrameAt(0.7, texture)) << "the next pictures are 9000 wide";
    EXPECT_TRUE(movie.Ended());
    EXPECT_NE(movie.Error().find("picture size we do not show"), std::string::npos)
        << movie.Error();
    // The failure is final: a later time does not start the film again.
    EXPECT_FALSE(movie.ShowFrameAt(1.2, texture));
}

TEST(Movie, FilmsWithoutAPixelFormatWeCanConvertAreRefused) {
    for (const char* name : {"NoFormat.webm", "Y411.avi"}) {
        auto opened = Movie::Open(Film(name));
        ASSERT_FALSE(opened) << name;
        EXPECT_NE(opened.Error().find("format we cannot convert"), std::string::npos)
            << opened.Error();
    }
}

}  // namespace
