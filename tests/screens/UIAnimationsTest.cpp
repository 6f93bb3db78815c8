/*
 * Plays the scale, fade, anchor-position and group animations through the shared fixture and
 * compares the resulting transforms, alphas and callback counts with expected values. A test adds
 * the component to a new object, sets its fields, starts it with In or Out, advances game time
 * with Run and reads the outcome. Where an animation must have finished, Run goes about 0.1 s
 * beyond its duration, so no check hangs on the exact last frame.
 */
#include "platform/engine/GameObject.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "ui/UIAnimations.h"
#include "tests/screens/ScreensFixture.h"

namespace ScreensTest {
namespace {

using namespace Kelvo::UI::Animation;
using Animations = ScreensFixture;

// The delay applies to In alone, and the starting scale is left as it is, so a test that needs In
// to begin at 0 sets localScale itself.
UIScaleAnim* Scale(GameObject* go, float duration, float delay) {
    auto* a = go->AddComponent<UIScaleAnim>();
    a->InEndValue = Vector3(1);
    a->OutEndValue = Vector3(0);
    a->InDuration = a->OutDuration = duration;
    a->InStartDelay = delay;
    return a;
}

TEST_F(Animations, ImmediateInWaitsItsDelayThenSnapsSilently) {
    GameObject* go = GameObject::Create("Box", true);
    go->transform()->localScale = Vector3(0);
    UIScaleAnim* a = Scale(go, 1, 0.5f);
    int completions = 0;
    a->OnInComplete.listeners.Add([&] { ++completions; });
    a->InImmediate();
    EXPECT_FLOAT_EQ(a->DurationMultiplier, 0.f);
    // 0.4 s is still inside the 0.5 s delay; the next 0.2 s reaches 0.6 s and passes it.
    Run(0.4f);
    EXPECT_FLOAT_EQ(go->transform()->localScale.value().x, 0.f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(go->transform()->localScale.value().x, 1.f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(a->DurationMultiplier, 1.f);
    EXPECT_FALSE(a->IgnoreCallbacks);
    a->Out();
    Run(1.1f);
    EXPECT_FLOAT_EQ(go->transform()->localScale.value().x, 0.f);
}

TEST_F(Animations, NamedEasesByDefaultOnlyWhenCustomCurvesAreOff) {
    UIScaleAnim* a = Scale(GameObject::Create("Box", true), 1, 0);
    EXPECT_TRUE(a->UseCustomInCurve);
    EXPECT_TRUE(a->UseCustomOutCurve);
    EXPECT_EQ(a->InCurve, Ease::InCubic);
    EXPECT_EQ(a->OutCurve, Ease::OutCubic);
    // With the named ease the scale at half time is InCubic's 0.125.
    a->UseCustomInCurve = false;
    a->gameObject()->transform()->localScale = Vector3(0);
    a->In();
    Run(0.5f);
    // The cubic's slope at half time is 3 * 0.5^2 = 0.75 per second, so 0.03 tolerates a timing
    // error of about 0.04 s.
    EXPECT_NEAR(a->gameObject()->transform()->localScale.value().x, 0.125f, 0.03f);
}

TEST_F(Animations, FadeWithoutTargetsCompletesAtOnceAndFadesBothKinds) {
    GameObject* go = GameObject::Create("Panel", true);
    auto* fade = go->AddComponent<UIFadeAnim>();
    int done = 0;
    fade->OnInComplete.listeners.Add([&] { ++done; });
    fade->In();
    rt.StepFrames(1);
    EXPECT_EQ(done, 1);

    auto* group = go->AddComponent<UI::CanvasGroup>();
    auto* image = go->AddComponent<UI::Image>();
    group->alpha = 0;
    image->color.a = 0;
    fade->TargetGroup = group;
    fade->TargetGraphic = image;
    fade->InDuration = 0.5f;
    fade->In();
    Run(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    // One more completion, not two: the group and the graphic fade as a single run.
    EXPECT_EQ(done, 2);
}

TEST_F(Animations, GroupIgnoresPlaysWhileOneRunsAndReportsEachDirection) {
    GameObject* go = GameObject::Create("Popup", true);
    auto* slide = go->AddComponent<UIAnchorPosAnim>();
    slide->InEndValue = Vector3(0, 0, 0);
    slide->OutEndValue = Vector3(0, -800, 0);
    slide->InDuration = slide->OutDuration = 0.4f;
    auto* group = go->AddComponent<UIAnimGroup>();
    group->UIAnimations = {Ref<UIAnimBehaviour>(slide), Ref<UIAnimBehaviour>(Scale(go, 0.4f, 0))};
    int ins = 0, outs = 0;
    group->OnInComplete.listeners.Add([&] { ++ins; });
    group->OnOutComplete.listeners.Add([&] { ++outs; });
    auto* rect = static_cast<RectTransform*>(go->transform());

    group->OutImmediate();
    rt.StepFrames(1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -800.f);
    EXPECT_EQ(outs, 0);  // immediate runs tell nobody unless asked

    group->In();
    EXPECT_TRUE(group->IsPlaying());
    Run(0.2f);
    // Were this call accepted at 0.2 s of 0.4 s, outs would rise and the panel would head back
    // towards -800.
    group->Out();  // ignored: the in-sequence still plays
    Run(0.3f);
    EXPECT_FALSE(group->IsPlaying());
    EXPECT_EQ(ins, 1);
    EXPECT_EQ(outs, 0);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0.f);
    EXPECT_FLOAT_EQ(go->transform()->localScale.value().x, 1.f);

    group->InImmediate(false);
    // Passing false lets the callback through, whereas OutImmediate without an argument left outs
    // at 0.
    EXPECT_EQ(ins, 2);  // raised right after the children were told to snap in
    EXPECT_EQ(TweenManager::DefaultAutoPlay(), AutoPlay::All);
}

}  // namespace
}  // namespace ScreensTest
