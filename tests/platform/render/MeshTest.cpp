/*
 * Checks generated solids by measuring their geometry instead of comparing stored vertices, then
 * checks how the component that carries such a shape is loaded and placed. A table of shapes goes
 * through MeshGenerator::Generate, and each result is judged from its raw triangle list. Separate
 * tests pin down which way a ramp climbs and which dimensions are refused. The component tests
 * start a runtime before they build any objects, then compare matrices and fields with values
 * worked out independently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

using namespace Engine;

namespace {

// One row of the shape table: what to generate and the measurements its triangles must give.
struct ShapeCase {
    const char* name;
    MeshShape shape;
    size_t triangles;
    Vector3 lo, hi;  // the bounding box
    float volume;    // of the ideal solid
    // A fraction of the volume, not an absolute amount: 0.15 lets the faceted unit sphere miss
    // 4*pi/3 by about 0.63, while flat-sided solids get 1e-4.
    float volumeTolerance;
};

MeshShape Box(Vector3 s) {
    return {MeshKind::Box, s};
}
MeshShape Ramp(Vector3 s) {
    return {MeshKind::Ramp, s};
}
// The size is a filler here, since round shapes are described by radius and height. The sphere row
// passes a height of 0 and must still succeed.
MeshShape Round(MeshKind k, float r, float h, int seg) {
    return {k, {1, 1, 1}, r, h, seg};
}

const float kPi = std::numbers::pi_v<float>;

// Triangle counts follow from the faces. A ramp has two triangular sides and three quads: 2 + 3 *
// 2 = 8. A cylinder of n segments has 2n triangles round the side and n on each cap, so 12
// segments give 48, and 2 segments, raised to 3, give 12. The long capsule has 24 more than the
// sphere, enough for one straight band of 12 quads; the short one falls back to the sphere's 120.
const ShapeCase kShapes[] = {
    {"box", Box({2, 1, 3}), 12, {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, 6, 1e-4f},
    {"ramp", Ramp({2, 1, 4}), 8, {-1, -0.5f, -2}, {1, 0.5f, 2}, 4, 1e-4f},
    // A 12-sided prism holds 3/pi of the circle's area.
    {"cylinder",
     Round(MeshKind::Cylinder, 0.5f, 2, 12),
     48,
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     1.5f,
     1e-4f},
    // Two segments make the smallest prism there is: a triangle.
    {"cylinder, too few segments",
     Round(MeshKind::Cylinder, 1, 1, 2),
     12,
     {-0.5f, -0.5f, -std::sqrt(0.75f)},
     {1, 0.5f, std::sqrt(0.75f)},
     3 * std::sqrt(3.f) / 4,
     1e-4f},
    {"sphere", Round(MeshKind::Sphere, 1, 0, 12), 120, {-1, -1, -1}, {1, 1, 1}, 4 * kPi / 3, 0.15f},
    {"capsule",
     Round(MeshKind::Capsule, 0.5f, 2, 12),
     144,
     {-0.5f, -1, -0.5f},
     {0.5f, 1, 0.5f},
     kPi * 0.25f * 1 + 4 * kPi * 0.125f / 3,
     0.15f},
    {"capsule shorter than its caps",
     Round(MeshKind::Capsule, 0.5f, 0.5f, 12),
     120,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     4 * kPi * 0.125f / 3,
     0.15f},
};

TEST(MeshGenerator, ShapesAreClosedConvexAndFaceOutwards) {
    for (const auto& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto r = MeshGenerator::Generate(c.shape);
        ASSERT_TRUE(r) << r.Error();
        const auto& v = r.Value().vertices;
        // Fatal, because the loop below reads three corners at a time and would run past the end
        // of a partial triangle.
        ASSERT_EQ(v.size() % 3, 0u);
        EXPECT_EQ(r.Value().TriangleCount(), c.triangles);

        // The box starts inside out, so the first corner replaces both limits.
        Vector3 lo(1e9f), hi(-1e9f), areaSum(0);
        float volume = 0, farthest = 0;
        for (size_t t = 0; t < v.size(); t += 3) {
            Vector3 a = v[t].position, b = v[t + 1].position, d = v[t + 2].position;
            Vector3 n = v[t].normal;
            EXPECT_NEAR(glm::length(n), 1.f, 1e-5f);
            // Flat: one normal for the three corners, and it agrees with the winding.
            EXPECT_EQ(v[t + 1].normal, n);
            EXPECT_EQ(v[t + 2].normal, n);
            Vector3 cross = glm::cross(b - a, d - a);
            // Reversed winding would give -1 here, and a triangle with no area gives NaN, which
            // also fails.
            EXPECT_NEAR(glm::dot(glm::normalize(cross), n), 1.f, 1e-4f);
            // Outward on a convex solid: no corner of the mesh lies in front of any face.
            for (const auto& p : v)
                ASSERT_LE(glm::dot(n, p.position - a), 1e-4f);
            // The cross product points along the face normal and is twice the triangle's area
            // long, so it weights the sum by area. A missing face would leave its own share
            // uncancelled.
            areaSum += cross;
            // Signed volume of the tetrahedron between the origin and this triangle. Over a closed
            // surface wound outwards these add up to the enclosed volume; wound inwards, the total
            // would be negative.
            volume += glm::dot(a, glm::cross(b, d)) / 6;
            for (Vector3 p : {a, b, d}) {
                lo = glm::min(lo, p), hi = glm::max(hi, p);
                farthest = std::max(farthest, glm::length(p));
            }
        }
        // A closed surface: its area-weighted normals cancel out.
        EXPECT_LT(glm::length(areaSum), 1e-4f);
        EXPECT_NEAR(volume, c.volume, c.volume * c.volumeTolerance);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5f);
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5f);
        }
        // The radius is measured from the mesh's origin to its farthest corner. For the 2 x 1 x 3
        // box that is sqrt(1 + 0.25 + 2.25), about 1.87.
        EXPECT_FLOAT_EQ(r.Value().boundingRadius, farthest);
    }
}

TEST(MeshGenerator, RampRisesAlongPositiveZ) {
    const Vector3 size{2, 1, 4};
    auto r = MeshGenerator::Ramp(size);
    ASSERT_TRUE(r);
    // The slope climbs along (0, size.y, size.z), and this vector is perpendicular to it: size.y *
    // size.z - size.z * size.y = 0. The positive y picks the side facing up.
    Vector3 slopeNormal = glm::normalize(Vector3(0, size.z, -size.y));
    int slope = 0, highEnd = 0;
    for (size_t t = 0; t < r.Value().vertices.size(); t += 3) {
        Vector3 n = r.Value().vertices[t].normal;
        // Allows under one degree between the normals, so the floor and the ends are not counted
        // as slope.
        if (glm::dot(n, slopeNormal) > 0.9999f) {
            ++slope;
            // Every corner of the slope sits on the line from the floor at -z to the top at +z.
            for (int k = 0; k < 3; ++k) {
                Vector3 p = r.Value().vertices[t + k].position;
                // With size (2, 1, 4) the line gives y = -0.5 at z = -2, 0 at z = 0 and 0.5 at z =
                // 2.
                EXPECT_NEAR(p.y, -size.y / 2 + size.y * (p.z + size.z / 2) / size.z, 1e-5f);
            }
        }
        if (glm::dot(n, Vector3(0, 0, 1)) > 0.9999f) ++highEnd;
    }
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(highEnd, 2);  // the full-height end faces +z
    // At the low end the ramp thins to an edge on the floor, so a corner above the floor there
    // would mean a wall.
    for (const auto& p : r.Value().vertices) {
        if (p.position.z < -size.z / 2 + 1e-5f) {
            EXPECT_FLOAT_EQ(p.position.y, -size.y / 2);
        }
    }
}

TEST(MeshGenerator, BadDimensionsFailWithTheReason) {
    // Both need more than a plain "is it <= 0" check: NaN makes that comparison false, and
    // infinity is greater than zero.
    const float nan = std::nanf(""), inf = INFINITY;
    struct Bad {
        MeshShape shape;
        const char* message;
    } cases[] = {
        {Box({1, 0, 1}), "box size must be positive, got (1, 0, 1)"},
        {Box({1, -1, 1}), "box size must be positive"},
        {Box({nan, 1, 1}), "box size must be positive"},
        {Ramp({1, 1, inf}), "ramp size must be positive"},
        {Round(MeshKind::Cylinder, 0, 1, 8), "cylinder radius and height must be positive"},
        {Round(MeshKind::Cylinder, 1, -1, 8), "cylinder radius and height must be positive"},
        {Round(MeshKind::Sphere, nan, 1, 8), "sphere radius must be positive"},
        {Round(MeshKind::Capsule, 0.5f, -1, 8), "capsule radius must be positive and height"},
    };
    for (const auto& c : cases) {
        auto r = MeshGenerator::Generate(c.shape);
        ASSERT_FALSE(r) << c.message;
        // Matches part of the message, so most rows leave out the reported numbers; the first row
        // also checks that they are given.
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
    // A capsule of no height is a sphere.
    EXPECT_TRUE(MeshGenerator::Capsule(0.5f, 0, 8));
    // Segments are clamped, not refused.
    EXPECT_EQ(MeshGenerator::Cylinder(1, 1, 100000).Value().TriangleCount(),
              size_t(4 * MeshGenerator::kMaxSegments));
}

TEST(MeshRendererComponent, LoadsFromSceneDataAndPlacesItsMesh) {
    App::HeadlessRuntime rt;
    RegisterRenderTypes();
    // Opened ahead of BuildObjects so that the message about "Wedge" is caught.
    LogCapture cap;
    Json doc = Json::parse(R"([
      {"name": "Pillar", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
       "components": [{"type": "MeshRenderer", "fields": {
          "kind": "Cylinder", "radius": 0.25, "height": 3, "segments": 6,
          "color": "#FF8000", "offset": [0, 1, 0]}}]},
      {"name": "Odd", "components": [{"type": "MeshRenderer", "fields": {"kind": "Wedge"}}]},
      {"name": "Light", "components": [{"type": "RenderSettings", "fields": {
          "fog": false, "ambientColor": [0.1, 0.2, 0.3, 1]}}]}
    ])");
    auto roots = BuildObjects(doc, SceneManager::GetActiveScene(), nullptr, "test");
    // Fatal, since the roots are indexed below in the order of the JSON array.
    ASSERT_EQ(roots.size(), 3u);

    auto* pillar = roots[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->kind, MeshKind::Cylinder);
    EXPECT_FLOAT_EQ(pillar->radius, 0.25f);
    EXPECT_EQ(pillar->segments, 6);
    // The green byte of #FF8000 is 0x80, which is 128 of 255.
    EXPECT_FLOAT_EQ(pillar->color.g, 128.f / 255.f);
    // The offset is in the object's own space, so it scales with it.
    Vector3 origin = pillar->ModelMatrix() * glm::vec4(0, 0, 0, 1);
    // Position (1, 2, 3) plus the offset (0, 1, 0) scaled by 2 gives (1, 4, 3); an unscaled offset
    // would end at y = 3.
    EXPECT_NEAR(glm::distance(origin, Vector3(1, 4, 3)), 0.f, 1e-5f);

    // An unknown kind is reported and the field keeps its default.
    EXPECT_EQ(roots[1]->GetComponent<MeshRenderer>()->kind, MeshKind::Box);
    EXPECT_TRUE(cap.Contains("unknown mesh kind \"Wedge\""));

    const RenderSettingsComponent* settings = RenderSettingsComponent::Active();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->Values().fog);
    EXPECT_FLOAT_EQ(settings->Values().ambientColor.b, 0.3f);
    // Switching off the object that holds the settings must withdraw them, leaving no active
    // settings.
    roots[2]->SetActive(false);
    EXPECT_EQ(RenderSettingsComponent::Active(), nullptr);
}

// The placement kept between frames is the one worked out afresh after every kind of change.
TEST(MeshRendererComponent, ItsKeptPlacementFollowsEveryChange) {
    Runtime rt;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* other = GameObject::Create("Other");
    GameObject* child = GameObject::Create("Child");
    Transform* t = child->transform();
    t->SetParent(parent->transform());
    auto* mesh = child->AddComponent<MeshRenderer>();
    // The changes build on one another, so their order matters. "old parent moved" tests a stale
    // link only after the reparenting, and "flattened" comes last because its zero scale leaves
    // the determinant at 0 for whatever would follow.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { t->localPosition = Vector3(1, 2, 3); }},
        {"parent turned",
         [&] {
             parent->transform()->SetLocalEulerAngles({0, 30, 10});
         }},
        {"parent scaled", [&] { parent->transform()->localScale = Vector3(2, 1, 0.5f); }},
        {"offset", [&] { mesh->offset = Vector3(0, 1, 0); }},
        {"reparented", [&] { t->SetParent(other->transform(), false); }},
        {"new parent moved", [&] { other->transform()->localPosition = Vector3(0, 0, 9); }},
        {"old parent moved", [&] { parent->transform()->localPosition = Vector3(5, 0, 0); }},
        {"moved while off",
         [&] {
             // The move happens while the component is disabled, so a cache that relies on being
             // told of changes could miss it. The placement is read only after enabling it again.
             mesh->SetEnabled(false);
             t->localPosition = Vector3(-4, 0, 0);
             mesh->SetEnabled(true);
         }},
        {"moved while inactive",
         [&] {
             child->SetActive(false);
             // Here the parent turns while the child is inactive, so the change reaches the mesh
             // through the hierarchy and not through its own transform.
             other->transform()->localRotation = Transform::FromEuler({90, 0, 0});
             child->SetActive(true);
         }},
        {"flattened", [&] { t->localScale = Vector3(1, 0, 1); }},
    };
    for (const auto& [name, change] : changes) {
        // Without this call the placement might first be computed after the change, and a stale
        // cache would go unnoticed.
        mesh->Placed();  // kept from before the change
        change();
        const MeshRenderer::Placement& placed = mesh->Placed();
        const glm::mat4 model = mesh->ModelMatrix();
        // Compared exactly, without a tolerance: the kept matrix must be the very result a fresh
        // calculation gives.
        EXPECT_EQ(placed.model, model) << name;
        EXPECT_EQ(placed.det, glm::determinant(glm::mat3(model))) << name;
        // A flattened mesh has determinant 0 and no inverse, so its normal matrix has no expected
        // value.
        if (std::abs(placed.det) > 1e-12f) {
            // The inverse transpose keeps normals perpendicular to their surfaces under uneven
            // scale, such as the parent's (2, 1, 0.5).
            EXPECT_EQ(placed.normal, glm::transpose(glm::inverse(glm::mat3(model)))) << name;
        }
    }
}

}  // namespace
