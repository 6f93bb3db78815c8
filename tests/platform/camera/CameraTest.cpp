#include <gtest/gtest.h>

#include <string>

#include "app/Frame.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace {

TEST(Camera, ScreenPointRayAndWorldToScreenAgree) {
    App::HeadlessRuntime rt;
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

// A camera fitted to 9:16 sees as far to the sides on every taller screen, and keeps its
// vertical view on wider ones, so a set framed at 540x960 is never cut at the sides.
TEST(Camera, FitAspectKeepsTheSidesOnTallerScreens) {
    App::HeadlessRuntime rt;
    GameObject* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->fitAspect = 540.f / 960;
    const Vector3 edge(1.2f, 0.4f, 5);  // a point near the side of the reference view

    Screen::SetSize(540, 960);
    const Vector3 reference = cam->WorldToScreenPoint(edge);
    EXPECT_FLOAT_EQ(cam->VerticalFieldOfView(), 50);
    struct Case {
        int w, h;
        bool widened;
    };
    for (const Case& c : {Case{1080, 2400, true}, Case{720, 1600, true}, Case{1080, 1920, false},
                          Case{1536, 2048, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        const Vector3 p = cam->WorldToScreenPoint(edge);
        if (c.widened) {
            EXPECT_GT(cam->VerticalFieldOfView(), 50);
            EXPECT_NEAR(p.x / c.w, reference.x / 540, 1e-4f);  // same place across the width
        } else {
            EXPECT_FLOAT_EQ(cam->VerticalFieldOfView(), 50);
            EXPECT_NEAR(p.y / c.h, reference.y / 960, 1e-4f);  // same place up the height
        }
        // The ray through that point still finds it.
        const Ray ray = cam->ScreenPointToRay({p.x, p.y});
        EXPECT_NEAR(glm::dot(ray.direction, glm::normalize(edge - ray.origin)), 1.f, 1e-5f);
    }
    cam->fitAspect = 0;  // off: the vertical view stays on a tall phone too
    Screen::SetSize(1080, 2400);
    EXPECT_FLOAT_EQ(cam->VerticalFieldOfView(), 50);
}

}  // namespace
