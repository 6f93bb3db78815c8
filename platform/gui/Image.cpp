/*
 * Turns a sprite or a plain texture into quads that fill the element's rectangle.
 * Image::PopulateQuads picks one of four builders by image type and falls back to Simple when the
 * sprite lacks what the type needs. The builders share SpriteUv, which finds the sprite's part of
 * its texture, and PixelsPerUnit, which converts sprite pixels to local units. RawImage skips
 * sprites and draws its texture through uvRect.
 */
#include "platform/gui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

constexpr float kPi = 3.14159265358979f;

struct UvRect {
    Vector2 min{0, 0}, max{1, 1};
};

// Converts the sprite's pixel rectangle to texture coordinates: 32 pixels starting at x = 64 in a
// texture 256 wide give u from 0.25 to 0.375. Without a usable texture it returns the full 0 to 1
// range, which also avoids dividing by zero.
UvRect SpriteUv(const Sprite* sprite) {
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0 ||
        sprite->texture->height() <= 0)
        return {};
    float w = float(sprite->texture->width()), h = float(sprite->texture->height());
    return {Vector2(sprite->rect.x / w, sprite->rect.y / h),
            Vector2((sprite->rect.x + sprite->rect.width) / w,
                    (sprite->rect.y + sprite->rect.height) / h)};
}

LocalQuad Quad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color color,
               const Texture* texture) {
    LocalQuad q;
    q.pos[0] = lo;
    q.pos[1] = {hi.x, lo.y};
    q.pos[2] = hi;
    q.pos[3] = {lo.x, hi.y};
    q.uv[0] = uvLo;
    q.uv[1] = {uvHi.x, uvLo.y};
    q.uv[2] = uvHi;
    q.uv[3] = {uvLo.x, uvHi.y};
    q.color = color;
    q.texture = texture;
    return q;
}

// The point where a ray from `c` at `angle` (radians) leaves the rectangle.
Vector2 RayExit(const Rect& r, Vector2 c, float angle) {
    Vector2 d(std::cos(angle), std::sin(angle));
    // Each side the ray heads towards gives a distance, and the smallest is where it leaves.
    // Directions almost parallel to a side skip that side, so nothing is divided by a value near
    // zero.
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    if (!std::isfinite(t) || t < 0) t = 0;
    return c + d * t;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.f, 1.f);
}

// Sprite pixels per local unit, with 100 as the neutral setting. A sprite at 200 gives 2, so 64 of
// its pixels cover 32 units. Zero or negative settings fall back to the defaults, which keeps the
// result above zero for the callers that divide by it.
float Image::PixelsPerUnit() const {
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
    float multiplier = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f;
    return ppu / 100.f * multiplier;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform())
        rt->sizeDelta = Vector2(sprite->rect.width, sprite->rect.height) / PixelsPerUnit();
}

float Image::preferredWidth() const {
    if (!sprite) return 0;
    // Sliced and tiled images can stretch or repeat their middle, so they only ask for room for
    // their borders.
    if (type == ImageType::Sliced || type == ImageType::Tiled)
        return (sprite->border.x + sprite->border.z) / PixelsPerUnit();
    return sprite->rect.width / PixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite) return 0;
    if (type == ImageType::Sliced || type == ImageType::Tiled)
        return (sprite->border.y + sprite->border.w) / PixelsPerUnit();
    return sprite->rect.height / PixelsPerUnit();
}

void Image::PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext&) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    bool hasBorder = sprite && sprite->border != Vector4(0);
    // Sliced and Tiled dereference the sprite without checking it, so these conditions are what
    // protects them. Simple and Filled accept a null sprite and draw plain colour.
    switch (type) {
        case ImageType::Sliced:
            if (hasBorder) return Sliced(out, r);
            break;
        case ImageType::Tiled:
            if (sprite) return Tiled(out, r);
            break;
        case ImageType::Filled:
            return Filled(out, r);
        case ImageType::Simple:
            break;
    }
    Simple(out, r);
}

void Image::Simple(std::vector<LocalQuad>& out, const Rect& rect) const {
    Rect r = rect;
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
        // The spare room is split by the pivot. A square sprite in a 200 x 100 rectangle becomes
        // 100 wide, and with pivot.x at 0.5 it moves 50 to the right.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    UvRect uv = SpriteUv(sprite.get());
    out.push_back(
        Quad(r.min(), r.max(), uv.min, uv.max, color, sprite ? sprite->texture.get() : nullptr));
}

void Image::Sliced(std::vector<LocalQuad>& out, const Rect& r) const {
    UvRect uv = SpriteUv(sprite.get());
    const Texture* tex = sprite->texture.get();
    Vector4 b = sprite->border / PixelsPerUnit();  // left, bottom, right, top
    // Borders larger than the rectangle shrink together, keeping their proportions.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // Borders of 30 and 10 in a rectangle 20 wide give k = 0.5, so they become 15 and 5 and
        // the middle column vanishes.
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    float tw = tex ? float(tex->width()) : 1, th = tex ? float(tex->height()) : 1;
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // Texture coordinates use the original border in pixels, not the shrunken one, so a squeezed
    // corner still shows its whole artwork.
    float us[4] = {uv.min.x, uv.min.x + sprite->border.x / tw, uv.max.x - sprite->border.z / tw,
                   uv.max.x};
    float vs[4] = {uv.min.y, uv.min.y + sprite->border.y / th, uv.max.y - sprite->border.w / th,
                   uv.max.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Drops empty cells, such as those of a side without a border.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            out.push_back(Quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                               {us[x + 1], vs[y + 1]}, color, tex));
        }
}

void Image::Tiled(std::vector<LocalQuad>& out, const Rect& r) const {
    UvRect uv = SpriteUv(sprite.get());
    Vector2 tile = Vector2(sprite->rect.width, sprite->rect.height) / PixelsPerUnit();
    // Limits the number of quads: tiles of 5 x 5 in a 1000 x 1000 rectangle would need 40000, so
    // the sprite is stretched once instead.
    if (tile.x <= 0 || tile.y <= 0 || (r.width / tile.x) * (r.height / tile.y) > 10000)
        return Simple(out, r);
    const Texture* tex = sprite->texture.get();
    // The small margin keeps rounding in the repeated addition from adding a sliver of a tile at
    // the far edge.
    for (float y = r.y; y < r.y + r.height - 1e-4f; y += tile.y)
        for (float x = r.x; x < r.x + r.width - 1e-4f; x += tile.x) {
            Vector2 hi(std::min(x + tile.x, r.x + r.width), std::min(y + tile.y, r.y + r.height));
            // Tiles at the far edges are cut, not squeezed. With tiles 40 wide in a rectangle 100
            // wide, the third is 20 wide, so part.x is 0.5 and it samples the left half of the
            // sprite.
            Vector2 part = (hi - Vector2(x, y)) / tile;
            out.push_back(Quad({x, y}, hi, uv.min, uv.min + (uv.max - uv.min) * part, color, tex));
        }
}

void Image::Filled(std::vector<LocalQuad>& out, const Rect& r) const {
    // Clamped again here because fillAmount is a public field and can be set without
    // SetFillAmount.
    float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0) return;
    UvRect uv = SpriteUv(sprite.get());
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    // Maps a point by its place in the whole rectangle, so a partial fill uncovers the picture
    // instead of squeezing it.
    auto uvAt = [&](Vector2 p) {
        Vector2 t((p.x - r.x) / r.width, (p.y - r.y) / r.height);
        return uv.min + (uv.max - uv.min) * t;
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 lo = r.min(), hi = r.max();
        // An amount of 0.25 on a width of 200 keeps 50 units, at the right end if fillOrigin is 1
        // and at the left end for any other value.
        float size = (hi[axis] - lo[axis]) * amount;
        if (fillOrigin == 1)
            lo[axis] = hi[axis] - size;
        else
            hi[axis] = lo[axis] + size;
        out.push_back(Quad(lo, hi, uvAt(lo), uvAt(hi), color, tex));
        return;
    }
    // Radial fills: a sweep around a centre, cut into triangles at the rectangle's corners so
    // each piece's outer edge is straight.
    int origin = ((fillOrigin % 4) + 4) % 4;
    Vector2 center;
    float inward, span;
    if (fillMethod == FillMethod::Radial360) {
        center = r.center();
        // Origins 0 to 3 mean bottom, right, top and left here, but bottom, left, top and right in
        // the half-circle table below.
        static const float starts[4] = {-90, 0, 90, 180};
        inward = starts[origin];
        span = 360;
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float in[4] = {90, 0, -90, 180};
        center = r.min() + r.size() * edges[origin];
        inward = in[origin];
        span = 180;
    } else {
        // Corners run bottom-left, top-left, top-right, bottom-right, and each angle points from
        // its corner into the rectangle.
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float in[4] = {45, -45, -135, 135};
        center = r.min() + r.size() * corners[origin];
        inward = in[origin];
        span = 90;
    }
    // Angles grow counter-clockwise, so a clockwise fill runs backwards. For a half circle from
    // the bottom, inward is 90, so a clockwise sweep starts at 180 on the left and passes over the
    // top to the right.
    float dir = fillClockwise ? -1.f : 1.f;
    // A full circle starts where its origin points; half and quarter sweeps start at one side.
    float start = span >= 360 ? inward : inward - dir * span / 2;
    float sweep = span * amount;
    std::vector<float> steps{0, sweep};
    for (Vector2 corner :
         {r.min(), Vector2(r.x + r.width, r.y), r.max(), Vector2(r.x, r.y + r.height)}) {
        // A quarter fill is centred on a corner, and that corner has no direction from itself.
        if (glm::length(corner - center) < 1e-4f) continue;
        float a = std::atan2(corner.y - center.y, corner.x - center.x) * 180 / kPi;
        // Degrees from the start to this corner, measured along the sweep. In a square filled
        // clockwise from the top, start is 90 and the top-right corner at 45 gives 45. The
        // top-left one at 135 gives -45, which wraps to 315. With an amount of 0.25 the sweep is
        // 90, so only the first becomes a cut.
        float s = std::fmod(dir * (a - start), 360.f);
        if (s < 0) s += 360;
        if (s > 1e-3f && s < sweep - 1e-3f) steps.push_back(s);
    }
    // Corners were added in rectangle order, while the loop below needs neighbouring steps to
    // bound one piece.
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        float a0 = (start + dir * steps[i]) * kPi / 180,
              a1 = (start + dir * steps[i + 1]) * kPi / 180;
        Vector2 p0 = RayExit(r, center, a0), p1 = RayExit(r, center, a1);
        LocalQuad q;
        Vector2 pts[4] = {center, p0, p1, p1};
        for (int k = 0; k < 4; ++k) {
            q.pos[k] = pts[k];
            q.uv[k] = uvAt(pts[k]);
        }
        q.color = color;
        q.texture = tex;
        out.push_back(q);
    }
}

void Image::Reflect(TypeBuilder& t) {
    Graphic::Reflect(t);
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillCenter", &Image::fillCenter);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    t.Method("SetFillAmount", &Image::SetFillAmount);
}

void RawImage::PopulateQuads(std::vector<LocalQuad>& out, const GraphicContext&) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    out.push_back(Quad(r.min(), r.max(), uvRect.min(), uvRect.max(), color, texture.get()));
}

void RawImage::Reflect(TypeBuilder& t) {
    Graphic::Reflect(t);
    t.Field("texture", &RawImage::texture);
}

}  // namespace Engine::UI
