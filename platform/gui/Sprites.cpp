/*
 * Paints the built-in icons, panels and flags from shape formulas, and lets sprite and texture
 * fields be saved and loaded. Makers maps a path to a function that records fills in a Picture and
 * wraps it in a Sprite; the pixels are painted later, when the texture asks for them. The loader
 * installed by RegisterLoader calls Create and notes the sprite's instance id and path in the
 * mutex-guarded Registry. The field codecs use that to write a loaded sprite as its path, and
 * other sprites and textures as an instance id that works while the object lives.
 */
#include "platform/gui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Resources.h"

namespace Engine::UI {

namespace {

constexpr float kPi = 3.14159265358979f;
const char* kFlagsFolder = "Flags-Shiny-64/";

// A picture painted with anti-aliased shapes (4 x 4 samples a pixel), y up like textures. The
// fills are kept and painted when the texture's pixels are first needed.
class Picture {
  public:
    Picture(int w, int h) : w_(w), h_(h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    using Shape = std::function<bool(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    void Fill(const Shape& inside, Color c) {
        Fill(inside, [c](float, float) { return c; });
    }
    // Paints `paint` where `inside` holds, blending over what is there.
    void Fill(const Shape& inside, const Paint& paint) { fills_.emplace_back(inside, paint); }
    // The callback holds its own copy of the size and the fills, so the texture can outlive the
    // Picture, and a Fill added after this call does not reach it. The buffer handed to the
    // callback must already hold w * h * 4 bytes.
    std::shared_ptr<Texture> ToTexture(const std::string& name) const {
        auto tex = std::make_shared<Texture>(
            w_, h_, [w = w_, h = h_, fills = fills_](std::vector<uint8_t>& out) {
                // Unpainted pixels are white with zero alpha, so filtering across the edge of a
                // white icon mixes in no darker colour.
                std::vector<Color> px(size_t(w) * h, Color{1, 1, 1, 0});
                // Fills are painted in the order they were added, so later ones cover earlier
                // ones.
                for (const auto& [inside, paint] : fills)
                    Draw(px, w, h, inside, paint);
                for (size_t i = 0; i < px.size(); ++i) {
                    const Color& c = px[i];
                    out[i * 4 + 0] = To8(c.r);
                    out[i * 4 + 1] = To8(c.g);
                    out[i * 4 + 2] = To8(c.b);
                    out[i * 4 + 3] = To8(c.a);
                }
            });
        tex->SetName(name);
        return tex;
    }

  private:
    static void Draw(std::vector<Color>& px, int w, int h, const Shape& inside,
                     const Paint& paint) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color sum{0, 0, 0, 0};
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit at the centres of a 4 x 4 grid: pixel 10 is tested at
                        // 10.125, 10.375, 10.625 and 10.875.
                        float fx = x + (sx + 0.5f) / 4, fy = y + (sy + 0.5f) / 4;
                        if (!inside(fx, fy)) continue;
                        Color c = paint(fx, fy);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                        ++hits;
                    }
                if (hits == 0) continue;
                // The colour is averaged over the hits alone, so missed samples lower the coverage
                // and do not darken the edge. With 8 hits of an opaque paint the pixel is blended
                // at 0.5; with a paint of alpha 0.5, at 0.25.
                Color c{sum.r / hits, sum.g / hits, sum.b / hits, sum.a / hits};
                Over(px[size_t(y) * w + x], c, c.a * hits / 16.f);
            }
    }
    static uint8_t To8(float v) {
        // Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the cast from wrapping.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    }
    // Source-over blending with colours not premultiplied by alpha. `a` already includes the
    // source's alpha and its coverage, so src.a is not read. Over a fully transparent pixel the
    // result is the source colour itself, with none of the white underneath.
    static void Over(Color& dst, Color src, float a) {
        float outA = a + dst.a * (1 - a);
        // Two transparent layers would divide zero by zero in mix.
        if (outA <= 0) return;
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }
    int w_, h_;
    std::vector<std::pair<Shape, Paint>> fills_;
};

Picture::Shape RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        // The nearest point of the rectangle shrunk by r on each side; the sample must lie within
        // r of it, which rounds the corners and leaves the sides straight. With a 64 square and r
        // 16, the point (2, 2) is measured from (16, 16): 392 is more than 256, so it is outside.
        // The rectangle must be at least 2r wide and high, or the clamp's bounds cross.
        float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 &&
               (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}
Picture::Shape Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
Picture::Shape Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Picture::Shape Ring(float cx, float cy, float r0, float r1) {
    return [=](float x, float y) {
        // Squared distances are compared, which saves a square root for each sample.
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
    };
}
Picture::Shape Stroke(Vector2 a, Vector2 b, float halfWidth) {
    return [=](float x, float y) {
        Vector2 p(x, y), ab = b - a;
        // Finds the nearest point on the segment; the clamp to 0..1 is what gives the stroke round
        // ends. The two ends must differ, since equal ones divide by zero.
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
        return glm::length(p - (a + ab * t)) <= halfWidth;
    };
}
Picture::Shape Polygon(std::vector<Vector2> pts) {
    return [pts = std::move(pts)](float x, float y) {
        // Even-odd test: each edge crossed by a ray going right from the point flips the answer.
        // The comparison of both ends with y skips horizontal edges, so the division below it
        // never has a zero divisor. An empty list gives false, as the loop does not run.
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        return in;
    };
}
Picture::Shape Either(Picture::Shape a, Picture::Shape b) {
    // Joining shapes before painting matters at seams: two fills that each cover a different half
    // of a pixel blend to 0.5 + 0.5 * 0.5 = 0.75, while the union covers it fully.
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}

// The rounded head of the bullet icons over the casing's top (y 38), `inset` pixels inside it.
Picture::Shape BulletTip(float inset) {
    return [=](float x, float y) {
        // The upper half of an ellipse centred at (16, 38): with inset 0 it reaches y 62, with
        // inset 3 it reaches 59. The inset must stay below 8, the half width.
        float dx = (x - 16) / (8 - inset), dy = (y - 38) / (24 - inset);
        return y >= 38 && dx * dx + dy * dy <= 1;
    };
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and goes counter-clockwise, switching between the outer and inner
        // radius. Five points give ten corners, 36 degrees apart.
        float a = kPi / 2 + i * kPi / points;
        float r = i % 2 == 0 ? outer : inner;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

const Color kWhite{1, 1, 1, 1};
const Color kGold{1.f, 0.78f, 0.2f, 1};

std::shared_ptr<Sprite> MakeSprite(const Picture& pic, const std::string& name,
                                   Vector4 border = Vector4(0)) {
    auto sprite = std::make_shared<Sprite>();
    sprite->SetName(name);
    // Recording the fills is all the painting work done here, so making a sprite stays cheap until
    // its pixels are needed.
    sprite->texture = pic.ToTexture(name);
    sprite->rect = Rect{0, 0, float(pic.width()), float(pic.height())};
    sprite->border = border;
    return sprite;
}

// An arrow pointing right, turned by `quarterTurns` counter-clockwise.
Picture Arrow(int quarterTurns) {
    Picture pic(64, 64);
    auto head = Polygon({{32, 10}, {58, 32}, {32, 54}});
    auto shaft = Box(8, 25, 36, 39);
    auto right = Either(head, shaft);
    pic.Fill(
        [=](float x, float y) {
            // The sample is turned backwards instead of the shape. With one turn, (32, 58) has u 0
            // and v 26, which become 26 and 0, so it is tested as (58, 32), the tip: the arrow
            // points up.
            float u = x - 32, v = y - 32;
            for (int i = 0; i < quarterTurns; ++i) {
                float t = u;
                u = v;
                v = -t;
            }
            return right(u + 32, v + 32);
        },
        kWhite);
    return pic;
}

// Flags: a rounded, glossy 60 x 42 field centred on a 64 x 64 picture. `paint` gets u, v in
// 0..1 over the field (v up) and the field's size in pixels.
using FlagPaint = std::function<Color(float u, float v)>;
constexpr float kFlagX0 = 2, kFlagY0 = 11, kFlagW = 60, kFlagH = 42;

Picture Flag(const FlagPaint& paint) {
    Picture pic(64, 64);
    pic.Fill(RoundRect(kFlagX0, kFlagY0, kFlagX0 + kFlagW, kFlagY0 + kFlagH, 4),
             [paint](float x, float y) {
                 // The rounded rectangle has already bounded x and y, so u and v stay within 0..1.
                 float u = (x - kFlagX0) / kFlagW, v = (y - kFlagY0) / kFlagH;
                 Color c = paint(u, v);
                 // The shine: a soft light over the upper part.
                 float shine = v > 0.55f ? 0.2f * (v - 0.55f) / 0.45f : 0.f;
                 // The shine starts at v 0.55 and grows to a 0.2 mix of white at the top edge; at
                 // v 0.775 it is 0.1.
                 c = Color::Lerp(c, kWhite, shine);
                 // The flag is opaque inside its outline whatever alpha the paint returned.
                 c.a = 1;
                 return c;
             });
    return pic;
}

Color Rgb(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

Color Bands(float t, Color a, Color b, Color c) {
    // The first colour belongs to the low end: the bottom band when t is v, the left band when t
    // is u.
    return t < 1.f / 3 ? a : t < 2.f / 3 ? b : c;
}

const std::map<std::string, FlagPaint>& Flags() {
    // Built on the first call; C++ makes the initialisation of a local static happen once even
    // when threads race to it.
    static const std::map<std::string, FlagPaint> flags = [] {
        std::map<std::string, FlagPaint> f;
        Color white = kWhite, black = Rgb(20, 20, 20);
        f["SA"] = [=](float u, float v) {
            Color green = Rgb(0, 108, 53);
            // A thin line with upright strokes above it. The strokes repeat every 1/16 of the
            // width, 3.75 pixels, and each is about one pixel wide.
            bool script = u > 0.2f && u < 0.8f &&
                          ((v > 0.52f && v < 0.56f) ||
                           (v > 0.52f && v < 0.72f && std::fmod(u * 16, 1.f) < 0.28f));
            bool sword = (u > 0.22f && u < 0.74f && v > 0.31f && v < 0.36f) ||
                         (u > 0.7f && u < 0.74f && v > 0.27f && v < 0.42f);
            return script || sword ? white : green;
        };
        f["GB"] = [=](float u, float v) {
            Color blue = Rgb(1, 33, 105), red = Rgb(200, 16, 46);
            // Distances are taken in pixels, so the arms have the same thickness in both
            // directions although the field is wider than it is high.
            float x = u * kFlagW, y = v * kFlagH;
            float len = std::sqrt(kFlagW * kFlagW + kFlagH * kFlagH);
            // The distance at right angles from the point to one diagonal; the next line does the
            // same for the other.
            float d1 = std::abs(y * kFlagW - x * kFlagH) / len;
            float d2 = std::abs((kFlagH - y) * kFlagW - x * kFlagH) / len;
            float dx = std::abs(x - kFlagW / 2), dy = std::abs(y - kFlagH / 2);
            // The order of the tests does the layering: the upright cross and its white edge are
            // settled before the diagonals are looked at, so they lie on top.
            if (dx < 4.2f || dy < 4.2f) return red;
            if (dx < 7 || dy < 7) return white;
            float d = std::min(d1, d2);
            if (d < 1.6f) return red;
            if (d < 4.2f) return white;
            return blue;
        };
        f["US"] = [=](float u, float v) {
            Color red = Rgb(178, 34, 52), blue = Rgb(60, 59, 110);
            // The blue corner covers the upper 7 of the 13 stripes, hence its lower edge at 6/13.
            if (u < 0.4f && v > 6.f / 13) {
                // Splits the corner into 6 by 5 cells; fu and fv are offsets from the cell's
                // centre, so each cell gets one dot with a radius of about a quarter of a cell.
                float cu = u / 0.4f * 6, cv = (v - 6.f / 13) / (7.f / 13) * 5;
                float fu = cu - std::floor(cu) - 0.5f, fv = cv - std::floor(cv) - 0.5f;
                return fu * fu + fv * fv < 0.07f ? white : blue;
            }
            // Counted from the top, so stripes 0 and 12 are both red.
            int stripe = static_cast<int>((1 - v) * 13);
            return stripe % 2 == 0 ? red : white;
        };
        f["EG"] = [=](float u, float v) {
            // Scaling by width over height measures both offsets in field heights; without it the
            // disc would be an oval. Its radius comes to about 4.6 pixels.
            float du = (u - 0.5f) * kFlagW / kFlagH, dv = v - 0.5f;
            if (du * du + dv * dv < 0.012f) return Rgb(192, 147, 0);
            return Bands(v, black, white, Rgb(206, 17, 38));
        };
        f["AE"] = [=](float u, float v) {
            if (u < 0.25f) return Rgb(239, 51, 64);
            return Bands(v, black, white, Rgb(0, 132, 61));
        };
        f["KW"] = [=](float u, float v) {
            // The dark area at the left is 0.125 of the width across the middle third and widens
            // evenly to 0.25 at the top and bottom edges, which gives its slanted sides.
            float edge = std::abs(v - 0.5f);
            float reach =
                edge > 1.f / 6 ? 0.125f + 0.125f * std::min(1.f, (edge - 1.f / 6) * 3) : 0.125f;
            if (u < reach) return black;
            return Bands(v, Rgb(206, 17, 38), white, Rgb(0, 122, 61));
        };
        f["QA"] = [=](float u, float v) {
            float tooth = std::abs(std::fmod(v * 9, 1.f) - 0.5f) * 2;  // 0..1..0 along the edge
            // Nine teeth: the white reaches 0.32 of the width at the middle of each ninth of the
            // height and draws back to 0.24 where two ninths meet.
            return u < 0.24f + 0.08f * (1 - tooth) ? white : Rgb(138, 21, 56);
        };
        f["JO"] = [=](float u, float v) {
            // A triangle standing on the left edge: its limit is 0 at the top and bottom and
            // reaches half the width at mid-height.
            if (u < 0.5f * (1 - std::abs(2 * v - 1))) {
                float du = (u - 0.16f) * kFlagW / kFlagH, dv = v - 0.5f;
                return du * du + dv * dv < 0.004f ? white : Rgb(206, 17, 38);
            }
            return Bands(v, Rgb(0, 122, 61), white, black);
        };
        f["FR"] = [=](float u, float) {
            return Bands(u, Rgb(0, 35, 149), white, Rgb(237, 41, 57));
        };
        f["DE"] = [=](float, float v) { return Bands(v, Rgb(255, 204, 0), Rgb(221, 0, 0), black); };
        f["IT"] = [=](float u, float) {
            return Bands(u, Rgb(0, 146, 70), white, Rgb(206, 43, 55));
        };
        // A plain ring on grey. Create does not fall back to this entry for an unknown code; a
        // caller has to ask for it by its own name.
        f["_unknown"] = [=](float u, float v) {
            float du = (u - 0.5f) * kFlagW / kFlagH, dv = v - 0.5f;
            float d = std::sqrt(du * du + dv * dv);
            return d > 0.17f && d < 0.25f ? Rgb(235, 235, 240) : Rgb(150, 152, 160);
        };
        return f;
    }();
    return flags;
}

using Maker = std::function<std::shared_ptr<Sprite>(const std::string&)>;

// Each maker gets the path it is listed under and passes it on as the sprite's name. A maker
// builds a new sprite at each call and keeps nothing.
const std::map<std::string, Maker>& Makers() {
    static const std::map<std::string, Maker> makers = [] {
        std::map<std::string, Maker> m;
        m["UI/White"] = [](const std::string& n) {
            Picture pic(4, 4);
            pic.Fill(Box(0, 0, 4, 4), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/RoundedRect"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(RoundRect(0, 0, 64, 64, 16), kWhite);
            // The border equals the corner radius, so a sliced drawing stretches the straight
            // parts and leaves the corners round.
            return MakeSprite(pic, n, Vector4(16));
        };
        m["UI/Circle"] = [](const std::string& n) {
            Picture pic(64, 64);
            // Half a pixel less than the half width leaves room for the softened edge inside the
            // picture.
            pic.Fill(Disc(32, 32, 31.5f), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Bullet"] = [](const std::string& n) {
            Picture pic(32, 64);
            Color brass{0.86f, 0.66f, 0.22f, 1}, copper{0.78f, 0.42f, 0.2f, 1};
            // Painted from back to front: the casing runs up to y 40 and the tip starts at 38, so
            // the overlap leaves no gap between them.
            pic.Fill(RoundRect(8, 2, 24, 40, 2), brass);
            pic.Fill(Box(7, 6, 25, 9), Color{0.62f, 0.46f, 0.14f, 1});
            pic.Fill(BulletTip(0), copper);
            pic.Fill(Box(12, 12, 14, 36), Color{1, 0.9f, 0.6f, 0.5f});
            return MakeSprite(pic, n);
        };
        // The slot of a fired bullet: its outline over a dark inside, so it reads as empty
        // beside a loaded one and stays visible on a dark backing.
        m["UI/BulletSpent"] = [](const std::string& n) {
            Picture pic(32, 64);
            Color rim{0.6f, 0.6f, 0.64f, 1}, hollow{0.16f, 0.16f, 0.19f, 1};
            pic.Fill(Either(RoundRect(8, 2, 24, 40, 2), BulletTip(0)), rim);
            // The same outline drawn 3 pixels further in, which leaves a rim 3 pixels wide.
            pic.Fill(Either(RoundRect(11, 5, 21, 40, 1), BulletTip(3)), hollow);
            return MakeSprite(pic, n);
        };
        m["UI/Crosshair"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Ring(32, 32, 19, 22.5f), kWhite);
            // The arms stop at 24 and start again at 40, which leaves a clear gap around the
            // centre dot.
            for (auto s : {Box(30.5f, 2, 33.5f, 24), Box(30.5f, 40, 33.5f, 62),
                           Box(2, 30.5f, 24, 33.5f), Box(40, 30.5f, 62, 33.5f)})
                pic.Fill(s, kWhite);
            pic.Fill(Disc(32, 32, 2.5f), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Coin"] = [](const std::string& n) {
            Picture pic(64, 64);
            // Layered from the back: dark disc, lighter face, inner ring, star, and last a thin
            // dark edge. Changing the order would hide the smaller layers.
            pic.Fill(Disc(32, 32, 30), Color{0.85f, 0.58f, 0.1f, 1});
            pic.Fill(Disc(32, 32, 25), kGold);
            pic.Fill(Ring(32, 32, 19, 21), Color{0.9f, 0.64f, 0.14f, 1});
            pic.Fill(Polygon(StarPoints({32, 32}, 12, 5, 5)), Color{1, 0.92f, 0.55f, 1});
            pic.Fill(Ring(32, 32, 29, 30), Color{0.7f, 0.45f, 0.05f, 1});
            return MakeSprite(pic, n);
        };
        m["UI/Star"] = [](const std::string& n) {
            Picture pic(64, 64);
            // The centre is a little below the middle because the star reaches 31 up to its tip
            // but about 25 down to its lower points.
            pic.Fill(Polygon(StarPoints({32, 30}, 31, 13, 5)), kGold);
            return MakeSprite(pic, n);
        };
        m["UI/Checkmark"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Either(Stroke({12, 34}, {26, 18}, 5.5f), Stroke({26, 18}, {52, 48}, 5.5f)),
                     kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Close"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Either(Stroke({14, 14}, {50, 50}, 5), Stroke({14, 50}, {50, 14}, 5)), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Play"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Polygon({{16, 8}, {56, 32}, {16, 56}}), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/ArrowRight"] = [](const std::string& n) { return MakeSprite(Arrow(0), n); };
        m["UI/ArrowUp"] = [](const std::string& n) { return MakeSprite(Arrow(1), n); };
        m["UI/ArrowLeft"] = [](const std::string& n) { return MakeSprite(Arrow(2), n); };
        m["UI/ArrowDown"] = [](const std::string& n) { return MakeSprite(Arrow(3), n); };
        m["UI/Gear"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(
                [](float x, float y) {
                    float dx = x - 32, dy = y - 32;
                    float d = std::sqrt(dx * dx + dy * dy);
                    // Maps the angle to 0..8, so the whole part numbers the teeth and the fraction
                    // is the place within one. The first half of each step reaches radius 30, the
                    // second half 23.
                    float turn = (std::atan2(dy, dx) + kPi) / (2 * kPi) * 8;
                    float outer = std::fmod(turn, 1.f) < 0.5f ? 30.f : 23.f;
                    return d <= outer && d >= 9;
                },
                kWhite);
            return MakeSprite(pic, n);
        };
        // Notice badges, coloured so they read on any bar: a warning and an error.
        m["UI/Exclamation"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Disc(32, 32, 30), Color{0.95f, 0.6f, 0.12f, 1});
            pic.Fill(Either(Stroke({32, 26}, {32, 48}, 4.5f), Disc(32, 15, 4.5f)), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Error"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Disc(32, 32, 30), Color{0.86f, 0.2f, 0.2f, 1});
            pic.Fill(Either(Stroke({21, 21}, {43, 43}, 4.5f), Stroke({21, 43}, {43, 21}, 4.5f)),
                     kWhite);
            return MakeSprite(pic, n);
        };
        // Panels: a rounded card shaded lighter at the top, its rim, and a soft drop shadow.
        m["UI/Panel"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(RoundRect(0, 0, 64, 64, 16), [](float, float y) {
                // The shade is 0.84 up to y 8, 0.92 at y 32 and full white from y 56.
                float v = 0.84f + 0.16f * std::clamp((y - 8) / 48, 0.f, 1.f);
                return Color{v, v, v, 1};
            });
            return MakeSprite(pic, n, Vector4(16));
        };
        m["UI/PanelRim"] = [](const std::string& n) {
            Picture pic(64, 64);
            // The inner radius is the outer one less the 4 pixel inset, so the rim keeps its
            // thickness around the corners.
            auto outer = RoundRect(0, 0, 64, 64, 16), inner = RoundRect(4, 4, 60, 60, 12);
            pic.Fill([=](float x, float y) { return outer(x, y) && !inner(x, y); }, kWhite);
            return MakeSprite(pic, n, Vector4(16));
        };
        m["UI/Shadow"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Box(0, 0, 64, 64), [](float x, float y) {
                // Distance outside a rounded core, faded over the border.
                float cx = std::clamp(x, 24.f, 40.f), cy = std::clamp(y, 24.f, 40.f);
                float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                // Full strength up to 8 pixels from the core, nothing from 30 on. Squaring softens
                // the outer part: at distance 19 the linear value 0.5 becomes 0.25.
                float a = std::clamp(1 - (d - 8) / 22, 0.f, 1.f);
                return Color{1, 1, 1, a * a};
            });
            // The border matches the core's start at 24, so a sliced drawing stretches the core
            // and keeps the faded edges at their size.
            return MakeSprite(pic, n, Vector4(24));
        };
        m["UI/Gradient"] = [](const std::string& n) {
            Picture pic(4, 64);
            pic.Fill(Box(0, 0, 4, 64), [](float, float y) {
                float v = 0.45f + 0.55f * y / 64;
                return Color{v, v, v, 1};
            });
            return MakeSprite(pic, n);
        };
        m["UI/Ring"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Ring(32, 32, 25, 31), kWhite);
            return MakeSprite(pic, n);
        };
        // A comet-tailed ring; a loading spinner turns it.
        m["UI/Spinner"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Ring(32, 32, 20, 28), [](float x, float y) {
                // Runs from 0 to 1 counter-clockwise, starting and ending at the left side, where
                // the faint tail meets the bright head. On the right it is 0.5, which gives an
                // alpha of about 0.33.
                float turn = (std::atan2(y - 32, x - 32) + kPi) / (2 * kPi);
                return Color{1, 1, 1, std::pow(turn, 1.6f)};
            });
            return MakeSprite(pic, n);
        };
        m["UI/Cart"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Polygon({{14, 46}, {58, 46}, {52, 24}, {20, 24}}), kWhite);
            pic.Fill(Either(Stroke({4, 54}, {13, 54}, 3), Stroke({13, 54}, {21, 22}, 3)), kWhite);
            pic.Fill(Either(Disc(24, 12, 6), Disc(48, 12, 6)), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Person"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Disc(32, 44, 13), kWhite);
            // The shoulders are the upper half of an ellipse that ends at y 30, one pixel below
            // the head.
            pic.Fill([](float x, float y) {
                float dx = (x - 32) / 24, dy = (y - 4) / 26;
                return y >= 4 && dx * dx + dy * dy <= 1;
            }, kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Gun"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(RoundRect(4, 36, 60, 50, 3), kWhite);       // slide
            pic.Fill(Polygon({{12, 38}, {28, 38}, {22, 8}, {8, 10}}), kWhite);  // grip
            pic.Fill([](float x, float y) {                       // trigger guard
                // A part of a ring, cut at the left and the top; its upper end runs one pixel into
                // the slide, so the two join.
                float d = std::hypot(x - 32, y - 32);
                return y < 37 && y > 22 && d >= 5 && d <= 9 && x > 26;
            }, kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Gift"] = [](const std::string& n) {
            Picture pic(64, 64);
            Color ribbon{1, 1, 1, 1};
            pic.Fill(RoundRect(8, 4, 56, 38, 3), kWhite);
            pic.Fill(RoundRect(4, 36, 60, 48, 3), kWhite);
            pic.Fill(Box(28, 4, 36, 48), Color{0.75f, 0.75f, 0.75f, 1});
            pic.Fill(Either(Ring(24, 54, 4, 8), Ring(40, 54, 4, 8)), ribbon);
            return MakeSprite(pic, n);
        };
        m["UI/Speaker"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Polygon({{6, 24}, {18, 24}, {34, 10}, {34, 54}, {18, 40}, {6, 40}}), kWhite);
            for (float r : {12.f, 22.f})
                pic.Fill([r](float x, float y) {
                    float d = std::hypot(x - 34, y - 32);
                    // Keeps each arc inside a wedge of about 48 degrees above and below the
                    // horizontal, opening to the right of the cone.
                    return x > 38 && std::abs(y - 32) < (x - 34) * 1.1f && d >= r && d <= r + 4.5f;
                }, kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Music"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Either(Disc(18, 14, 9), Disc(48, 20, 9)), kWhite);
            pic.Fill(Either(Box(23, 14, 27.5f, 52), Box(53, 20, 57.5f, 58)), kWhite);
            pic.Fill(Polygon({{23, 46}, {57.5f, 52}, {57.5f, 60}, {23, 54}}), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Vibration"] = [](const std::string& n) {
            Picture pic(64, 64);
            auto body = RoundRect(20, 6, 44, 58, 5), screen = Box(24, 14, 40, 50);
            // The hole has to be part of the shape: blending a further fill can raise a pixel's
            // alpha but not lower it, so nothing painted later could cut the screen out.
            pic.Fill([=](float x, float y) { return body(x, y) && !screen(x, y); }, kWhite);
            for (float side : {-1.f, 1.f}) {
                // Mirrors the zigzag around the middle: from 14 out to 6 on the left, and from 50
                // out to 58 on the right.
                float x0 = 32 + side * 18, x1 = 32 + side * 26;
                pic.Fill(Either(Stroke({x0, 20}, {x1, 26}, 2), Stroke({x1, 26}, {x0, 32}, 2)), kWhite);
                pic.Fill(Either(Stroke({x0, 32}, {x1, 38}, 2), Stroke({x1, 38}, {x0, 44}, 2)), kWhite);
            }
            return MakeSprite(pic, n);
        };
        // A screen with a play mark: "watch a video".
        m["UI/Video"] = [](const std::string& n) {
            Picture pic(64, 64);
            auto body = RoundRect(2, 10, 62, 54, 9);
            auto play = Polygon({{25, 20}, {45, 32}, {25, 44}});
            pic.Fill([=](float x, float y) { return body(x, y) && !play(x, y); }, kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Restart"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill([](float x, float y) {
                float d = std::hypot(x - 32, y - 30);
                float a = std::atan2(y - 30, x - 32);
                // Leaves the ring open from about 32 to 100 degrees, at the upper right, where the
                // arrowhead goes.
                return d >= 16 && d <= 23 && !(a > 0.55f && a < 1.75f);
            }, kWhite);
            pic.Fill(Polygon({{30, 62}, {46, 44}, {24, 40}}), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Home"] = [](const std::string& n) {
            Picture pic(64, 64);
            auto roof = Polygon({{4, 32}, {32, 58}, {60, 32}});
            auto walls = Box(12, 6, 52, 34), door = Box(26, 6, 38, 24);
            pic.Fill([=](float x, float y) { return (roof(x, y) || walls(x, y)) && !door(x, y); },
                     kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Lock"] = [](const std::string& n) {
            Picture pic(64, 64);
            auto body = RoundRect(12, 4, 52, 36, 5), hole = Disc(32, 20, 4);
            pic.Fill([=](float x, float y) { return body(x, y) && !hole(x, y); }, kWhite);
            pic.Fill([](float x, float y) {
                float d = std::hypot(x - 32, y - 38);
                // The ring is cut at y 34, below the body's top at 36, so the shackle runs into
                // the body without a seam.
                return y >= 34 && d >= 10 && d <= 16;
            }, kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Globe"] = [](const std::string& n) {
            Picture pic(64, 64);
            pic.Fill(Ring(32, 32, 25, 29), kWhite);
            pic.Fill([](float x, float y) {
                float dx = (x - 32) / 12, dy = (y - 32) / 27;
                float e = dx * dx + dy * dy;
                // A band between two ellipses of the same proportions, so the line is under 2
                // pixels wide at the sides and about 4 at the top and bottom.
                return e <= 1 && e >= 0.72f;
            }, kWhite);
            pic.Fill(Either(Box(4, 30, 60, 34), Box(30, 4, 34, 60)), kWhite);
            pic.Fill(Either(Box(9, 44, 55, 47.5f), Box(9, 16.5f, 55, 20)), kWhite);
            return MakeSprite(pic, n);
        };
        m["UI/Skull"] = [](const std::string& n) {
            Picture pic(64, 64);
            auto head = Either(Disc(32, 38, 22), RoundRect(18, 8, 46, 30, 5));
            auto eyes = Either(Disc(23, 36, 6.5f), Disc(41, 36, 6.5f));
            auto nose = Polygon({{32, 29}, {28, 22}, {36, 22}});
            auto teeth = Either(Box(25, 8, 27, 16), Either(Box(31, 8, 33, 16), Box(37, 8, 39, 16)));
            // Eyes, nose and the slots between the teeth are left transparent, so what lies behind
            // the icon shows through them.
            pic.Fill([=](float x, float y) {
                return head(x, y) && !eyes(x, y) && !nose(x, y) && !teeth(x, y);
            }, kWhite);
            return MakeSprite(pic, n);
        };
        // Adds a maker for each flag under the folder name, such as "Flags-Shiny-64/SA". The paint
        // is copied into the maker, so a new entry in Flags needs no change here.
        for (const auto& [code, paint] : Flags())
            m[std::string(kFlagsFolder) + code] = [paint = paint](const std::string& n) {
                return MakeSprite(Flag(paint), n);
            };
        return m;
    }();
    return makers;
}

// Lets the codecs get from an asset to its path or from an id back to an asset. The pointers are
// weak, so an entry here does not keep an asset alive; `lock` must be held around each use of
// either map.
struct Registry {
    std::mutex lock;
    std::unordered_map<uint64_t, std::pair<std::weak_ptr<Sprite>, std::string>> paths;
    std::unordered_map<uint64_t, std::weak_ptr<Object>> unnamed;
};
Registry& Reg() {
    static Registry r;
    return r;
}

// Writes an asset that has no path as its instance id and remembers it under that id. The result
// can be read back just while this process runs and something else still owns the asset.
template <class T>
Json WriteUnnamed(const std::shared_ptr<T>& asset) {
    auto& reg = Reg();
    std::lock_guard hold(reg.lock);
    // Dead entries are dropped at each write, so the map does not grow with assets that are gone.
    std::erase_if(reg.unnamed, [](const auto& e) { return e.second.expired(); });
    reg.unnamed[asset->GetInstanceID()] = asset;
    return Json{{"instance", asset->GetInstanceID()}};
}

// The counterpart of WriteUnnamed. An id that was not registered, an asset that has died and an
// asset of another type all end in the same exception. Callers check the JSON with IsInstanceRef
// first, because the id is read here without a test.
template <class T>
std::shared_ptr<T> ReadUnnamed(const Json& j, const char* what) {
    auto& reg = Reg();
    std::lock_guard hold(reg.lock);
    auto it = reg.unnamed.find(j["instance"].get<uint64_t>());
    auto found =
        it == reg.unnamed.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second.lock());
    if (!found)
        throw std::runtime_error(std::string("the ") + what + " made in code no longer exists");
    return found;
}

bool IsInstanceRef(const Json& j) {
    // An object without the key, or with a negative or textual id, is not a reference and is left
    // to the caller's other cases.
    return j.is_object() && j.contains("instance") && j["instance"].is_number_unsigned();
}

}  // namespace

// Makes a fresh sprite at each call and gives null for an unknown name. It does not register the
// sprite, so one made directly has no path and is saved by instance id.
std::shared_ptr<Sprite> SpriteLibrary::Create(const std::string& name) {
    auto it = Makers().find(name);
    return it == Makers().end() ? nullptr : it->second(name);
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted, with the flags among them.
    for (const auto& [name, maker] : Makers())
        out.push_back(name);
    return out;
}

std::string SpriteLibrary::PathOf(const Sprite* sprite) {
    if (!sprite) return {};
    auto& reg = Reg();
    std::lock_guard hold(reg.lock);
    auto it = reg.paths.find(sprite->GetInstanceID());
    // An entry may outlast its sprite until the next load clears it, so a dead one counts as no
    // path. The answer is also empty for null and for sprites that did not come through the
    // loader.
    if (it == reg.paths.end() || it->second.first.expired()) return {};
    return it->second.second;
}

void SpriteLibrary::RegisterLoader() {
    Resources::RegisterLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Object> {
        // The sprite is made before the lock is taken, so the registry is held just for the
        // bookkeeping.
        auto sprite = Create(path);
        if (!sprite) return nullptr;
        auto& reg = Reg();
        std::lock_guard hold(reg.lock);
        std::erase_if(reg.paths, [](const auto& e) { return e.second.first.expired(); });
        reg.paths[sprite->GetInstanceID()] = {sprite, path};
        return sprite;
    });
}

}  // namespace Engine::UI

namespace Engine {

// Accepts null, an instance reference or a path, and throws on anything else. The field is
// assigned after the lookup has succeeded, so a failed read leaves its old sprite in place.
void FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& sprite, const Json& j,
                                               LoadContext&) {
    if (j.is_null()) {
        sprite.reset();
        return;
    }
    if (UI::IsInstanceRef(j)) {
        sprite = UI::ReadUnnamed<Sprite>(j, "sprite");
        return;
    }
    if (!j.is_string()) throw std::runtime_error("a sprite is named by its resource path");
    auto loaded = Resources::Load<Sprite>(j.get<std::string>());
    if (!loaded) throw std::runtime_error("no sprite '" + j.get<std::string>() + "'");
    sprite = std::move(loaded);
}

void FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& sprite, Json& j,
                                                SaveContext&) {
    if (!sprite) {
        j = nullptr;
        return;
    }
    std::string path = UI::SpriteLibrary::PathOf(sprite.get());
    // The path is preferred because it can be loaded again in another run, which an instance id
    // cannot.
    j = path.empty() ? UI::WriteUnnamed(sprite) : Json(path);
}

void FieldCodec<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& texture, const Json& j,
                                                LoadContext&) {
    if (j.is_null()) {
        texture.reset();
        return;
    }
    // Textures have no path form, so a string is refused here even when it names a sprite.
    if (!UI::IsInstanceRef(j)) throw std::runtime_error("textures are set by code, not by name");
    texture = UI::ReadUnnamed<Texture>(j, "texture");
}

void FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& texture, Json& j,
                                                 SaveContext&) {
    // A texture that belongs to a sprite loaded by path is written by instance id as well.
    j = texture ? UI::WriteUnnamed(texture) : Json(nullptr);
}

}  // namespace Engine
