/*
 * Builds triangle lists for simple convex solids and converts shape kinds to and from their JSON
 * names. A generator checks its dimensions, then describes the solid as quads and triangles or as
 * a profile for Lathe to spin around y. It all ends in Builder::Triangle, which drops empty
 * triangles, settles the winding, and writes the vertices and bounding radius. Take then hands the
 * mesh out.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Engine {

namespace {

// NaN and infinity fail here as well, so they never reach the vertex maths.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string Vec(Vector3 v) {
    return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")";
}

// Collects flat triangles of a convex shape. Each triangle is turned, if needed, so that its
// normal points away from a point inside the shape; the generators then need not care about
// winding.
class Builder {
  public:
    // The point has to lie strictly inside: on a face, the sign test in Triangle would give zero
    // and could not tell out from in.
    explicit Builder(Vector3 inside) : inside_(inside) {}

    void Triangle(Vector3 a, Vector3 b, Vector3 c) {
        // Doubles keep the cross product finite for very large or very small shapes.
        glm::dvec3 n = glm::cross(glm::dvec3(b - a), glm::dvec3(c - a));
        double len = glm::length(n);
        // Written as a negation so that a NaN length is dropped too.
        if (!(len > 0) || !std::isfinite(len)) return;  // degenerate: nothing to see
        n /= len;
        // Any corner serves, as all three lie in the face's plane. With the inside at the origin,
        // a face at y = 1 whose normal came out as (0, -1, 0) gives -1, so b and c are swapped and
        // the normal becomes (0, 1, 0).
        if (glm::dot(n, glm::dvec3(a - inside_)) < 0) {
            std::swap(b, c);
            n = -n;
        }
        Vector3 fn(n);
        for (Vector3 p : {a, b, c}) {
            data_.vertices.push_back({p, fn});
            // Measured from the origin, not from inside_, because the renderer centres its culling
            // sphere on the mesh's origin.
            data_.boundingRadius = std::max(data_.boundingRadius, glm::length(p));
        }
    }
    // The corners must go around the edge in order, either way; the quad is split along a-c.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A solid of revolution around y from a profile of (radius, y) points, top to bottom, with
    // radius 0 at both ends.
    void Lathe(const std::vector<glm::vec2>& profile, int segments) {
        // The modulo brings the last step back to angle 0: with 12 segments, i = 12 gives the same
        // floats as i = 0, so the seam closes without a crack.
        auto at = [&](glm::vec2 p, int i) {
            float a = 2 * std::numbers::pi_v<float> * float(i % segments) / float(segments);
            return Vector3(p.x * std::cos(a), p.y, p.x * std::sin(a));
        };
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            glm::vec2 top = profile[k], bottom = profile[k + 1];
            // A repeated point, or two points on the axis, would sweep out no surface.
            if (top == bottom || (top.x == 0 && bottom.x == 0)) continue;
            for (int i = 0; i < segments; ++i) {
                Vector3 t0 = at(top, i), t1 = at(top, i + 1);
                Vector3 b0 = at(bottom, i), b1 = at(bottom, i + 1);
                // An exact comparison with 0, so a profile has to store a true 0 at its poles.
                // There a quad would collapse, and one triangle per segment is enough.
                if (top.x == 0)
                    Triangle(t0, b0, b1);
                else if (bottom.x == 0)
                    Triangle(t0, t1, b0);
                else
                    Quad(t0, b0, b1, t1);
            }
        }
    }

    // Moves the mesh out and so has to be the last call on a Builder.
    MeshData Take() { return std::move(data_); }

  private:
    Vector3 inside_;
    MeshData data_;
};

int ClampSegments(int segments) {
    return std::clamp(segments, MeshGenerator::kMinSegments, MeshGenerator::kMaxSegments);
}

}  // namespace

const char* MeshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return "Box";
        case MeshKind::Ramp:
            return "Ramp";
        case MeshKind::Cylinder:
            return "Cylinder";
        case MeshKind::Capsule:
            return "Capsule";
        case MeshKind::Sphere:
            return "Sphere";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void to_json(Json& j, const MeshKind& kind) {
    j = MeshKindName(kind);
}

// Compares against MeshKindName, so the spelling lives in one place; case matters. A new kind must
// join the list below or it can be written but not read. On a throw, kind is left as it was.
void from_json(const Json& j, MeshKind& kind) {
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        for (MeshKind k : {MeshKind::Box, MeshKind::Ramp, MeshKind::Cylinder, MeshKind::Capsule,
                           MeshKind::Sphere})
            if (name == MeshKindName(k)) {
                kind = k;
                return;
            }
    }
    throw Json::type_error::create(
        302, "unknown mesh kind " + j.dump() + " (Box, Ramp, Cylinder, Capsule or Sphere)", &j);
}

Result<MeshData> MeshGenerator::Generate(const MeshShape& s) {
    switch (s.kind) {
        case MeshKind::Box:
            return Box(s.size);
        case MeshKind::Ramp:
            return Ramp(s.size);
        case MeshKind::Cylinder:
            return Cylinder(s.radius, s.height, s.segments);
        case MeshKind::Capsule:
            return Capsule(s.radius, s.height, s.segments);
        case MeshKind::Sphere:
            return Sphere(s.radius, s.segments);
    }
    return Failure{"unknown mesh kind"};
}

// Six quads make 12 triangles, or 36 vertices. A size of (2, 4, 4) has half extents (1, 2, 2) and
// so a bounding radius of 3.
Result<MeshData> MeshGenerator::Box(Vector3 size) {
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z))
        return Failure{"box size must be positive, got " + Vec(size)};
    Vector3 h = size * 0.5f;
    Builder b({0, 0, 0});
    b.Quad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});
    b.Quad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z});
    b.Quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});
    b.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    b.Quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    b.Quad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});
    return b.Take();
}

// The slope passes through the origin, so the origin cannot serve as the Builder's inside point as
// it does for the other shapes.
Result<MeshData> MeshGenerator::Ramp(Vector3 size) {
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z))
        return Failure{"ramp size must be positive, got " + Vec(size)};
    Vector3 h = size * 0.5f;
    // The cross-section is a right triangle; its centroid is inside the wedge.
    Builder b({0, -h.y / 3, h.z / 3});
    Vector3 low0{-h.x, -h.y, -h.z}, low1{h.x, -h.y, -h.z};
    Vector3 back0{-h.x, -h.y, h.z}, back1{h.x, -h.y, h.z};
    Vector3 top0{-h.x, h.y, h.z}, top1{h.x, h.y, h.z};
    b.Quad(low0, low1, back1, back0);  // floor
    b.Quad(back0, back1, top1, top0);  // high end
    b.Quad(low0, top0, top1, low1);    // slope
    b.Triangle(low0, back0, top0);
    b.Triangle(low1, top1, back1);
    return b.Take();
}

Result<MeshData> MeshGenerator::Cylinder(float radius, float height, int segments) {
    if (!Positive(radius) || !Positive(height))
        return Failure{"cylinder radius and height must be positive, got radius " + Num(radius) +
                       ", height " + Num(height)};
    float h = height / 2;
    Builder b({0, 0, 0});
    // Three bands: top cap, side and bottom cap. With 12 segments that is 12 + 24 + 12 = 48
    // triangles.
    b.Lathe({{0, h}, {radius, h}, {radius, -h}, {0, -h}}, ClampSegments(segments));
    return b.Take();
}

Result<MeshData> MeshGenerator::Capsule(float radius, float height, int segments) {
    if (!Positive(radius) || !std::isfinite(height) || height < 0)
        return Failure{"capsule radius must be positive and height not negative, got radius " +
                       Num(radius) + ", height " + Num(height)};
    segments = ClampSegments(segments);
    // A cap spans a quarter turn, so a quarter of the segments gives steps of about the same angle
    // both ways: 12 segments make 3 rings of 30 degrees.
    int rings = std::max(2, segments / 4);         // per cap
    // Radius 0.5 and height 2 give 0.5. A height below two radii gives 0, and the two caps meet as
    // a sphere.
    float c = std::max(height / 2 - radius, 0.f);  // half the straight part
    const float quarter = std::numbers::pi_v<float> / 2;
    std::vector<glm::vec2> profile;
    for (int j = 0; j <= rings; ++j) {
        float t = quarter * float(j) / float(rings);
        profile.push_back({j == 0 ? 0.f : radius * std::sin(t), c + radius * std::cos(t)});
    }
    // Without a straight part both caps share the equator, so the lower one starts a ring later
    // and does not repeat it.
    for (int j = c > 0 ? 0 : 1; j <= rings; ++j) {
        float t = quarter + quarter * float(j) / float(rings);
        profile.push_back(
            {j == rings ? 0.f : radius * std::sin(t), j == 0 ? -c : -c + radius * std::cos(t)});
    }
    profile[rings].y = c;  // exact equator, so the straight part is upright
    Builder b({0, 0, 0});
    b.Lathe(profile, segments);
    return b.Take();
}

Result<MeshData> MeshGenerator::Sphere(float radius, int segments) {
    if (!Positive(radius)) return Failure{"sphere radius must be positive, got " + Num(radius)};
    segments = ClampSegments(segments);
    int rings = std::max(2, segments / 2);
    std::vector<glm::vec2> profile;
    for (int j = 0; j <= rings; ++j) {
        float t = std::numbers::pi_v<float> * float(j) / float(rings);
        // The sine of a float pi is not exactly 0, and Lathe recognises a pole only by a radius of
        // 0.
        bool pole = j == 0 || j == rings;
        profile.push_back({pole ? 0.f : radius * std::sin(t), radius * std::cos(t)});
    }
    Builder b({0, 0, 0});
    b.Lathe(profile, segments);
    return b.Take();
}

}  // namespace Engine
