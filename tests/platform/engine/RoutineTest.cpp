/*
 * Checks when a routine resumes and what ends it: waits on game time, real time, the next frame,
 * the end of a frame or a condition, and stops by name, from inside, or through the owner's
 * deactivation or destruction. Runner's routines write to its own log or store the time at which
 * they resumed. The tests start them, step the headless runtime by hand and read the result. The
 * stretch up to the first wait runs inside StartCoroutine, so entries can be there before any
 * step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "tests/platform/engine/Probe.h"

using namespace Engine;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> log;
    // Stays at -1 until a wait is over, so a routine that was not resumed cannot pass for one that
    // resumed at time 0.
    double resumedAt = -1;

    Routine GameWait(float s) {
        co_await WaitForSeconds(s);
        resumedAt = Time::unscaledTime();
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime(s);
        resumedAt = Time::unscaledTime();
    }
    // Has no end of its own, so the log size tells how often it was resumed, and a handle that is
    // no longer running must have been stopped from outside.
    Routine Ticker() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame{};
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine EndFrame() {
        co_await EndOfFrame{};
        log.push_back("end-of-frame");
    }
    bool flag = false;
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine StopsItself() {
        log.push_back("before");
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("after");
    }
};

class Routines : public ::testing::Test {
protected:
    App::HeadlessRuntime rt;
    Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(Routines, GameTimeWaitStretchesWithTimeScaleRealTimeWaitDoesNot) {
    Time::SetTimeScale(0.3f);
    r->StartCoroutine(r->GameWait(0.3f));
    rt.StepFrames(200, 0.01f);
    // 0.3 / 0.3 is 1.0 s unscaled, about 100 of the 200 steps. The tolerance is just over one 0.01
    // s step, as a wait can end only on a frame.
    EXPECT_NEAR(r->resumedAt, 1.0, 0.011);  // 0.3 s of game time at scale 0.3

    auto* q = GameObject::Create("q")->AddComponent<Runner>();
    // The scale is still 0.3 here and the clock already stands at about 2 s, so the real-time wait
    // is measured from its own start.
    double start = Time::unscaledTime();
    q->StartCoroutine(q->RealWait(0.3f));
    rt.StepFrames(100, 0.01f);
    EXPECT_NEAR(q->resumedAt - start, 0.3, 0.011);
}

TEST_F(Routines, RunsAtOnceUntilFirstWaitThenOncePerFrame) {
    r->StartCoroutine(r->Ticker(), "Ticker");
    EXPECT_EQ(r->log.size(), 1u);
    rt.StepFrames(3);
    EXPECT_EQ(r->log.size(), 4u);
}

TEST_F(Routines, StopByNameAndByDeactivation) {
    r->StartCoroutine(r->Ticker(), "Ticker");
    EXPECT_TRUE(r->IsRunning("Ticker"));
    r->StopCoroutine("Ticker");
    EXPECT_FALSE(r->IsRunning("Ticker"));
    rt.StepFrames(3);
    EXPECT_EQ(r->log.size(), 1u);

    r->log.clear();
    auto handle = r->StartCoroutine(r->Ticker(), "Ticker");
    r->gameObject()->SetActive(false);
    // Deactivation ends the routine at once, with no frame in between. Activating the object again
    // does not bring it back, so the log stays at its single first tick.
    EXPECT_FALSE(handle.Running());
    r->gameObject()->SetActive(true);
    rt.StepFrames(3);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutines) {
    r->StartCoroutine(r->Ticker(), "Ticker");
    r->SetEnabled(false);
    rt.StepFrames(2);
    // One tick at the start and one for each of the two frames: unlike deactivating the object,
    // disabling the component stops nothing.
    EXPECT_EQ(r->log.size(), 3u);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    r->StartCoroutine(r->Outer());
    EXPECT_THAT(r->log, ::testing::ElementsAre("outer-start", "inner-start"));
    rt.Step(0.016f);
    EXPECT_THAT(r->log, ::testing::ElementsAre("outer-start", "inner-start", "inner-end", "outer-end"));
}

TEST_F(Routines, EndOfFrameAndWaitUntil) {
    r->StartCoroutine(r->EndFrame());
    r->StartCoroutine(r->Until());
    // Both routines wait before they log anything, and the condition is still false during the
    // first step, so that step yields the end-of-frame entry alone.
    EXPECT_TRUE(r->log.empty());
    rt.Step(0.016f);
    EXPECT_THAT(r->log, ::testing::ElementsAre("end-of-frame"));
    r->flag = true;
    rt.Step(0.016f);
    EXPECT_THAT(r->log, ::testing::ElementsAre("end-of-frame", "until"));
}

TEST_F(Routines, ARoutineMayStopItselfAndDestroyingTheOwnerEndsRoutines) {
    r->StartCoroutine(r->StopsItself());
    rt.StepFrames(2);
    EXPECT_THAT(r->log, ::testing::ElementsAre("before"));

    auto* q = GameObject::Create("q")->AddComponent<Runner>();
    auto handle = q->StartCoroutine(q->Ticker());
    Object::Destroy(q->gameObject());
    rt.StepFrames(2);
    EXPECT_FALSE(handle.Running());
}

TEST_F(Routines, InactiveObjectCannotStartARoutine) {
    r->gameObject()->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(r->StartCoroutine(r->Ticker(), "Ticker").Running());
    EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace
