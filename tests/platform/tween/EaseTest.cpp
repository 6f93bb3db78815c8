/*
 * Checks easing functions and animation curves as pure functions of time, against numbers that can
 * be worked out by hand. The ease tests fix sample values, exact end points, overshoot limits and
 * the mapping between an ease and its name. The curve tests cover Hermite interpolation between
 * keys, behaviour outside the key span, and key lists that are unsorted, empty or not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace {

using Engine::AnimationCurve;
using Engine::Ease;
using Engine::Keyframe;

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // In and Out of a family mirror each other: InQuad gives 0.25 at 0.5 and OutQuad gives 1 -
    // 0.25 = 0.75. InOut squeezes In into the first half, so InOutCubic at 0.25 is 0.5 cubed,
    // halved: 0.0625.
    const EasePoint points[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& p : points) {
        EXPECT_NEAR(Engine::Evaluate(p.ease, p.t), p.expected, 1e-5)
            << Engine::EaseName(p.ease) << " at " << p.t;
    }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    // Walks the enum by number, so an ease placed outside the range Linear to InOutBounce would
    // not be tested here.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        const auto name = std::string(Engine::EaseName(e));
        // Exact comparison on purpose: tweens must land on their end value without rounding error.
        EXPECT_EQ(Engine::Evaluate(e, 0.0f), 0.0f) << name;
        EXPECT_EQ(Engine::Evaluate(e, 1.0f), 1.0f) << name;
        EXPECT_EQ(Engine::Evaluate(e, -3.0f), 0.0f) << name;
        // NaN fails every ordered comparison, so a range check has to be written to catch it and
        // give 0.
        EXPECT_EQ(Engine::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << name;
        auto back = Engine::EaseFromName(name);
        ASSERT_TRUE(back.Ok()) << name;
        EXPECT_EQ(back.Value(), e);
    }
}

TEST(Ease, BackOvershootsAndBounceStaysInRange) {
    // Each extreme starts on the far side of its expected result, so the samples have to move it.
    float maxOutBack = 0, minInBack = 0, minBounce = 1, maxBounce = 0;
    for (int i = 1; i < 1000; ++i) {
        const float t = i / 1000.0f;
        maxOutBack = std::max(maxOutBack, Engine::Evaluate(Ease::OutBack, t));
        minInBack = std::min(minInBack, Engine::Evaluate(Ease::InBack, t));
        minBounce = std::min(minBounce, Engine::Evaluate(Ease::OutBounce, t));
        maxBounce = std::max(maxBounce, Engine::Evaluate(Ease::OutBounce, t));
    }
    // The standard 1.70158 overshoot goes about 10 % past the end.
    EXPECT_NEAR(maxOutBack, 1.0999f, 2e-3);
    // InBack mirrors OutBack, so its lowest point is 1 - 1.0999.
    EXPECT_NEAR(minInBack, -0.0999f, 2e-3);
    EXPECT_GE(minBounce, 0.0f);
    EXPECT_LE(maxBounce, 1.0f + 1e-6f);
    // Bounce touches the end at the first impact.
    EXPECT_NEAR(Engine::Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);
}

TEST(Ease, NameLookupIsExactAndNamesTheBadOne) {
    EXPECT_EQ(Engine::EaseFromName("InOutSine").Value(), Ease::InOutSine);
    EXPECT_EQ(Engine::EaseFromName("OutBack").Value(), Ease::OutBack);
    for (const char* bad : {"outback", "", "InOutSine ", "Bounce"}) {
        auto r = Engine::EaseFromName(bad);
        ASSERT_FALSE(r.Ok()) << bad;
        // The name must appear in quotes, which makes a stray trailing space or an empty name
        // visible in the message.
        EXPECT_NE(r.Error().find(std::string("\"") + bad + "\""), std::string::npos) << r.Error();
    }
}

TEST(AnimationCurve, HermiteSegmentsWithTangents) {
    // Out-tangent 2 at the first key, flat at the second: h00*0 + h10*2 + h01*1 at s = 0.5.
    AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, 1e-6);
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);

    auto line = AnimationCurve::Linear(0, 2, 4, 10);
    // The slope is (10 - 2) / 4 = 2, so time 1 gives 2 + 2.
    EXPECT_NEAR(line.Evaluate(1.0f), 4.0f, 1e-5);
    auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Flat tangents reduce the segment to 3s² - 2s³: 0.1875 - 0.03125 at s = 0.25.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6);
}

TEST(AnimationCurve, HoldsEndsSortsKeysAndSteps) {
    // Given out of order: sorted on construction.
    AnimationCurve curve({{2, 5, 0, 0}, {0, 1, 0, 0}, {1, 3, 0, 0}});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0].Time, 0.0f);
    EXPECT_EQ(curve.Evaluate(-1.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(9.0f), 5.0f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent turns the segment into a step: the left value holds until the next key's
    // time is reached.
    AnimationCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 1.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, DropsNonFiniteKeysWithAWarning) {
    // The capture must exist before the curve, because the warning comes during construction.
    Engine::LogCapture cap;
    AnimationCurve curve(
        {{0, 0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 4, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(cap.Messages(Engine::LogType::Warning).size(), 1u);
}

TEST(AnimationCurve, NormalizedReadingStretchesOverTheKeySpan) {
    auto line = AnimationCurve::Linear(0, 0, 2, 1);
    // Normalized 0.5 means time 1 on keys spanning 0 to 2; plain Evaluate(0.5) would give 0.25.
    EXPECT_NEAR(line.EvaluateNormalized(0.5f), 0.5f, 1e-6);
    EXPECT_EQ(line.EvaluateNormalized(1.0f), 1.0f);
}

}  // namespace
