#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraRig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.f / 60;

struct RigFixture {
    App::HeadlessRuntime rt;
    CameraRig* rig = nullptr;
    Camera* cam = nullptr;

    RigFixture() {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        rig = go->AddComponent<CameraRig>();
        rig->defaultBlend = 1;
    }
    VirtualCamera* Vcam(const char* name, Vector3 position, bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->localPosition = position;
        auto* v = go->AddComponent<VirtualCamera>();
        go->SetActive(active);
        return v;
    }
    Vector3 Pos() const { return rig->transform()->position(); }
};

TEST(CameraRig, MostRecentlyActivatedCameraIsLive) {
    RigFixture f;
    f.rig->defaultBlend = 0;  // cuts, to read the choice alone
    auto* run = f.Vcam("Run", {0, 2, -5});
    auto* action = f.Vcam("Action", {3, 2, 0}, false);
    auto* dead = f.Vcam("Dead", {0, 8, 0}, false);
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), run);
    EXPECT_EQ(f.Pos(), Vector3(0, 2, -5));

    action->gameObject()->SetActive(true);  // run stays active; the newer one wins
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), action);
    dead->gameObject()->SetActive(true);
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), dead);
    dead->gameObject()->SetActive(false);  // back to the newest of those still active
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), action);
    run->gameObject()->SetActive(false);
    run->gameObject()->SetActive(true);  // re-activating makes it the newest again
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), run);
    run->SetEnabled(false);  // a disabled component does not count
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), action);

    // With no camera left, the camera stays where it was.
    action->gameObject()->SetActive(false);
    f.rt.Step(kDt);
    EXPECT_EQ(f.rig->LiveCamera(), nullptr);
    EXPECT_EQ(f.Pos(), Vector3(3, 2, 0));
}

TEST(CameraRig, BlendsOverTheDefaultTimeEasingInAndOut) {
    RigFixture f;
    auto* a = f.Vcam("A", {0, 0, 0});
    a->fieldOfView = 40;
    f.rt.Step(kDt);  // the first camera is a cut
    EXPECT_EQ(f.Pos(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(f.cam->fieldOfView, 40);

    auto* b = f.Vcam("B", {10, 0, 0});
    b->gameObject()->transform()->SetLocalEulerAngles({0, 90, 0});
    b->fieldOfView = 80;
    std::vector<float> xs;
    for (int i = 0; i <= 60; ++i) {
        f.rt.Step(kDt);
        xs.push_back(f.Pos().x);
    }
    // Frame 0 is where the camera was; 60 frames (1 s) later it has arrived.
    EXPECT_FLOAT_EQ(xs[0], 0);
    EXPECT_TRUE(f.rig->LiveCamera() == b && !f.rig->IsBlending());
    EXPECT_NEAR(xs[60], 10, 1e-4f);
    EXPECT_NEAR(xs[30], 5, 1e-3f);  // halfway in time is halfway in place
    EXPECT_LT(xs[6], 1);            // slow at the start (linear would be 1)...
    EXPECT_GT(xs[54], 9);           // ...and at the end
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_NEAR(f.cam->fieldOfView, 80, 1e-3f);
    EXPECT_NEAR(glm::dot(f.rig->transform()->forward(), Vector3(1, 0, 0)), 1, 1e-4f);
}

TEST(CameraRig, SetBlendTimeCountsRealTimeInSlowMotion) {
    RigFixture f;
    f.Vcam("A", {0, 0, 0});
    f.rt.Step(kDt);
    f.rig->SetBlendTime(0.2f);
    EXPECT_FLOAT_EQ(f.rig->BlendTime(), 0.2f);
    Time::SetTimeScale(0.05f);  // the enemy's fatal shot
    f.Vcam("Back", {4, 0, 0});
    f.rt.StepFrames(1 + 6, kDt);  // 0.1 s of real time
    EXPECT_NEAR(f.Pos().x, 2, 1e-3f);
    f.rt.StepFrames(6, kDt);
    EXPECT_NEAR(f.Pos().x, 4, 1e-4f);

    // In game time instead, the same blend is stretched by the slow motion.
    f.rig->ignoreTimeScale = false;
    f.Vcam("Next", {8, 0, 0});
    f.rt.StepFrames(1 + 12, kDt);
    EXPECT_LT(f.Pos().x, 4.1f);

    LogCapture cap;
    f.rig->SetBlendTime(-1);
    EXPECT_FLOAT_EQ(f.rig->BlendTime(), 0.2f);
    EXPECT_EQ(cap.Messages(LogType::Warning).size(), 1u);
    f.rig->SetBlendTime(0);  // zero cuts
    f.Vcam("Cut", {-3, 0, 0});
    f.rt.Step(kDt);
    EXPECT_EQ(f.Pos(), Vector3(-3, 0, 0));
}

TEST(CameraRig, AFollowingCameraTracksItsTargetDuringABlend) {
    RigFixture f;
    f.rig->defaultBlend = 0.5f;
    GameObject* runner = GameObject::Create("Runner");
    f.Vcam("Fixed", {0, 5, 0});
    f.rt.Step(kDt);

    auto* chase = f.Vcam("Chase", {0, 0, 0});
    chase->follow = runner->transform();
    chase->followOffset = {0, 2, -6};
    chase->lookAt = runner->transform();
    chase->lookAtOffset = {0, 1, 0};
    for (int i = 0; i < 60; ++i) {
        runner->transform()->localPosition += Vector3(0.1f, 0, 0);
        f.rt.Step(kDt);
    }
    EXPECT_EQ(f.rig->LiveCamera(), chase);
    Vector3 target = runner->transform()->position();
    EXPECT_NEAR(glm::length(f.Pos() - (target + Vector3(0, 2, -6))), 0, 1e-4f);
    Vector3 toTarget = glm::normalize(target + Vector3(0, 1, 0) - f.Pos());
    EXPECT_NEAR(glm::dot(f.rig->transform()->forward(), toTarget), 1, 1e-4f);

    // An offset in the target's space turns with it.
    chase->offsetInTargetSpace = true;
    runner->transform()->SetLocalEulerAngles({0, 90, 0});  // its back is now toward -x
    f.rt.Step(kDt);
    EXPECT_NEAR(glm::length(f.Pos() - (target + Vector3(-6, 2, 0))), 0, 1e-4f);
}

}  // namespace

namespace {

TEST(CameraRig, AKickPunchesTheViewWithoutMovingTheAimAndFadesInRealTime) {
    RigFixture f;
    auto* v = f.Vcam("Action", {0, 2, 0});
    v->transform()->SetEulerAngles({5, 90, 0});
    f.rt.Step(kDt);
    const Vector3 rest = f.Pos();
    const Ray aim = f.cam->ScreenPointToRay(Screen::size() * 0.5f);

    Time::SetTimeScale(0.05f);  // the kick does not stretch in slow motion
    f.rig->Kick();
    f.rt.Step(kDt);
    EXPECT_LT(f.cam->fieldOfView, v->fieldOfView);
    EXPECT_GT(glm::distance(f.Pos(), rest), 0.05f);
    // Straight back along the view: the line through the middle of the screen is the same line.
    const Ray kicked = f.cam->ScreenPointToRay(Screen::size() * 0.5f);
    EXPECT_NEAR(glm::dot(kicked.direction, aim.direction), 1.f, 1e-6f);
    const Vector3 across = glm::cross(kicked.origin - aim.origin, aim.direction);
    EXPECT_LT(glm::length(across), 1e-4f);

    for (int i = 0; i < 30; ++i)  // half a second of real time
        f.rt.Step(kDt);
    EXPECT_NEAR(glm::distance(f.Pos(), rest), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(f.cam->fieldOfView, v->fieldOfView);
}

TEST(CameraRig, AShakeKeepsTheAimStaysWithinItsBoundsAndIsGoneAfterItsTimeInRealTime) {
    RigFixture f;
    auto* v = f.Vcam("Action", {0, 2, 0});
    v->transform()->SetEulerAngles({5, 90, 0});
    f.rt.Step(kDt);
    const Vector3 rest = f.Pos();
    const Quaternion restTurn = f.rig->transform()->rotation();
    const Ray aim = f.cam->ScreenPointToRay(Screen::size() * 0.5f);

    Time::SetTimeScale(0.22f);  // an action's slow motion: the shake keeps its real length
    f.rig->Shake(1, 0.6f);
    float moved = 0, rolled = 0;
    int frames = 0;
    for (; frames * kDt < 0.6f - 1e-4f; ++frames) {
        f.rt.Step(kDt);
        const float travel = glm::distance(f.Pos(), rest);
        const float roll =
            glm::degrees(glm::angle(glm::inverse(restTurn) * f.rig->transform()->rotation()));
        EXPECT_LE(travel, CameraRig::kShakeTravel + 1e-4f);
        EXPECT_LE(roll, CameraRig::kShakeRoll + 1e-3f);
        moved = std::max(moved, travel);
        rolled = std::max(rolled, roll);
        // What is under the sight stays under it.
        const Ray shaken = f.cam->ScreenPointToRay(Screen::size() * 0.5f);
        EXPECT_NEAR(glm::dot(shaken.direction, aim.direction), 1.f, 1e-6f);
        EXPECT_LT(glm::length(glm::cross(shaken.origin - aim.origin, aim.direction)), 1e-4f);
    }
    EXPECT_GT(moved, 0.03f);
    EXPECT_GT(rolled, 0.8f);
    f.rt.Step(kDt);  // 0.6 s of real time have passed
    EXPECT_EQ(f.Pos(), rest);
    EXPECT_NEAR(std::abs(glm::dot(f.rig->transform()->rotation(), restTurn)), 1.f, 1e-6f);
    for (float bad : {std::nanf(""), -1.f}) {
        f.rig->Shake(bad, 0.6f);
        f.rig->Shake(1, bad);
        f.rt.Step(kDt);
        EXPECT_EQ(f.Pos(), rest);
    }
    Time::SetTimeScale(1);
}

}  // namespace
