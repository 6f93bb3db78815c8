#pragma once
// Image: a sprite, or a plain colour without one, drawn over the element's rectangle.
//   Simple  the sprite stretched over the rectangle (kept in proportion with preserveAspect)
//   Sliced  nine-slice: corners at their size, edges and centre stretched
//   Tiled   the sprite repeated at its size from the bottom-left corner
//   Filled  a part of the sprite: horizontal, vertical or radial, by fillAmount
// RawImage draws a texture (or part of one, uvRect) without a sprite.
#include <memory>

#include "platform/engine/EnumNames.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Sprites.h"
#include "platform/gui/UiTypes.h"

namespace Engine::UI {

class Image : public Graphic, public ILayoutElement {
  public:
    enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the
    // corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the edge 0
    // bottom, 1 left, 2 top, 3 right; Radial360 where the sweep starts, 0 bottom, 1 right,
    // 2 top, 3 left.

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext& ctx) override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    static void Reflect(TypeBuilder& t);

  private:
    float PixelsPerUnit() const;
    void Simple(std::vector<LocalQuad>& out, const Rect& r) const;
    void Sliced(std::vector<LocalQuad>& out, const Rect& r) const;
    void Tiled(std::vector<LocalQuad>& out, const Rect& r) const;
    void Filled(std::vector<LocalQuad>& out, const Rect& r) const;
};

class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext& ctx) override;
    static void Reflect(TypeBuilder& t);
};

TARNFELL_ENUM(Image::ImageType, {Image::ImageType::Simple, "Simple"},
                  {Image::ImageType::Sliced, "Sliced"}, {Image::ImageType::Tiled, "Tiled"},
                  {Image::ImageType::Filled, "Filled"})
TARNFELL_ENUM(Image::FillMethod, {Image::FillMethod::Horizontal, "Horizontal"},
                  {Image::FillMethod::Vertical, "Vertical"},
                  {Image::FillMethod::Radial90, "Radial90"},
                  {Image::FillMethod::Radial180, "Radial180"},
                  {Image::FillMethod::Radial360, "Radial360"})

}  // namespace Engine::UI
