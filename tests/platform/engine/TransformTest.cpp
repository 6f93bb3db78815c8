/*
 * Checks the transform hierarchy: rotation conversion, parenting, change notices to followers,
 * sibling order and the layout of rectangles. Expected poses are worked out by hand from local
 * values and compared with what the transforms compute through their parents. Tests that create
 * objects first set up a HeadlessRuntime, which has to exist before GameObject::Create and outlive
 * the raw pointers used here. Poses that go through a rotation are compared with a tolerance,
 * plain assigned values exactly.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transforms, EulerAnglesRoundTripInZXYOrder) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 90, 0), Vector3(45, 0, 300), Vector3(350, 180, 5)}) {
        // The angles themselves are not compared, because different triples can describe one
        // rotation. The quaternions are, by the absolute value of their dot product, since q and
        // -q are the same rotation.
        Vector3 back = Transform::ToEuler(Transform::FromEuler(e));
        Quaternion a = Transform::FromEuler(e), b = Transform::FromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
    }
    // Yaw of 90 degrees turns forward (+z) to the right (+x).
    ExpectNear(Transform::FromEuler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
}

TEST(Transforms, ParentingComposesAndKeepsWorldPoseWhenAsked) {
    App::HeadlessRuntime rt;
    auto* parent = GameObject::Create("parent")->transform();
    auto* child = GameObject::Create("child")->transform();
    parent->localPosition = {10, 0, 0};
    parent->SetLocalEulerAngles({0, 90, 0});
    child->localPosition = {0, 0, 1};
    child->SetParent(parent, /*worldPositionStays=*/false);
    // The parent's yaw of 90 degrees turns the local (0, 0, 1) into (1, 0, 0), and adding its
    // position (10, 0, 0) gives (11, 0, 0). The two moves below keep the world pose, so the same
    // value has to come out each time.
    ExpectNear(child->position(), {11, 0, 0});
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {11, 0, 0});
    EXPECT_EQ(child->GetSiblingIndex(), 1);  // back among the scene roots, after its parent
    child->SetParent(parent, true);
    ExpectNear(child->position(), {11, 0, 0});
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(child->Path(), "parent/child");
}

// Counts calls only, so a test can tell a write that was reported twice from one that was reported
// once.
struct Counting final : TransformFollower {
    int heard = 0;
    void TransformMoved() override { ++heard; }
};

TEST(Transforms, FollowersHearEveryWriteAboveThemAndNothingElse) {
    App::HeadlessRuntime rt;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    GameObject* sibling = GameObject::Create("Sibling");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    child->transform()->SetParent(root->transform());
    sibling->transform()->SetParent(root->transform());
    Counting f;
    child->transform()->AddFollower(&f);

    // Five writes, one notice each: assignment, += and *= on the fields, and the setter, whether
    // made on the followed transform or on its parent.
    child->transform()->localPosition = {1, 2, 3};
    child->transform()->localPosition += Vector3(1, 0, 0);
    root->transform()->localRotation = Transform::FromEuler({0, 90, 0});
    root->transform()->localScale *= 2.f;
    root->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(f.heard, 5);
    // (1, 2, 3) plus (1, 0, 0); the writes to the root leave the child's local value alone.
    EXPECT_EQ(child->transform()->localPosition, Vector3(2, 2, 3));

    // Neither a sibling, an unrelated object nor a change in sibling order moves the child, so the
    // count must stand still.
    sibling->transform()->localPosition = {9, 9, 9};
    elsewhere->transform()->localPosition = {9, 9, 9};
    sibling->transform()->SetSiblingIndex(0);
    EXPECT_EQ(f.heard, 5);

    // Moved under another parent: that one's writes count from now on, the old one's do not.
    child->transform()->SetParent(elsewhere->transform());
    // Changing the parent has to be heard, but how many notices it takes is left open; the count
    // is then reset so that the next check can be exact.
    EXPECT_GT(f.heard, 5);
    f.heard = 0;
    root->transform()->localPosition = {0, 0, 0};
    elsewhere->transform()->localPosition = {1, 1, 1};
    EXPECT_EQ(f.heard, 1);

    child->transform()->RemoveFollower(&f);
    elsewhere->transform()->localPosition = {2, 2, 2};
    child->transform()->localPosition = {2, 2, 2};
    EXPECT_EQ(f.heard, 1);
}

TEST(Transforms, SiblingOrderCanBeChanged) {
    App::HeadlessRuntime rt;
    auto* root = GameObject::Create("root")->transform();
    std::vector<Transform*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(GameObject::Create("k" + std::to_string(i))->transform());
        kids.back()->SetParent(root);
    }
    kids[2]->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), kids[2]);
    // The order is now k2, k0, k1, so k0 has moved from index 0 to 1.
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
    kids[2]->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), kids[2]);
}

TEST(Transforms, RectOffsetsAndSizeFollowAnchorsAndPivot) {
    App::HeadlessRuntime rt;
    auto* canvas = static_cast<RectTransform*>(GameObject::Create("canvas", true)->transform());
    canvas->rootSize = {400, 800};
    canvas->anchorMin = {0, 0};
    canvas->anchorMax = {1, 1};
    canvas->sizeDelta = {0, 0};
    auto* panel = static_cast<RectTransform*>(GameObject::Create("panel", true)->transform());
    panel->SetParent(canvas, false);
    // Stretched horizontally with 10 px margins, 100 px tall at the top.
    panel->anchorMin = {0, 1};
    panel->anchorMax = {1, 1};
    panel->pivot = {0.5f, 1};
    panel->SetOffsetMin({10, -100});
    panel->SetOffsetMax({-10, 0});
    // The width is 400 - 10 - 10 = 380 and the height runs from -100 to 0. The rectangle is given
    // relative to the pivot, at half the width and the top edge, so it starts at x = -0.5 * 380 =
    // -190 and y = -100.
    EXPECT_EQ(panel->rect(), (Rect{-190, -100, 380, 100}));
    // Measured from the canvas's centre: the margins are equal, so x is 0, and the top edge lies
    // 800 / 2 = 400 above.
    EXPECT_EQ(panel->LocalPivotPosition(), Vector2(0, 400));
    // A point-anchored child keeps its size whatever the parent does.
    auto* icon = static_cast<RectTransform*>(GameObject::Create("icon", true)->transform());
    icon->SetParent(panel, false);
    icon->anchorMin = icon->anchorMax = {0, 0};
    icon->pivot = {0, 0};
    icon->sizeDelta = {20, 30};
    icon->anchoredPosition = {5, 5};
    EXPECT_EQ(icon->rect(), (Rect{0, 0, 20, 30}));
    // The anchor is the panel's lower left corner, (-190, -100) from the panel's pivot; adding the
    // anchored position (5, 5) gives (-185, -95).
    EXPECT_EQ(icon->LocalPivotPosition(), Vector2(-185, -95));
}

}  // namespace
