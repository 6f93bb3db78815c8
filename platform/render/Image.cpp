#include "platform/render/Image.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/SharedLibrary.h"

namespace Engine {

namespace {

#define TARNFELL_PNG_FUNCTIONS(X)     \
    X(png_image_write_to_file)        \
    X(png_image_begin_read_from_file) \
    X(png_image_finish_read)          \
    X(png_image_free)

// libpng, opened by the first picture written or read (most commands do neither).
struct Libpng {
    TARNFELL_PNG_FUNCTIONS(TARNFELL_LIBRARY_MEMBER)
    std::string why;  // empty when the library and every function were found
};

// The file of the release the program was built with.
constexpr const char* kLibpng = "libpng" TARNFELL_LIBRARY_SYMBOL(
    PNG_LIBPNG_VER_DLLNUM) ".so." TARNFELL_LIBRARY_SYMBOL(PNG_LIBPNG_VER_SONUM);

const Libpng& Png() {
    static const Libpng png = [] {  // thread-safe, once
        Libpng p;
        SharedLibraries libraries;
#define TARNFELL_PNG_FIND(name) p.name = TARNFELL_LIBRARY_FIND(libraries, kLibpng, name);
        TARNFELL_PNG_FUNCTIONS(TARNFELL_PNG_FIND)
#undef TARNFELL_PNG_FIND
        p.why = libraries.Why("libpng");
        return p;
    }();
    return png;
}

// Larger pictures are refused rather than allocated (a broken or hostile file could claim any
// size in its header).
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

}  // namespace

std::array<uint8_t, 4> Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel and no padding between rows: in a picture 4 wide, (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36.
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    // The pixels vector is public and can disagree with width and height, so the index is checked
    // against the real buffer too.
    if (i + 4 > pixels.size()) return {0, 0, 0, 0};
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

Result<void> SavePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0)
        return Failure{"cannot save " + path + ": the image is empty"};
    if (uint64_t(image.width) * uint64_t(image.height) > kMaxPixels)
        return Failure{"cannot save " + path + ": the image is too large"};
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        return Failure{"cannot save " + path + ": the image has " +
                       std::to_string(image.pixels.size()) + " bytes of pixels, not " +
                       std::to_string(size_t(image.width) * size_t(image.height) * 4)};

    if (!Png().why.empty()) return Failure{"cannot save " + path + ": " + Png().why};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Unfiltered, lightly compressed: a 540 x 960 frame is written in a fifth of the time (7
    // instead of 39 ms, most of a screenshot's own work) for a file 10 to 20 % larger.
    png.flags = PNG_IMAGE_FLAG_FAST;

    // Write beside the target, then rename over it, so a failure never leaves half a file.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    // A negative stride hands libpng our bottom-first rows top row first.
    png_int_32 stride = -png_int_32(image.width * 4);
    int ok =
        Png().png_image_write_to_file(&png, temp.c_str(), 0, image.pixels.data(), stride, nullptr);
    std::string reason = png.message;
    Png().png_image_free(&png);
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        if (reason.empty()) reason = std::strerror(errno);
        return Failure{"cannot save " + path + ": " + reason};
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Failure{"cannot save " + path + ": " + ec.message()};
    }
    return {};
}

Result<Image> LoadPng(const std::string& path) {
    if (!Png().why.empty()) return Failure{"cannot read " + path + ": " + Png().why};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!Png().png_image_begin_read_from_file(&png, path.c_str())) {
        std::string reason = png.message;
        Png().png_image_free(&png);
        return Failure{"cannot read " + path + ": " + reason};
    }
    if (png.width == 0 || png.height == 0 || uint64_t(png.width) * png.height > kMaxPixels) {
        Png().png_image_free(&png);
        return Failure{"cannot read " + path + ": unsupported picture size"};
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(int(png.width), int(png.height));
    png_int_32 stride = -png_int_32(png.width * 4);
    if (!Png().png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr)) {
        std::string reason = png.message;
        Png().png_image_free(&png);
        return Failure{"cannot read " + path + ": " + reason};
    }
    Png().png_image_free(&png);
    return image;
}

}  // namespace Engine
