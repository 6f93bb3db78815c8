#pragma once
// Low-poly meshes generated in code: box, ramp, cylinder, capsule and sphere, flat-shaded (every
// triangle carries its own face normal, so vertices are not shared). No GL here: the renderer
// uploads the result once per distinct shape.
//
// Every shape is centred on its origin (the ramp on its bounding box). Cylinders and capsules
// stand along y. Triangles are wound so that cross(b - a, c - a) points out of the shape.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"

namespace Engine {

enum class MeshKind { Box, Ramp, Cylinder, Capsule, Sphere };

// Names as scene files write them: "Box", "Ramp", "Cylinder", "Capsule", "Sphere".
const char* MeshKindName(MeshKind kind);
void to_json(Json& j, const MeshKind& kind);
void from_json(const Json& j, MeshKind& kind);  // unknown names are a type error

// What to generate. Box and Ramp use `size`; Cylinder uses radius, height and segments; Capsule
// radius, height (end to end, caps included) and segments; Sphere radius and segments.
struct MeshShape {
    MeshKind kind = MeshKind::Box;
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    int segments = 12;
    bool operator==(const MeshShape&) const = default;
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;  // unit face normal
};

struct MeshData {
    std::vector<MeshVertex> vertices;  // three per triangle
    float boundingRadius = 0;          // farthest vertex from the origin
    size_t TriangleCount() const { return vertices.size() / 3; }
};

class MeshGenerator {
  public:
    // Segments are clamped to [kMinSegments, kMaxSegments].
    static constexpr int kMinSegments = 3;
    static constexpr int kMaxSegments = 128;

    // Fails with the reason when a dimension is not a positive finite number (a capsule's
    // height may be anything from 0: below two radii it is a sphere).
    static Result<MeshData> Generate(const MeshShape& shape);

    static Result<MeshData> Box(Vector3 size);
    // A wedge on a size.x × size.z floor, rising along +z from nothing at z = -size.z / 2 to its
    // full height at z = +size.z / 2.
    static Result<MeshData> Ramp(Vector3 size);
    static Result<MeshData> Cylinder(float radius, float height, int segments);
    static Result<MeshData> Capsule(float radius, float height, int segments);
    static Result<MeshData> Sphere(float radius, int segments);
};

}  // namespace Engine
