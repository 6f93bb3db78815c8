#pragma once
// RGBA8 pictures on the CPU (screenshots) and their PNG files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Result.h"

namespace Engine {

struct Image {
    int width = 0, height = 0;
    // RGBA8, width * height * 4 bytes, row 0 at the bottom (like textures and screen points).
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4) {}
    // The pixel at (x, y), y counted from the bottom. Out of range reads as all zero.
    std::array<uint8_t, 4> Pixel(int x, int y) const;
};

// Writes `image` as an 8-bit RGBA PNG (top row first, as PNG viewers show it). The file appears
// whole or not at all: a failed write leaves an older file at `path` as it was.
Result<void> SavePng(const std::string& path, const Image& image);
// Reads any PNG into RGBA8, row 0 at the bottom.
Result<Image> LoadPng(const std::string& path);

}  // namespace Engine
