/*
 * Drives a headless runtime frame by frame and checks when components are created, enabled,
 * updated, disabled and destroyed. Probe components write "label:moment" entries to one shared
 * Journal, which the tests clear before each stretch they check. Calls such as Create, SetActive
 * and Destroy are made between frames, and Step then runs a frame with the given delta in seconds.
 * Later tests cover delayed calls, time scaling, fixed steps and input in the same way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "tests/platform/engine/Probe.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Probe;
using ::testing::ElementsAre;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal outlives each test, so entries from the previous test must go before this one is
    // checked.
    void SetUp() override { Journal().clear(); }
    App::HeadlessRuntime rt;
};

// The label is set only after AddComponent has run the created and enabled moments, so those two
// entries read "probe". The parent is set first, so the component is added to an object already in
// its place in the hierarchy.
Probe* MakeProbe(const std::string& label, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(label);
    if (parent) go->transform()->SetParent(parent->transform());
    auto* p = go->AddComponent<Probe>();
    p->label = label;
    return p;
}

TEST_F(Lifecycle, ObjectsCreatedInOneFrameRunTheirMomentsInOrder) {
    GameObject* a = GameObject::Create("a");
    auto* pa = a->AddComponent<Probe>();  // created and enabled at once, as label "probe"
    pa->label = "a";
    MakeProbe("b");
    EXPECT_THAT(Journal(),
                ElementsAre("probe:created", "probe:enabled", "probe:created", "probe:enabled"));
    Journal().clear();
    rt.Step(0.016f);
    // Each moment runs for all objects before the next moment starts, and within a moment objects
    // go in creation order.
    EXPECT_THAT(Journal(), ElementsAre("a:first", "b:first", "a:frame", "b:frame", "a:late", "b:late"));
    Journal().clear();
    rt.Step(0.016f);
    EXPECT_THAT(Journal(), ElementsAre("a:frame", "b:frame", "a:late", "b:late"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndAndHandlesReadAsNone) {
    Probe* p = MakeProbe("p");
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(p->gameObject());
    rt.Step(0.016f);
    Journal().clear();
    Object::Destroy(p->gameObject());
    EXPECT_TRUE(ref);  // still there until the frame ends
    rt.Step(0.016f);
    // The object still gets its whole last frame; only then is it disabled and destroyed, in that
    // order.
    EXPECT_THAT(Journal(), ElementsAre("p:frame", "p:late", "p:disabled", "p:destroyed"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.Get(), nullptr);
    Journal().clear();
    rt.Step(0.016f);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(Lifecycle, DeactivationDisablesSubtreeAndReactivationEnables) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", parent->gameObject());
    rt.Step(0.016f);
    Journal().clear();
    // The child's own flag stays true while its parent is off, so turning the parent back on
    // enables the child without touching it. Neither gets frame calls in between.
    parent->gameObject()->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("parent:disabled", "child:disabled"));
    EXPECT_FALSE(child->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(child->gameObject()->ActiveSelf());
    Journal().clear();
    rt.Step(0.016f);
    EXPECT_TRUE(Journal().empty());
    parent->gameObject()->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("parent:enabled", "child:enabled"));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    GameObject* go = GameObject::Create("late");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());
    // Nothing has run yet, so the label set here already appears in the created entry, unlike with
    // MakeProbe.
    p->label = "late";
    go->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("late:created", "late:enabled"));
}

TEST_F(Lifecycle, DisabledComponentSkipsFrameCallsButKeepsItsObject) {
    Probe* p = MakeProbe("p");
    rt.Step(0.016f);
    Journal().clear();
    p->SetEnabled(false);
    rt.Step(0.016f);
    EXPECT_THAT(Journal(), ElementsAre("p:disabled"));
    Journal().clear();
    p->SetEnabled(true);
    rt.Step(0.016f);
    // Enabling again does not repeat the first-frame moment, which already ran in the first Step.
    EXPECT_THAT(Journal(), ElementsAre("p:enabled", "p:frame", "p:late"));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Probe* p = MakeProbe("p");
    GameObject* go = p->gameObject();
    Object::Destroy(p);
    rt.Step(0.016f);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameTime) {
    Probe* p = MakeProbe("p");
    p->quiet = true;
    Ref<Probe> ref(p);
    Object::Destroy(p->gameObject(), 0.5f);
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; the ten frames below bring it to
    // 0.6 s.
    rt.StepFrames(20, 0.02f);
    EXPECT_TRUE(ref);
    rt.StepFrames(10, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DelayedCallsRunByNameAndCancelByName) {
    Probe* p = MakeProbe("p");
    p->quiet = true;
    p->Invoke("Ping", 0.1f);
    // Both calls share one name. By 0.2 s only the 0.1 s call has run, and the repeating one is
    // still waiting for 1.0 s.
    p->InvokeRepeating("Ping", 1.0f, 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    rt.StepFrames(10, 0.02f);  // 0.2 s
    EXPECT_EQ(p->pings, 1);
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    // Three more seconds would take in several repeats if the cancel had missed the repeating
    // call.
    rt.StepFrames(150, 0.02f);
    EXPECT_EQ(p->pings, 1);
}

TEST_F(Lifecycle, RepeatingCallFollowsItsRateAndUnknownMethodIsReported) {
    Probe* p = MakeProbe("p");
    p->quiet = true;
    p->InvokeRepeating("Ping", 0.0f, 0.25f);
    rt.StepFrames(50, 0.02f);  // 1 s: at 0, 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(p->pings, 5);
    // The capture starts before Invoke, so the report counts whether it comes from that call or
    // from the frame.
    LogCapture log;
    p->Invoke("Missing", 0);
    rt.Step(0.02f);
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(Lifecycle, DeltaIsCappedAndScaled) {
    Time::SetTimeScale(0.5f);
    rt.Step(1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    // The cap is applied before the scale, and the unscaled delta is not capped.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    rt.StepFrames(10, 0.02f);
    EXPECT_EQ(c->steps, 10);
    Time::SetTimeScale(0.1f);
    // At scale 0.1 each frame adds only 0.002 s, so game time must build up over ten frames before
    // a step is due.
    rt.StepFrames(10, 0.02f);  // 0.02 s of game time: one more step
    EXPECT_EQ(c->steps, 11);
}

TEST_F(Lifecycle, InputFedBetweenFramesIsSeenDuringTheNext) {
    Input::Source().Tap({10, 20});
    rt.Step(0.016f);
    // A tap presses and releases within one frame, so both flags are set together and are gone a
    // frame later.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    rt.Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::Source().Back();
    rt.Step(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
