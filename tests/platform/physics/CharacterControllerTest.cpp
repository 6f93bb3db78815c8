#include <gtest/gtest.h>

#include <cmath>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "tests/platform/physics/PhysicsTestUtil.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

constexpr float kDt = 1.f / 60;

// A runner like the game's: feet at the transform, capsule 1.8 tall.
CharacterController* MakeRunner(Vector3 feet) {
    GameObject* go = GameObject::Create("Runner");
    go->layer = LayerMask::NameToLayer("Player");
    go->transform()->localPosition = feet;
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    return cc;
}

// Drives the mover each frame like a runner: constant speed along x, gravity that rests on
// ground.
struct Drive : Behaviour {
    float speed = 5;
    float vy = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        vy += -35 * Time::deltaTime();
        cc->Move(Vector3(speed, vy, 0) * Time::deltaTime());
        if (cc->isGrounded() && vy < 0) vy = 0;
    }
};

// A ramp rising toward +x at `degrees`, its surface passing through (x0, 0) and starting there.
BoxCollider* MakeRamp(float degrees, float x0, float length) {
    float a = glm::radians(degrees);
    auto* box = MakeBox("Ramp", {0, 0, 0}, {length, 1, 10});
    // Box centre below the surface's midpoint by half the thickness, along the normal.
    Vector3 along(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
    box->transform()->localPosition = Vector3(x0, 0, 0) + along * (length / 2) - normal * 0.5f;
    box->transform()->SetLocalEulerAngles({0, 0, degrees});
    return box;
}

TEST(CharacterController, RunsOnFlatGroundKeepingItsSkin) {
    App::HeadlessRuntime rt;
    MakeGround({400, 1, 20});
    auto* cc = MakeRunner({0, 0.5f, 0});
    cc->gameObject()->AddComponent<Drive>();
    rt.StepFrames(60, kDt);
    Vector3 p = cc->transform()->position();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Below));
    // Settles skinWidth above the ground, neither sinking nor floating.
    EXPECT_NEAR(p.y, cc->skinWidth, 0.01f);
    EXPECT_NEAR(p.x, 5 * 59 * kDt, 0.1f);  // the first frame falls into place
    EXPECT_NEAR(cc->velocity().x, 5, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.5f);
    EXPECT_NEAR(p.z, 0, 1e-4f);

    // Standing still on the ground still counts as grounded; a jump leaves it.
    cc->GetComponent<Drive>()->SetEnabled(false);
    cc->Move({0, 0, 0});
    EXPECT_TRUE(cc->isGrounded());
    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, p.y + 0.5f, 1e-3f);
}

TEST(CharacterController, FallsOffAnEdgeUnderGravity) {
    App::HeadlessRuntime rt;
    MakeBox("Ledge", {0, -0.5f, 0}, {4, 1, 4});
    auto* cc = MakeRunner({0, 0.1f, 0});
    cc->gameObject()->AddComponent<Drive>()->speed = 3;
    rt.StepFrames(30, kDt);
    EXPECT_TRUE(cc->isGrounded());
    rt.StepFrames(40, kDt);  // past the edge at x = 2.4 (edge + radius)
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->transform()->position().y, -1);
    EXPECT_LT(cc->velocity().y, -10);
}

TEST(CharacterController, ClimbsAWalkableSlopeAndStaysOnIt) {
    App::HeadlessRuntime rt;
    MakeGround({400, 1, 20});
    MakeRamp(20, 2, 30);
    auto* cc = MakeRunner({0, 0.1f, 0});
    cc->gameObject()->AddComponent<Drive>();
    float slope = std::tan(glm::radians(20.f));
    for (int i = 0; i < 240; ++i) {
        rt.Step(kDt);
        Vector3 p = cc->transform()->position();
        // The lowest point of the capsule never sinks into the ramp's surface.
        float surface = std::max(0.f, (p.x - 2) * slope);
        float lowest = p.y + 0.4f - (0.4f + cc->skinWidth) / std::cos(glm::radians(20.f));
        if (p.x > 3 && p.x < 25) {
            ASSERT_GE(lowest - surface, -0.01f) << "frame " << i << " x " << p.x;
            ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
        }
    }
    Vector3 p = cc->transform()->position();
    EXPECT_GT(p.x, 15);
    EXPECT_GT(p.y, (p.x - 2 - 1) * slope);
}

TEST(CharacterController, FollowsTheSurfaceWhenMovedAlongIt) {
    // The runner moves along the ground's surface on slopes: speed × (ny, −nx, 0).
    App::HeadlessRuntime rt;
    MakeRamp(15, -20, 60);
    float a = glm::radians(15.f);
    auto* cc = MakeRunner({-10, 10 * std::tan(a) + 0.2f, 0});
    cc->Move({0, -0.5f, 0});  // settle on the ramp
    ASSERT_TRUE(cc->isGrounded());
    float before = cc->transform()->position().y - cc->transform()->position().x * std::tan(a);
    EXPECT_GT(before, 20 * std::tan(a));  // above the surface, not in it
    for (int i = 0; i < 120; ++i) {
        cc->Move(Vector3(std::cos(a), std::sin(a), 0) * (5 * kDt));
        ASSERT_TRUE(cc->isGrounded()) << i;
    }
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, -10 + 10 * std::cos(a), 0.05f);
    float after = p.y - p.x * std::tan(a);
    EXPECT_NEAR(after, before, 0.01f);  // the same height above the surface
}

TEST(CharacterController, SteepSlopesAndTallStepsBlockButLowStepsAreClimbed) {
    struct Case {
        const char* name;
        float stepHeight;  // a box step; 0 = a 60° slope instead
        bool climbs;
    };
    const Case cases[] = {
        {"low step", 0.2f, true}, {"tall step", 0.6f, false}, {"steep slope", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::HeadlessRuntime rt;
        MakeGround({400, 1, 20});
        if (c.stepHeight > 0)
            MakeBox("Step", {8, c.stepHeight / 2, 0}, {8, c.stepHeight, 10});
        else
            MakeRamp(60, 4, 10);
        auto* cc = MakeRunner({0, 0.1f, 0});
        cc->gameObject()->AddComponent<Drive>();
        rt.StepFrames(120, kDt);
        Vector3 p = cc->transform()->position();
        if (c.climbs) {
            EXPECT_GT(p.x, 6);
            EXPECT_NEAR(p.y, c.stepHeight + cc->skinWidth, 0.02f);
        } else {
            EXPECT_LT(p.x, 4.5f);
            EXPECT_LT(p.y, 0.6f);
            EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
        }
    }
}

TEST(CharacterController, SlidesAlongAWallItRunsInto) {
    App::HeadlessRuntime rt;
    MakeGround();
    MakeBox("Wall", {5, 1, 0}, {1, 2, 20});
    auto* cc = MakeRunner({0, 0.1f, 0});
    cc->Move({0, -0.2f, 0});
    // Diagonally into the wall: the x part is stopped, the z part goes on.
    for (int i = 0; i < 60; ++i)
        cc->Move(Vector3(1, -0.01f, 1) * 0.1f);
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.x, 4.5f - 0.4f - cc->skinWidth, 0.01f);
    EXPECT_NEAR(p.z, 6, 0.05f);
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
}

TEST(CharacterController, PassesThroughTriggersAndReportsThem) {
    App::HeadlessRuntime rt;
    MakeGround({400, 1, 20});
    auto* finish = MakeBox("Finish", {10, 1, 0}, {1, 2, 4});
    finish->isTrigger = true;
    auto* cc = MakeRunner({0, 0.1f, 0});
    cc->gameObject()->AddComponent<Drive>();
    auto* log = cc->gameObject()->AddComponent<TriggerLog>();
    rt.StepFrames(180, kDt);
    EXPECT_GT(cc->transform()->position().x, 12);
    EXPECT_EQ(log->entered, std::vector<std::string>{"Finish"});
}

TEST(CharacterController, PlacedInsideTheGroundItIsPushedOut) {
    App::HeadlessRuntime rt;
    MakeGround();
    auto* cc = MakeRunner({0, -0.3f, 0});
    cc->Move({0.01f, -0.01f, 0});
    EXPECT_NEAR(cc->transform()->position().y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
    // Placed again by hand (a respawn): pushed out again.
    cc->transform()->localPosition = {3, -0.2f, 0};
    cc->Move({0, -0.01f, 0});
    EXPECT_NEAR(cc->transform()->position().y, cc->skinWidth, 0.01f);
}

TEST(CharacterController, RejectsBadMovesWithoutMoving) {
    App::HeadlessRuntime rt;
    MakeGround();
    auto* cc = MakeRunner({0, 1, 0});
    LogCapture cap;
    cc->Move({NAN, 0, 0});
    EXPECT_EQ(cc->transform()->position(), Vector3(0, 1, 0));
    EXPECT_EQ(cap.Messages(LogType::Error).size(), 1u);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cap.Count("CharacterController.Move called on inactive controller"), 1);
    EXPECT_EQ(cc->transform()->position(), Vector3(0, 1, 0));
}

}  // namespace

// The game's runner moves by its own ground probe: a sphere cast from one unit up, and on a
// slope a displacement along the surface. Mover and probe must agree frame after frame.
TEST(CharacterController, CarriesTheRunnersGroundProbeOverFlatGroundAndARamp) {
    App::HeadlessRuntime rt;
    const int groundLayer = LayerMask::NameToLayer("Ground");
    MakeGround({400, 1, 20}, groundLayer);
    MakeRamp(20, 10, 20)->gameObject()->layer = groundLayer;
    auto* cc = MakeRunner({0, 0.1f, 0});
    const int groundMask = LayerMask::GetMask("Ground");
    Vector3 velocity(5, 0, 0);
    int airborneFrames = 0;
    for (int i = 0; i < 300; ++i) {
        Vector3 p = cc->transform()->position();
        RaycastHit ground;
        bool grounded = Physics::SphereCast(p + Vector3(0, 1, 0), 0.9f * cc->radius,
                                            Vector3(0, -1, 0), ground, 1, groundMask) &&
                        p.y - ground.point.y <= cc->skinWidth + 0.1f;
        if (grounded && velocity.y < 0)
            velocity.y = 0;
        else
            velocity.y += -35 * kDt;
        Vector3 move(velocity.x, velocity.y, 0);
        Vector3 n = ground.normal;
        if (grounded && glm::length(n - Vector3(0, 1, 0)) >= 1e-5f)
            move = velocity.x * Vector3(n.y, -n.x, 0);
        cc->Move(move * kDt);
        if (i > 10 && !grounded) ++airborneFrames;
        ASSERT_GT(cc->transform()->position().y, -0.01f);
    }
    Vector3 p = cc->transform()->position();
    EXPECT_GT(p.x, 22);  // well up the ramp
    EXPECT_GT(p.y, (p.x - 10) * std::tan(glm::radians(20.f)) - 0.05f);
    EXPECT_LE(airborneFrames, 3);  // at most a brief hop where the ramp begins
}
