#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"

using namespace Engine;

namespace {

TEST(Camera, ScreenPointRayAndWorldToScreenAgree) {
    Runtime rt;
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    Screen::SetSize(540, 960);
    go->transform()->localPosition = {0, 2, -10};
    go->transform()->SetLocalEulerAngles({10, 30, 0});
    EXPECT_EQ(Camera::main(), cam);

    Ray centre = cam->ScreenPointToRay({270, 480});
    Vector3 fwd = go->transform()->forward();
    EXPECT_NEAR(glm::dot(centre.direction, fwd), 1.f, 1e-5f);

    Vector3 world(3, 1, 5);
    Vector3 screen = cam->WorldToScreenPoint(world);
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    Vector3 toPoint = glm::normalize(world - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.f, 1e-5f);

    // A point above the centre lands in the upper half of the screen.
    EXPECT_GT(
        cam->WorldToScreenPoint(go->transform()->position() + fwd * 5.f + go->transform()->up()).y,
        480);
}

}  // namespace
