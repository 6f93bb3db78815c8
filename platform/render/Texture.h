#pragma once
// Images kept on the CPU as RGBA8 rows (bottom row first, as GL expects). The renderer uploads a
// texture when its version changes; headless runs never touch the GPU.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // Pixels that `paint` writes into the zeroed buffer when they are first asked for: a picture
    // that is never drawn (headless runs, screens not shown) costs neither the work nor the memory.
    using Painter = std::function<void(std::vector<uint8_t>& rgba)>;
    Texture(int width, int height, Painter paint)
        : width_(width), height_(height), paint_(std::move(paint)) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8, `width * height * 4` bytes, row 0 at the bottom.
    std::vector<uint8_t>& Pixels() {
        Paint();
        return pixels_;
    }
    const std::vector<uint8_t>& Pixels() const {
        Paint();
        return pixels_;
    }
    // Call after changing pixels so the renderer uploads them again.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }
    // False for textures whose pixels live only on the GPU (none today); copies then fail.
    bool isReadable = true;
    bool filterLinear = true;

  private:
    void Paint() const {
        if (!paint_) return;  // set only at construction, so reading it needs no lock
        std::call_once(painted_, [this] {
            pixels_.assign(size_t(width_) * height_ * 4, 0);
            paint_(pixels_);
        });
    }
    int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    Painter paint_;
    mutable std::once_flag painted_;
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
