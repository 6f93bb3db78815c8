/*
 * Saves small pictures as PNG and loads them back, in a folder named after the running test.
 * Pixels are kept bottom row first in memory while a PNG starts with the top row, so one test also
 * reads the file through libpng directly to check the flip. The other test checks that failed
 * saves and loads give a reason and that an existing file survives a failed save.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/Image.h"

using namespace Engine;

namespace {

class PngFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tarnfell-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir;
};

// Pixel i is (40i, 255 - 40i, i, 255 - i), so no two pixels match and a swapped row, column or
// channel shows up. With i at most 5, the values stay within a byte.
Image Sample() {
    Image img(3, 2);
    for (int i = 0; i < 6; ++i) {
        img.pixels[i * 4 + 0] = uint8_t(i * 40);
        img.pixels[i * 4 + 1] = uint8_t(255 - i * 40);
        img.pixels[i * 4 + 2] = uint8_t(i);
        img.pixels[i * 4 + 3] = uint8_t(255 - i);
    }
    return img;
}

TEST_F(PngFiles, SavedPicturesReadBackAndShowTheTopRowFirst) {
    Image img = Sample();
    auto saved = SavePng(Path("shot.png"), img);
    ASSERT_TRUE(saved) << saved.Error();
    auto loaded = LoadPng(Path("shot.png"));
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().width, 3);
    EXPECT_EQ(loaded.Value().height, 2);
    EXPECT_EQ(loaded.Value().pixels, img.pixels);
    // Column 2 of row 1 is pixel 1 * 3 + 2 = 5, hence 200, 55, 5, 250.
    EXPECT_EQ(img.Pixel(2, 1), (std::array<uint8_t, 4>{200, 55, 5, 250}));
    // Column 3 lies outside a width of 3 and reads as transparent black.
    EXPECT_EQ(img.Pixel(3, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));

    // Read as any viewer would: the file's first row is our top row (y = 1).
    png_image png;
    // libpng's simplified API requires a zeroed struct with its version set before reading begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, Path("shot.png").c_str()));
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format as well as on
    // the dimensions.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rows.data(), 0, nullptr));
    // A row is 3 pixels of 4 bytes, so row y = 1 starts at byte 12 in memory.
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + 12, img.pixels.begin() + 12));
    EXPECT_FALSE(std::filesystem::exists(Path("shot.png") + ".tmp-" + std::to_string(getpid())));
}

TEST_F(PngFiles, FailuresSayWhyAndKeepTheOldFile) {
    ASSERT_TRUE(SavePng(Path("keep.png"), Sample()));
    std::string before = Slurp(Path("keep.png"));

    Image broken(4, 4);
    // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes; cutting it to 10 gives the mismatch the message
    // must state.
    broken.pixels.resize(10);
    auto r = SavePng(Path("keep.png"), broken);
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("10 bytes of pixels, not 64"), std::string::npos) << r.Error();
    EXPECT_FALSE(SavePng(Path("keep.png"), Image{}));
    EXPECT_EQ(Slurp(Path("keep.png")), before);

    auto missingDir = SavePng(Path("no/such/dir/x.png"), Sample());
    ASSERT_FALSE(missingDir);
    EXPECT_NE(missingDir.Error().find("x.png"), std::string::npos);

    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadPng runs.
    std::ofstream(Path("text.png")) << "not a picture";
    auto notPng = LoadPng(Path("text.png"));
    ASSERT_FALSE(notPng);
    EXPECT_NE(notPng.Error().find("cannot read"), std::string::npos);
    EXPECT_FALSE(LoadPng(Path("absent.png")));
}

}  // namespace
