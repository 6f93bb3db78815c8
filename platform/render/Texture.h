#pragma once
// Images kept on the CPU as RGBA8 rows (bottom row first, as GL expects). The renderer uploads a
// texture when its version changes; headless runs never touch the GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Engine {

class Texture : public Object {
  public:
    Texture(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * height * 4) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8, `width * height * 4` bytes, row 0 at the bottom.
    std::vector<uint8_t>& Pixels() { return pixels_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Call after changing pixels so the renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }
    // False for textures whose pixels live only on the GPU (none today); copies then fail.
    bool isReadable = true;
    bool filterLinear = true;

  private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

// A rectangle of a texture, with the border used for nine-slice drawing.
class Sprite : public Object {
  public:
    std::shared_ptr<Texture> texture;
    Rect rect;                   // in texture pixels
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top, in pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

}  // namespace Engine
