/*
 * Checks that a tween follows the scaled time of the runtime's frames and is dropped with that
 * runtime.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/Tween.h"

using namespace Engine;

namespace {

TEST(TweenInRuntime, AdvancesInTheFramesTweenPhaseAndEndsWithTheRuntime) {
    float value = 0;
    {
        App::HeadlessRuntime rt;
        Time::SetTimeScale(0.5f);
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f)
            .SetEase(Ease::Linear);
        // 50 * 0.02 s is 1 s, halved by the time scale: half of the one-second tween, so 5 of 10.
        rt.StepFrames(50, 0.02f);  // 0.5 s of game time
        EXPECT_NEAR(value, 5.f, 1e-3f);
        EXPECT_EQ(TweenManager::ActiveCount(), 1);
    }
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
    App::HeadlessRuntime next;
    next.StepFrames(10, 0.02f);
    EXPECT_NEAR(value, 5.f, 1e-3f);
}

}  // namespace
