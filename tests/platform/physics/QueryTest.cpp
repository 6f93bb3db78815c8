/*
 * Checks physics queries and trigger events against small scenes whose answers can be worked out
 * by hand. A test starts a headless runtime, places colliders with the helpers from
 * PhysicsTestUtil, and then either casts or overlaps against them, or steps frames and reads what
 * TriggerLog recorded. The runtime comes before the first layer lookup or collider in a test.
 * Queries are expected to see edits to transforms and colliders with no step between, while
 * trigger contacts are looked for after stepping. Expected distances follow from centre, half size
 * and radius.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "tests/platform/physics/PhysicsTestUtil.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Absolute tolerance for distances, points and most normals. The two table-driven raycast tests
// allow their normals 0.02 instead.
constexpr float kEps = 1e-3f;

// Compares component by component with EXPECT, so one failing call reports each component that is
// off and the caller carries on. A NaN component fails, because its difference from a number is
// not within eps.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(Layers, NamesAndMasksComeFromTheSettingsAsset) {
    App::HeadlessRuntime rt;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "Hostage");
    // A mask has 32 bits, so 40 cannot be a layer; the lookup answers with an empty name instead
    // of failing.
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    // A mask carries bits, not layer numbers: layers 7 and 9 give 128 + 512 = 640.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Ground"), (1 << 7) | (1 << 9));
    LogCapture cap;
    // An unknown name adds no bit and is logged, while the known one still counts, leaving 128.
    // The -1 that NameToLayer gives for a miss must not reach the shift, where a negative count is
    // undefined.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Typo"), 1 << 7);
    EXPECT_EQ(cap.Count("[Physics] No layer named 'Typo'."), 1);

    // In data files a mask is a number, a name or a list of names.
    EXPECT_EQ(Json(5).get<LayerMask>().value, 5);
    // A single name gives the mask of that layer, 1 << 10 = 1024, and not the layer number 10.
    EXPECT_EQ(Json("Barrel").get<LayerMask>().value, 1 << 10);
    EXPECT_EQ(Json::parse(R"(["Enemy", "Hostage"])").get<LayerMask>().value, (1 << 7) | (1 << 8));
    // Data is stricter than GetMask: a misspelt name stops the load with an exception, where the
    // call from code logs it and goes on without the bit.
    EXPECT_THROW(Json::parse(R"(["Nope"])").get<LayerMask>(), std::exception);
}

TEST(Layers, WithoutTheSettingsAssetOnlyBuiltInNamesAreKnown) {
    // The assets path outlives this test, so it is kept here and put back at the end; otherwise
    // later tests in the process would run without their settings.
    const std::filesystem::path saved = Paths::Assets();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto empty = std::filesystem::temp_directory_path() /
                       ("tarnfell-physics-no-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty / "resources");
    Paths::SetAssets(empty);
    {
        // The runtime starts after the path is switched and ends with this block, before the path
        // is restored and the folder removed, so its whole life is spent without the settings
        // asset.
        App::HeadlessRuntime rt;
        LogCapture cap;
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
        EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
        EXPECT_EQ(cap.Messages(LogType::Error).size(), 1u);  // said once, not per lookup
        // With no asset to say otherwise, queries count triggers.
        EXPECT_TRUE(Physics::queriesHitTriggers());
    }
    Paths::SetAssets(saved);
    std::filesystem::remove_all(empty);
}

TEST(Raycast, MeetsEachShapeAtItsSurface) {
    // One ray and what it must meet. The direction need not be of unit length; the distance is in
    // world units.
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    App::HeadlessRuntime rt;
    MakeBox("Box", {0, 0, 10}, {2, 2, 2});
    MakeSphere("Sphere", {10, 0, 0}, 1.5f);
    // Radius 0.5 and height 3 with the caps included, so the capsule reaches 1.5 from its centre
    // along its axis and 0.5 across it.
    auto* capsule = MakeCapsule("Capsule", {-10, 0, 0}, 0.5f, 3);
    capsule->direction = 2;  // lying along z
    // Worked from the shapes: the box of size 2 at z = 10 has its near face at 9, and the sphere
    // is met at 10 - 1.5 = 8.5. The last direction is two units long, yet the distance is 5 - 0.5
    // = 4.5 and not 2.25, which shows that the query normalizes it.
    const Case cases[] = {
        {"Box", {0, 0, 0}, {0, 0, 1}, 9, {0, 0, -1}},
        {"Box", {0, 5, 10}, {0, -1, 0}, 4, {0, 1, 0}},
        {"Sphere", {0, 0, 0}, {1, 0, 0}, 8.5f, {-1, 0, 0}},
        {"Capsule", {-10, 0, 10}, {0, 0, -1}, 8.5f, {0, 0, 1}},
        {"Capsule", {-10, 5, 0}, {0, -2, 0}, 4.5f, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // A fatal check, because the lines below follow hit.collider, which is only meaningful
        // after a hit.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100));
        EXPECT_EQ(hit.collider->GetName(), c.name);
        EXPECT_EQ(hit.transform.Get(), hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        // The direction is normalized here too, or the point expected for the case of length two
        // would lie twice as far away.
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
        ExpectNear(hit.normal, c.normal, 0.02f);
    }
    // Too short, pointing away, starting inside, or not a direction at all: nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));
    // With no distance given the ray is endless, so this misses because of its direction and not
    // its length.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    // NaN compares false with everything, so a test such as "length is zero" lets it through; it
    // has to be turned away on its own account.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
    // Endless by default, and the nearest of two is met.
    MakeBox("Near", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The near face of the new box is at 5 - 0.5 = 4.5, and 1000 more from the start makes 1004.5.
    // The tolerance is wider because floats are coarser at this size.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -1000}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->GetName(), "Near");
    EXPECT_NEAR(hit.distance, 1004.5f, 0.01f);
}

// The ground probe straight down meets what Raycast down meets; boxes exactly at their faces.
TEST(Raycast, StraightDownMeetsWhatARayDownMeetsAndBoxesExactly) {
    // One probe straight down, run through both RaycastDown and Raycast. The name is just a label
    // for the trace; expected is the collider both must meet.
    struct Case {
        const char* name;
        Vector3 origin;
        float maxDistance;
        const char* expected;  // "-": nothing
        float exactDistance;   // boxes only; 0 = as Raycast says
    };
    App::HeadlessRuntime rt;
    const int ground = LayerMask::NameToLayer("Ground");
    // Centred half a unit below zero with a height of 1, so the top of the floor is y = 0 and a
    // probe from y = 5 travels exactly 5.
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, ground);
    MakeBox("Crate", {3, 0.5f, 0}, {1, 1, 1}, ground);
    auto* ramp = MakeBox("Ramp", {-6, 0.5f, 0}, {1, 1, 4}, ground);
    ramp->transform()->localRotation = Transform::FromEuler({0, 0, 20});
    // Scale applies in the ramp's own axes before the rotation, so the box is 6 long along the
    // slope, still 1 thick and 4 deep.
    ramp->transform()->localScale = {6, 1, 1};
    MakeSphere("Ball", {0, 1, 6}, 1, ground);
    MakeCapsule("Log", {0, 0.5f, -6}, 0.5f, 4, ground)->direction = 0;
    // Left on the default layer, so a probe masked to Ground must pass through it and reach the
    // floor.
    MakeBox("Prop", {8, 2, 0}, {1, 1, 1});
    MakeBox("Zone", {12, 1, 0}, {2, 2, 2}, ground)->isTrigger = true;
    // The ramp's top over x = -6 + dx: 1/cos(20°) above its middle, then the slope.
    const float rampTop = 0.5f + 0.5f / std::cos(glm::radians(20.f));
    // On the ramp, x = -4 is 2 units up the slope from the middle, so its top rises by 2 *
    // tan(20°) = 0.728 and the distance shrinks from 2.968 to 2.240. The probe that starts in the
    // crate's centre skips the crate and meets the floor 0.5 below.
    const Case cases[] = {
        {"floor", {1, 5, 1}, 10, "Floor", 5},
        {"crate top", {3.2f, 4, 0.3f}, 10, "Crate", 3},
        {"ramp middle", {-6, 4, 0}, 10, "Ramp", 4 - rampTop},
        {"ramp side", {-4, 4, 1}, 10, "Ramp", 4 - rampTop - 2 * std::tan(glm::radians(20.f))},
        {"ball", {0.3f, 5, 6}, 10, "Ball", 0},
        {"log", {1, 5, -6.2f}, 10, "Log", 0},
        {"inside the crate", {3, 0.5f, 0}, 10, "Floor", 0.5f},
        {"too short", {1, 5, 1}, 4.9f, "-", 0},
        {"off the ground", {100, 5, 0}, 10, "-", 0},
        {"another layer", {8, 5, 0}, 10, "Floor", 5},
        {"trigger", {12, 5, 0}, 10, "Zone", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit down, ray;
        const bool met = Physics::RaycastDown(c.origin, down, c.maxDistance, 1 << ground);
        // Whether something is met must agree before what is met can be compared; a mismatch ends
        // the test.
        ASSERT_EQ(met, Physics::Raycast(c.origin, {0, -1, 0}, ray, c.maxDistance, 1 << ground));
        ASSERT_EQ(met ? down.collider->GetName() : "-", c.expected);
        // With no hit on either side, the two hit records hold nothing to compare.
        if (!met) continue;
        EXPECT_EQ(down.collider.Get(), ray.collider.Get());
        EXPECT_NEAR(down.distance, ray.distance, kEps);
        ExpectNear(down.normal, ray.normal, 0.02f);
        EXPECT_EQ(down.transform.Get(), down.collider->transform());
        if (c.exactDistance > 0) {
            // Tighter than the comparison with the ray: EXPECT_FLOAT_EQ allows four units in the
            // last place, so box faces have to come out right to rounding.
            EXPECT_FLOAT_EQ(down.distance, c.exactDistance);
        }
        ExpectNear(down.point, c.origin - Vector3(0, down.distance, 0), 1e-5f);
    }
    RaycastHit hit;
    // The same probe that met the trigger at distance 3 now goes through it to the floor, which
    // reaches out to x = 20.
    ASSERT_TRUE(Physics::RaycastDown({12, 5, 0}, hit, 10, 1 << ground,
                                     QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetName(), "Floor");
    EXPECT_FALSE(Physics::RaycastDown({NAN, 4, 0}, hit, 10));
}

TEST(Raycast, LayerMasksAndTriggersDecideWhatIsMet) {
    App::HeadlessRuntime rt;
    const int enemy = LayerMask::NameToLayer("Enemy");
    const int ground = LayerMask::NameToLayer("Ground");
    // Four thin boxes stand in line along +z, so the nearest one that the mask and the trigger
    // setting let through is the answer.
    MakeBox("Trigger", {0, 0, 2}, {2, 2, 0.5f})->isTrigger = true;
    MakeBox("Hidden", {0, 0, 3}, {2, 2, 0.5f}, LayerMask::NameToLayer("Ignore Raycast"));
    MakeBox("Enemy", {0, 0, 4}, {2, 2, 0.5f}, enemy);
    MakeBox("Wall", {0, 0, 6}, {2, 2, 0.5f}, ground);

    // Gives the name of the first collider along +z, or "-" for none, so one comparison covers
    // both whether and what was met.
    auto first = [](int mask, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, mask, q) ? hit.collider->GetName()
                                                                         : std::string("-");
    };
    EXPECT_EQ(first(Physics::DefaultRaycastLayers), "Trigger");
    // Without triggers the next box is Hidden, but the default mask leaves out its layer, so the
    // ray reaches Enemy. With AllLayers below, Hidden is met.
    EXPECT_EQ(first(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), "Enemy");
    EXPECT_EQ(first(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Hidden");
    EXPECT_EQ(first(LayerMask::GetMask("Enemy")), "Enemy");
    EXPECT_EQ(first(LayerMask::GetMask("Ground")), "Wall");
    EXPECT_EQ(first(LayerMask::GetMask("Hostage")), "-");
    // The global switch decides for calls that pass UseGlobal, which is the default of the lambda;
    // a call that names Collide or Ignore overrides it.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(Physics::DefaultRaycastLayers), "Enemy");
    EXPECT_EQ(first(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide), "Trigger");
}

TEST(Colliders, DisabledOrInactiveAreInvisibleToEveryQuery) {
    App::HeadlessRuntime rt;
    auto* box = MakeBox("Box", {0, 0, 5}, {2, 2, 2});
    // Asks a ray, a sweep and an overlap about the same box and checks that they agree, so one
    // returned bool stands for the three. The overlap sphere sits at the box's centre, well inside
    // it.
    auto visible = [] {
        RaycastHit hit;
        bool ray = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100);
        bool sweep = Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100);
        bool overlap = !Physics::OverlapSphere({0, 0, 5}, 0.1f).empty();
        EXPECT_EQ(ray, sweep);
        EXPECT_EQ(ray, overlap);
        return ray;
    };
    EXPECT_TRUE(visible());
    box->SetEnabled(false);
    EXPECT_FALSE(visible());
    box->SetEnabled(true);
    EXPECT_TRUE(visible());
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(visible());
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(visible());
    Object::Destroy(box->gameObject());
    // Destroy is followed by a step before the check, so what is pinned down is the state after
    // the frame and not right after the call.
    rt.Step(1.f / 60);
    EXPECT_FALSE(visible());
}

TEST(Colliders, FollowTheirTransformsAtOnce) {
    App::HeadlessRuntime rt;
    GameObject* parent = GameObject::Create("Parent");
    auto* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    box->transform()->SetParent(parent->transform());
    // The position is set after SetParent, so it is relative to the parent; the near face is at 10
    // - 0.5 = 9.5.
    box->transform()->localPosition = {0, 0, 10};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kEps);

    // Moving and scaling the parent moves and grows the child's collider with no frame between.
    parent->transform()->localPosition = {0, 0, 5};
    parent->transform()->localScale = {1, 1, 2};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The parent's z scale of 2 stretches the child's offset and its depth: the centre is at 5 + 2
    // * 10 = 25 and the half depth is 1, so the face is at 24.
    EXPECT_NEAR(hit.distance, 5 + 20 - 1, kEps);

    // A rotated parent turns the child with it.
    parent->transform()->localScale = {1, 1, 1};
    parent->transform()->localPosition = {0, 0, 0};
    parent->transform()->SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kEps);

    // Editing the collider itself counts too.
    box->size = {1, 1, 3};
    box->center = {0, 0, 1};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // The near face is at 10 + 1 - 1.5 = 9.5. Taking up the new size alone would give 8.5, and the
    // new centre alone 10.5, so both edits must be seen together.
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
    box->transform()->localPosition = {0, 0, 4};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, kEps);
}

TEST(Colliders, ReparentedResizedOrSwitchedAreSeenAtOnceAmongManyAtRest) {
    App::HeadlessRuntime rt;
    // These stand from x = 100 to 149, clear of the rays below. They fill the world with colliders
    // at rest, so a moved one has to be noticed among many that did not move.
    for (int i = 0; i < 50; ++i)
        MakeBox("Still", {100.f + i, 0, 0}, {0.5f, 0.5f, 0.5f});
    // A chain deeper than any the world might keep a copy of.
    GameObject* top = GameObject::Create("Top");
    Transform* deep = top->transform();
    for (int i = 0; i < 12; ++i) {
        GameObject* link = GameObject::Create("Link");
        link->transform()->SetParent(deep);
        deep = link->transform();
    }
    GameObject* other = GameObject::Create("Other");
    other->transform()->localPosition = {0, 0, 20};
    auto* ball = MakeSphere("Ball", {0, 0, 10}, 0.5f);
    ball->transform()->SetParent(deep);
    RaycastHit hit;
    // Returns the distance to the first hit, or -1 for a miss, which cannot be mistaken for a
    // distance. It also leaves the details in the shared hit.
    auto along = [&](Vector3 dir) {
        return Physics::Raycast({0, 0, 0}, dir, hit) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(along({0, 0, 1}), 9.5f, kEps);

    top->transform()->localPosition = {0, 0, 2};  // twelve levels up
    EXPECT_NEAR(along({0, 0, 1}), 11.5f, kEps);

    // Re-parented where it stands, then carried by its new parent, not its old one.
    ball->transform()->SetParent(other->transform(), false);
    // Passing false keeps the local position and not the place in the world: the ball stays 10
    // from its parent, now at 20, so its near side is at 30 - 0.5 = 29.5.
    EXPECT_NEAR(along({0, 0, 1}), 29.5f, kEps);
    top->transform()->localPosition = {0, 0, 0};
    EXPECT_NEAR(along({0, 0, 1}), 29.5f, kEps);
    other->transform()->localPosition = {0, 0, 5};
    EXPECT_NEAR(along({0, 0, 1}), 14.5f, kEps);
    ball->transform()->SetParent(nullptr);  // keeps its place in the world
    // The ball was left at z = 15 when it lost its parent; moving the old parent away must no
    // longer carry it.
    other->transform()->localPosition = {0, 0, 50};
    EXPECT_NEAR(along({0, 0, 1}), 14.5f, kEps);

    ball->radius = 2;
    EXPECT_NEAR(along({0, 0, 1}), 13, kEps);
    ball->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity,
                                  Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    ball->isTrigger = false;
    ball->transform()->localRotation = Transform::FromEuler({0, 90, 0});
    ball->center = {0, 0, -1};  // turned with the object: -z is now -x
    // The centre offset turns into x = -1, so a ray along that line meets the sphere head on at 15
    // - 2 = 13. With the offset left unturned the sphere would be centred at z = 14 and be met off
    // its middle, at about 12.27.
    ASSERT_TRUE(Physics::Raycast({-1, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 13, kEps);
}

TEST(SphereCast, ProbesGroundBelowAndSkipsWhatItStartsIn) {
    App::HeadlessRuntime rt;
    const int groundLayer = LayerMask::NameToLayer("Ground");
    MakeGround({40, 1, 40}, groundLayer);
    MakeCapsule("Runner", {0, 0.9f, 0}, 0.4f, 1.8f, LayerMask::NameToLayer("Player"));
    const int groundMask = LayerMask::GetMask("Ground");

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.36f, {0, -1, 0}, hit, 1, groundMask));
    EXPECT_EQ(hit.collider->GetName(), "Ground");
    // The distance is how far the sphere's centre travels: from y = 1 until it is one radius above
    // the ground, 1 - 0.36 = 0.64. The limit of 0.6 further down therefore falls short.
    EXPECT_NEAR(hit.distance, 0.64f, kEps);
    ExpectNear(hit.point, {0, 0, 0});
    ExpectNear(hit.normal, {0, 1, 0});
    // The runner's own capsule is on another layer; with every layer it is met first... except
    // that the sphere starts inside it, and what a sphere starts in is never met.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.36f, {0, -1, 0}, hit, 1, Physics::AllLayers));
    EXPECT_EQ(hit.collider->GetName(), "Ground");
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.36f, {0, -1, 0}, hit, 0.6f, groundMask));

    // A sphere cast toward a wall stops where the sphere first touches it.
    MakeBox("Wall", {5, 1, 0}, {1, 2, 4});
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider->GetName(), "Wall");
    // The wall's face is at 5 - 0.5 = 4.5 and the radius is 0.5, so the centre stops at 4 while
    // the contact point lies on the face itself. The runner, which the sphere overlaps at the
    // start, is passed over again.
    EXPECT_NEAR(hit.distance, 4, kEps);
    EXPECT_NEAR(hit.point.x, 4.5f, kEps);
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, -1, {1, 0, 0}, hit, 10));
}

TEST(OverlapSphere, FindsTouchingAndContainedCollidersInCreationOrder) {
    App::HeadlessRuntime rt;
    // Created first but out of reach of the radius-4 queries, so it shows that the order follows
    // creation and not distance once the radius grows to 9.6.
    auto* far = MakeSphere("Far", {10, 0, 0}, 0.5f);
    MakeCapsule("Enemy", {3, 0.9f, 0}, 0.4f, 1.8f, LayerMask::NameToLayer("Enemy"));
    MakeBox("Barrel", {-2, 0, 0}, {1, 1, 1}, LayerMask::NameToLayer("Barrel"));
    MakeSphere("Inside", {0, 0, 0}, 0.2f);
    // The edge is at (2.9, 2.9), which is 4.10 from the origin. The sphere's bounding box,
    // reaching 4 along each axis, does contain it, so a test on bounds alone would report this box
    // wrongly.
    MakeBox("Corner", {3.4f, 3.4f, 0}, {1, 1, 1});  // its nearest edge lies just beyond 4
    auto* trigger = MakeBox("Trigger", {0, 4, 0}, {1, 1, 1});
    trigger->isTrigger = true;

    // Turns the result into names in the order given, so the comparisons check order as well as
    // membership.
    auto names = [](const std::vector<Ref<Collider>>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->GetName());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4)),
              (V{"Enemy", "Barrel", "Inside", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (V{"Enemy", "Barrel", "Inside"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4, LayerMask::GetMask("Enemy", "Barrel"))),
              (V{"Enemy", "Barrel"}));
    // Far's near side is at 10 - 0.5 = 9.5, just within this radius, and it heads the list.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 9.6f)),
              (V{"Far", "Enemy", "Barrel", "Inside", "Corner", "Trigger"}));
    far->SetEnabled(false);
    EXPECT_EQ(names(Physics::OverlapSphere({10, 0, 0}, 1)), V{});
}

TEST(Triggers, EnterIsReportedOnceToBothObjects) {
    App::HeadlessRuntime rt;
    auto* zone = MakeBox("Zone", {5, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    auto* ball = MakeSphere("Ball", {0, 0, 0}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<TriggerLog>();
    // A second listener on the same object: both must hear of the contact, and it can later be
    // disabled on its own.
    auto* second = ball->gameObject()->AddComponent<TriggerLog>();

    // The ball moves 1 unit a frame into the zone and stops in its middle.
    for (int i = 0; i <= 5; ++i) {
        // The zone spans x = 4 to 6. At 3 the ball reaches 3.5 and is outside; at 4 it reaches 4.5
        // and enters; at 5 it is still inside, which must not be reported again.
        ball->transform()->localPosition = {static_cast<float>(i), 0, 0};
        rt.Step(1.f / 30);
    }
    EXPECT_EQ(zoneLog->entered, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog->entered, std::vector<std::string>{"Zone"});
    EXPECT_EQ(second->entered, std::vector<std::string>{"Zone"});

    // Staying inside reports nothing more; leaving and coming back is a new contact.
    rt.StepFrames(5, 1.f / 30);
    EXPECT_EQ(zoneLog->entered.size(), 1u);
    ball->transform()->localPosition = {0, 0, 0};
    // The ball has to be stepped while outside, or the contact would look unbroken and coming back
    // would not count.
    rt.StepFrames(2, 1.f / 30);
    ball->transform()->localPosition = {5, 0, 0};
    rt.StepFrames(2, 1.f / 30);
    EXPECT_EQ(zoneLog->entered.size(), 2u);

    // A collider switched off and on again while inside enters again; a disabled listener
    // hears nothing.
    second->SetEnabled(false);
    ball->SetEnabled(false);
    rt.StepFrames(2, 1.f / 30);
    ball->SetEnabled(true);
    rt.StepFrames(2, 1.f / 30);
    EXPECT_EQ(zoneLog->entered.size(), 3u);
    EXPECT_EQ(ballLog->entered.size(), 3u);
    // The listener was disabled before the third contact, so its count stays at 2 while the other
    // one on the ball goes to 3.
    EXPECT_EQ(second->entered.size(), 2u);

    // Two solid colliders never report contacts.
    auto* rock = MakeBox("Rock", {5, 0, 0}, {1, 1, 1});
    rock->gameObject()->AddComponent<TriggerLog>();
    rt.StepFrames(3, 1.f / 30);
    // The rock overlaps both the ball and the zone, but only the zone is a trigger, so that is the
    // one contact it hears of.
    EXPECT_TRUE(rock->GetComponent<TriggerLog>()->entered == std::vector<std::string>{"Zone"});
    EXPECT_EQ(ballLog->entered.size(), 3u);
}

// Pairs at rest keep their last answer between steps; a pair whose bounding boxes meet must
// still be tested again as soon as either body moves or changes shape.
TEST(Triggers, AnswersKeptForPairsAtRestFollowEveryChange) {
    App::HeadlessRuntime rt;
    auto* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    auto* log = zone->gameObject()->AddComponent<TriggerLog>();
    // Off the zone's corner: the boxes around them meet, the shapes do not.
    auto* ball = MakeSphere("Ball", {1.5f, 1.5f, 1.5f}, 0.5f);
    auto* rock = MakeBox("Rock", {1.51f, 0, 0}, {1, 1, 1});  // 0.01 off its side
    // The zone's corner is at (1, 1, 1), and the ball's centre is 0.5 away on each axis, or 0.866
    // in all, which is more than its radius of 0.5. The rock's near face is at 1.51 - 0.5 = 1.01
    // against the zone's 1.
    rt.StepFrames(3, 1.f / 30);
    EXPECT_TRUE(log->entered.empty());

    ball->radius = 0.9f;  // grows into the corner where it stands
    // A radius of 0.9 exceeds the 0.866 to the corner, though the ball itself has not moved: a
    // changed shape alone must cause a new test.
    rt.StepFrames(2, 1.f / 30);
    EXPECT_EQ(log->entered, std::vector<std::string>{"Ball"});

    zone->size = {2.1f, 2, 2};  // the zone reaches the rock
    // Half of 2.1 is 1.05, past the rock's face at 1.01. Here the trigger changes and the solid
    // body rests.
    rt.StepFrames(2, 1.f / 30);
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Ball", "Rock"}));

    // Moved out and back in between two steps each: two new contacts.
    rock->transform()->localPosition = {1.6f, 0, 0};
    // At 1.6 the rock's face is at 1.1, clear of the zone's 1.05. One step sees the gap and the
    // next sees the return, which adds the second Rock.
    rt.StepFrames(1, 1.f / 30);
    rock->transform()->localPosition = {1.51f, 0, 0};
    rt.StepFrames(1, 1.f / 30);
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Ball", "Rock", "Rock"}));
}

TEST(Triggers, HandlersMayDestroyWhatTheyTouch) {
    // Destroys the other object from inside the callback, while contacts of the same step may
    // still be waiting to be reported.
    struct Destroyer : Behaviour {
        void OnTriggerEnter(Collider& other) override {
            Object::DestroyImmediate(other.gameObject());
        }
    };
    App::HeadlessRuntime rt;
    auto* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    zone->gameObject()->AddComponent<Destroyer>();
    // The three balls lie wholly inside the zone from the start, so their contacts fall due
    // together. Their logs give each pair a second listener, on an object that may already be
    // gone.
    for (int i = 0; i < 3; ++i)
        MakeSphere("Ball" + std::to_string(i), {0, static_cast<float>(i) * 0.5f, 0}, 0.3f)
            ->gameObject()
            ->AddComponent<TriggerLog>();
    rt.StepFrames(3);
    // Ignore leaves the zone itself out, so an empty answer means that the three balls are gone.
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 0, 0}, 3, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .empty());
}

TEST(Colliders, LoadFromSceneData) {
    App::HeadlessRuntime rt;
    // The type names in the data have to be registered before BuildObjects looks them up.
    RegisterPhysicsTypes();
    Json doc = Json::parse(R"([{
        "name": "Crate", "layer": 10, "transform": {"position": [0, 0, 8]},
        "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": false}}]
      }, {
        "name": "Guard", "transform": {"position": [8, 0, 0]},
        "components": [{"type": "CapsuleCollider",
                        "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}}]
      }])");
    BuildObjects(doc, rt.Scenes().Active(), nullptr, "test");
    RaycastHit hit;
    // Layer 10 in the data is Barrel, so a hit through this mask shows that the layer number was
    // applied. The near face is at 8 - 1 = 7.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask("Barrel")));
    EXPECT_EQ(hit.collider->GetName(), "Crate");
    EXPECT_NEAR(hit.distance, 7, kEps);
    // Fired at the capsule's middle height, 0.9, which its centre field lifted it to, so the ray
    // meets the side at 8 - 0.4 = 7.6.
    ASSERT_TRUE(Physics::Raycast({0, 0.9f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.6f, kEps);
}

}  // namespace
