/*
 * Drives TweenManager by hand with chosen frame times and checks what tweens and sequences write
 * into local variables. Prop supplies the getter and setter, the manager keeps the running tweens
 * as global state, and the fixture resets that state around each test. Results are judged by the
 * value, the number of writes, the order of callbacks and the captured log. Many steps are binary
 * fractions such as 0.25, which add up exactly in float, so a frame can land precisely on a start
 * or end time.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace {

using Engine::AnimationCurve;
using Engine::AutoPlay;
using Engine::Color;
using Engine::Ease;
using Engine::Quaternion;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenManager;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// A property with its accessors; counts how often the tween wrote it.
template <class T>
struct Prop {
    T value{};
    int writes = 0;
    explicit Prop(T v = T{}) : value(v) {}
    // Both accessors capture `this`, so a Prop must stay at its address for as long as a tween may
    // call them.
    std::function<T()> Get() {
        return [this] { return value; };
    }
    std::function<void(T)> Set() {
        return [this](T v) {
            value = v;
            ++writes;
        };
    }
};

class TweenTest : public ::testing::Test {
  protected:
    // Reset must also restore the default ease and auto-play mode, since some tests change them
    // and leave them changed.
    void SetUp() override { TweenManager::Reset(); }
    void TearDown() override { TweenManager::Reset(); }
    // Several frames of game time; real time runs at the same pace unless given.
    static void Step(float dt, int frames = 1) {
        // Each pass is a separate Update, so four frames of 0.25 can show effects between frames
        // that one step of 1 would merge.
        for (int i = 0; i < frames; ++i)
            TweenManager::Update(dt, dt);
    }
};

// Linear easing makes the expected value a plain share of the elapsed time. Callers may drop the
// returned handle, because the manager keeps the tween running.
Tween FloatTo(Prop<float>& p, float end, float duration) {
    return Tween::To(p.Get(), p.Set(), end, duration).SetEase(Ease::Linear);
}

// --- Property kinds and end values -------------------------------------------------------------

TEST_F(TweenTest, EveryPropertyKindLandsExactlyOnItsEndValue) {
    // Awkward values and a duration the frames overshoot: the end must still be exact.
    Prop<float> f(0.1f);
    Prop<Vector2> v2(Vector2(0.1f, -3.3f));
    Prop<Vector3> v3(Vector3(1.1f, 2.2f, 3.3f));
    Prop<Vector4> v4(Vector4(0.3f));
    Prop<Color> col(Color{0.1f, 0.2f, 0.3f, 0.4f});
    Prop<Quaternion> rot(Quaternion(1, 0, 0, 0));
    // Negative dot with the start: the short way round ends on -end unless handled.
    const Quaternion rotEnd = glm::normalize(Quaternion(-0.3f, 0.1f, -0.9f, 0.2f));
    const Vector2 v2End(0.7f, 123.456f);
    const Vector3 v3End(-0.7f, 9.99f, 0.333f);
    const Vector4 v4End(0.1f, 0.2f, 0.3f, 0.7f);
    const Color colEnd{0.9f, 0.7f, 0.3f, 0.1f};

    // OutBack and InOutElastic leave the range between start and end on the way, so landing
    // exactly cannot come from merely approaching the end value.
    const Ease eases[] = {Ease::OutQuad, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce};
    std::vector<Tween> tweens = {
        Tween::To(f.Get(), f.Set(), 0.7f, 0.3f),
        Tween::To(v2.Get(), v2.Set(), v2End, 0.3f),
        Tween::To(v3.Get(), v3.Set(), v3End, 0.3f),
        Tween::To(v4.Get(), v4.Set(), v4End, 0.3f),
        Tween::To(col.Get(), col.Set(), colEnd, 0.3f),
        Tween::To(rot.Get(), rot.Set(), rotEnd, 0.3f),
    };
    for (size_t i = 0; i < tweens.size(); ++i)
        tweens[i].SetEase(eases[i % 4]);
    // Five frames make 0.35 s against a duration of 0.3 s, so the last frame runs past the end.
    Step(0.07f, 5);
    for (const auto& t : tweens)
        EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(f.value, 0.7f);
    EXPECT_EQ(v2.value, v2End);
    EXPECT_EQ(v3.value, v3End);
    EXPECT_EQ(v4.value, v4End);
    EXPECT_EQ(col.value, colEnd);
    EXPECT_EQ(rot.value, rotEnd);
    // Finished tweens leave the manager even though `tweens` still holds handles to them.
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, IntermediateValuesFollowTheEase) {
    Prop<float> lin, quad;
    Prop<Quaternion> rot(Quaternion(1, 0, 0, 0));
    const Quaternion quarter = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    FloatTo(lin, 10, 1);
    Tween::To(quad.Get(), quad.Set(), 10, 1).SetEase(Ease::InQuad);
    Tween::To(rot.Get(), rot.Set(), quarter, 1).SetEase(Ease::Linear);
    // At a quarter of the duration the linear tween is at 10 * 0.25, the quadratic one at 10 *
    // 0.25², and the rotation has turned 90 * 0.25 degrees.
    Step(0.25f);
    EXPECT_FLOAT_EQ(lin.value, 2.5f);
    EXPECT_FLOAT_EQ(quad.value, 0.625f);
    EXPECT_NEAR(glm::degrees(glm::angle(rot.value)), 22.5f, 1e-3);
}

TEST_F(TweenTest, AlphaTweenChangesOnlyAlphaAndKeepsColourSetMeanwhile) {
    Prop<Color> c(Color{0, 0, 0, 0});
    Tween::ToAlpha(c.Get(), c.Set(), 1, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(c.value, (Color{0, 0, 0, 0.5f}));
    c.value.r = 1;  // someone recolours the image during the fade
    Step(0.5f);
    // Red survives because the colour is read again for each write and only its alpha is replaced.
    // Writing back a colour stored at the start would undo the change above.
    EXPECT_EQ(c.value, (Color{1, 0, 0, 1}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    Prop<float> p(0);
    FloatTo(p, 1, 1).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(p.writes, 0);  // not touched during the delay
    p.value = 0.5f;          // changed before the tween starts
    // The delay ends exactly in this frame, so the tween reads 0.5 as its start and has not yet
    // moved.
    Step(0.25f);
    EXPECT_EQ(p.value, 0.5f);
    Step(0.5f);
    // Halfway from the start value read late: 0.5 + (1 - 0.5) * 0.5. A start read at creation
    // would give 0.5 here.
    EXPECT_FLOAT_EQ(p.value, 0.75f);
    Step(0.5f);
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateOrAfterItsDelay) {
    Prop<float> a(2), b(2);
    int done = 0;
    Tween::To(a.Get(), a.Set(), 0, 0).OnComplete([&] { ++done; });
    Tween::To(b.Get(), b.Set(), 0, 0).SetDelay(0.5f).OnComplete([&] { ++done; });
    EXPECT_EQ(a.value, 2);  // nothing happens before the manager steps
    // Even a frame of zero length completes a tween of zero duration, while the delayed one keeps
    // waiting.
    TweenManager::Update(0, 0);
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(done, 1);
    Step(0.25f);
    EXPECT_EQ(b.value, 2);
    Step(0.25f);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, CurveEaseReadsTheCurveOverItsSpan) {
    // Rises to 1 at curve time 1, then holds: the tween is at its end halfway through.
    AnimationCurve curve({{0, 0, 1, 1}, {1, 1, 1, 0}, {2, 1, 0, 0}});
    Prop<float> p;
    Tween::To(p.Get(), p.Set(), 4, 2).SetEase(curve);
    // Curve span and duration are both 2, so elapsed seconds equal curve time. The first segment
    // has slope 1 at both ends and is therefore straight: 0.5 * 4 = 2.
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 2.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    Step(1.0f);
    EXPECT_EQ(p.value, 4.0f);

    Engine::LogCapture cap;
    Prop<float> q;
    Tween::To(q.Get(), q.Set(), 4, 2).SetEase(AnimationCurve());
    EXPECT_EQ(cap.Count("[Tween] Empty animation curve; easing linearly."), 1);
    Step(0.5f);
    // The linear fallback gives 4 * 0.5 / 2.
    EXPECT_FLOAT_EQ(q.value, 1.0f);
}

TEST_F(TweenTest, MissingAccessorIsAnErrorNotACrash) {
    Engine::LogCapture cap;
    Prop<float> p;
    // A missing getter yields an inactive handle that can still be queried, and the later step
    // must not reach the setter.
    Tween t = Tween::To(nullptr, p.Set(), 1, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(cap.Messages(Engine::LogType::Error).size(), 1u);
    Step(1);
    EXPECT_EQ(p.writes, 0);
}

// --- Defaults ----------------------------------------------------------------------------------

TEST_F(TweenTest, DefaultEaseIsOutQuadAndAppliesToTweensMadeAfterAChange) {
    EXPECT_EQ(TweenManager::DefaultEase(), Ease::OutQuad);
    Prop<float> before, after;
    Tween::To(before.Get(), before.Set(), 1, 1);
    TweenManager::SetDefaultEase(Ease::Linear);
    Tween::To(after.Get(), after.Set(), 1, 1);
    Step(0.5f);
    // The ease is fixed when the tween is made: OutQuad gives 1 - 0.5² = 0.75 here, although the
    // default has since become Linear.
    EXPECT_FLOAT_EQ(before.value, 0.75f);
    EXPECT_FLOAT_EQ(after.value, 0.5f);
}

TEST_F(TweenTest, AutoPlaySwitchDecidesWhatStartsByItself) {
    Prop<float> a, b, c;
    TweenManager::SetDefaultAutoPlay(AutoPlay::None);
    Tween t = FloatTo(a, 1, 1);
    TweenManager::SetDefaultAutoPlay(AutoPlay::AutoPlaySequences);
    // Under AutoPlaySequences a lone tween stays held while a sequence starts by itself. The child
    // `c` is made under the same mode but is driven by its sequence.
    Tween paused = FloatTo(b, 1, 1);
    Sequence playing = Sequence::Create();
    playing.Insert(0, FloatTo(c, 1, 1));
    Step(0.5f);
    EXPECT_EQ(a.writes, 0);
    EXPECT_EQ(b.writes, 0);
    EXPECT_FLOAT_EQ(c.value, 0.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.5f);
    // Time spent held does not count: the half second before Play left the tween at its beginning.
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.writes, 0);
}

TEST_F(TweenTest, GroupPatternHeldChildrenPlayInsideAPlayedSequence) {
    // Auto-play off while the children are made, then the sequence is played and auto-play
    // restored.
    Prop<float> a, b;
    bool done = false;
    TweenManager::SetDefaultAutoPlay(AutoPlay::None);
    Sequence group = Sequence::Create();
    group.Insert(0.25f, FloatTo(a, 1, 0.5f));
    group.Insert(0.25f, FloatTo(b, 2, 0.25f).SetDelay(0.25f));
    group.OnComplete([&] { done = true; });
    group.Play();
    TweenManager::SetDefaultAutoPlay(AutoPlay::All);
    // The children end at 0.25 + 0.5 and at 0.25 + 0.25 + 0.25, so a child's own delay counts
    // towards the length of the sequence.
    EXPECT_FLOAT_EQ(group.Duration(), 0.75f);
    Step(0.5f);
    // `a` has run 0.25 of its 0.5 seconds. `b` begins in this very frame, and its one write puts
    // back the start value.
    EXPECT_FLOAT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.writes, 1);  // starts at 0.5: insertion time plus its own delay
    EXPECT_EQ(b.value, 0.0f);
    Step(0.25f);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 2.0f);
    EXPECT_TRUE(done);
}

// --- Completion and kill -----------------------------------------------------------------------

TEST_F(TweenTest, CompletionCallbackRunsOnceAtTheEnd) {
    Prop<float> p;
    int calls = 0;
    FloatTo(p, 1, 0.5f).OnComplete([&] {
        ++calls;
        EXPECT_EQ(p.value, 1.0f);  // end value is set before the callback
    });
    Step(0.25f);
    EXPECT_EQ(calls, 0);
    // The first of these frames completes the tween; the other two show that the callback is not
    // repeated.
    Step(0.25f, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIsAndSkipsTheCallback) {
    Prop<float> p;
    int calls = 0;
    Tween t = FloatTo(p, 1, 1).OnComplete([&] { ++calls; });
    Step(0.25f);
    t.Kill();
    Step(1, 2);
    EXPECT_FLOAT_EQ(p.value, 0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    // Inactive but not complete is how a handle tells a killed tween from a finished one.
    EXPECT_FALSE(t.IsComplete());
    t.Kill(true);  // a killed tween stays killed
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    Prop<float> p, waiting(5);
    int calls = 0;
    Tween t = FloatTo(p, 1, 1).OnComplete([&] { ++calls; });
    Tween delayed = FloatTo(waiting, 9, 1).SetDelay(3).OnComplete([&] { ++calls; });
    Step(0.25f);
    t.Kill(true);
    delayed.Kill(true);  // still in its delay: starts and ends at once
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(waiting.value, 9.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(t.IsComplete());
    // A further frame must not complete either tween a second time.
    Step(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, KillWithCompleteRunsTheRestOfASequenceInTimeOrder) {
    Prop<float> a, b;
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    s.Insert(0, FloatTo(a, 1, 1).OnComplete([&] { order.push_back("a"); }));
    s.InsertCallback(0.1f, [&] { order.push_back("early"); });
    s.Insert(2, FloatTo(b, 1, 1).OnComplete([&] { order.push_back("b"); }));
    s.InsertCallback(2.5f, [&] { order.push_back("late"); });
    s.OnComplete([&] { order.push_back("seq"); });
    Step(0.5f);
    s.Kill(true);
    // Entries run in order of their start times, each to its end: `b` starts at 2 and finishes
    // before the callback at 2.5 is called. "early" had already run in the step above and is not
    // repeated.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "late", "seq"}));
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
}

TEST_F(TweenTest, KillByTargetAndIsTweening) {
    int targetA = 0, targetB = 0;
    Prop<float> a1, a2, b;
    int calls = 0;
    FloatTo(a1, 1, 1).SetTarget(&targetA).OnComplete([&] { ++calls; });
    Sequence seqA = Sequence::Create();
    // The target belongs to the sequence, not to the tween inside it.
    seqA.Insert(0, FloatTo(a2, 1, 1)).SetTarget(&targetA);
    FloatTo(b, 1, 1).SetTarget(&targetB).Pause();
    EXPECT_TRUE(TweenManager::IsTweening(&targetA));
    EXPECT_TRUE(TweenManager::IsTweening(&targetB));
    EXPECT_FALSE(TweenManager::IsTweening(&targetB, /*alsoCheckIfPlaying=*/true));
    Step(0.5f);
    // Counts the lone tween and the sequence. The child has no target of its own and is not
    // counted, but it stops with its parent.
    EXPECT_EQ(TweenManager::Kill(&targetA), 2);
    EXPECT_FALSE(TweenManager::IsTweening(&targetA));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seqA.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(a1.value, 0.5f);
    EXPECT_FLOAT_EQ(a2.value, 0.5f);
    // Completing works on a paused tween too, and afterwards nothing is left for this target to
    // kill.
    EXPECT_EQ(TweenManager::Kill(&targetB, /*complete=*/true), 1);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(TweenManager::Kill(&targetB), 0);
}

TEST_F(TweenTest, PauseHoldsAndRealTimeIgnoresTimeScale) {
    Prop<float> paused, game, real;
    Tween t = FloatTo(paused, 1, 1);
    FloatTo(game, 1, 1);
    // Real-time tweens advance by the second argument of Update, the others by the first.
    FloatTo(real, 1, 1).SetRealTime();
    Step(0.25f);
    t.Pause();
    TweenManager::Update(0.0f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(paused.value, 0.25f);
    EXPECT_FLOAT_EQ(game.value, 0.25f);
    // 0.25 from the first frame plus 0.5 of real time, while game time stood still.
    EXPECT_FLOAT_EQ(real.value, 0.75f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(paused.value, 0.5f);
}

// --- Sequences ---------------------------------------------------------------------------------

TEST_F(TweenTest, TweenInsertedAtATimeStartsThenFromTheValueAtThatTime) {
    Prop<float> p(0);
    Sequence s = Sequence::Create();
    s.Insert(0.5f, FloatTo(p, 1, 0.5f));
    Step(0.25f);
    EXPECT_EQ(p.writes, 0);
    p.value = 0.5f;
    Step(0.25f);  // t = 0.5: starts here, from 0.5
    // A tween starting exactly at the frame's time still writes once, with its start value.
    EXPECT_EQ(p.writes, 1);
    EXPECT_EQ(p.value, 0.5f);
    Step(0.25f);
    // Half of the way from 0.5 to 1, since the start was read at 0.5 s and not when the tween was
    // inserted.
    EXPECT_FLOAT_EQ(p.value, 0.75f);
    Step(0.25f);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, AppendJoinIntervalAndCallbacksPlaceThingsInTime) {
    Prop<float> a, b, c;
    std::vector<float> calledAt;
    float now = 0;
    Sequence s = Sequence::Create();
    s.Append(FloatTo(a, 1, 0.5f))                          // 0 .. 0.5
        .Join(FloatTo(b, 1, 0.25f))                        // 0 .. 0.25
        .AppendInterval(0.25f)                             // 0.5 .. 0.75
        .AppendCallback([&] { calledAt.push_back(now); })  // 0.75
        .Append(FloatTo(c, 1, 0.25f))                      // 0.75 .. 1
        .InsertCallback(0.25f, [&] { calledAt.push_back(now); });
    // Join shares the start of the tween appended before it, and the shorter `b` does not move the
    // end. The total is 0.5 + 0.25 + 0.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    for (int i = 0; i < 8; ++i) {
        // Eighths add up exactly in float, which is what allows `now` to be compared with ==
        // below.
        now += 0.125f;
        Step(0.125f);
        if (now == 0.25f) {
            EXPECT_EQ(b.value, 1.0f);
            EXPECT_FLOAT_EQ(a.value, 0.5f);
        }
        if (now == 0.75f) {
            EXPECT_EQ(c.writes, 1);
        }
    }
    // The callback inserted last fires first: its place in time decides, not the order of the
    // calls that built the sequence.
    EXPECT_EQ(calledAt, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, ToastTimelineChainsValuesOnOneProperty) {
    // 0.05: to 1.2, 0.5: back to 1, 1.5: to 0.8; each reads where the previous left off.
    Prop<float> scale(1);
    Sequence s = Sequence::Create();
    s.Insert(0.05f, FloatTo(scale, 1.2f, 0.35f));
    s.Insert(0.5f, FloatTo(scale, 1.0f, 0.35f));
    s.Insert(1.5f, FloatTo(scale, 0.8f, 0.2f));
    Step(0.45f);
    // The first tween ended at 0.4, and its value holds through the gap before the next one.
    EXPECT_FLOAT_EQ(scale.value, 1.2f);
    Step(0.225f);
    // At 0.675 the second tween has run 0.175 of 0.35 seconds, so it is midway between 1.2 and 1.
    EXPECT_NEAR(scale.value, 1.1f, 1e-5);
    Step(0.825f);
    // At 1.5 the third tween is just starting and reads the 1 left by the second.
    EXPECT_EQ(scale.value, 1.0f);
    Step(1.0f);
    EXPECT_EQ(scale.value, 0.8f);
}

TEST_F(TweenTest, OneLargeStepRunsEverythingInTimeOrder) {
    Prop<float> p(0);
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    // Inserted in reverse order of time, so the expected order depends on the sequence sorting its
    // entries.
    s.InsertCallback(2, [&] { order.push_back("cb@2"); });
    s.Insert(1, FloatTo(p, 5, 0.5f).OnComplete([&] { order.push_back("p@1"); }));
    s.Insert(0, FloatTo(p, 3, 0.5f).OnComplete([&] { order.push_back("p@0"); }));
    s.OnComplete([&] { order.push_back("seq"); });
    Step(10);
    EXPECT_EQ(order, (std::vector<std::string>{"p@0", "p@1", "cb@2", "seq"}));
    // Both tweens write `p`, so 5 remains only if the one at 0 finishes before the one at 1 runs.
    EXPECT_EQ(p.value, 5.0f);
}

TEST_F(TweenTest, NestedSequencesAndEmptySequenceCompletion) {
    Prop<float> p;
    int innerDone = 0, outerDone = 0, emptyDone = 0;
    Sequence inner = Sequence::Create();
    inner.Insert(0.25f, FloatTo(p, 1, 0.25f));
    inner.OnComplete([&] { ++innerDone; });
    Sequence outer = Sequence::Create();
    outer.Insert(0.5f, inner);
    outer.OnComplete([&] { ++outerDone; });
    Sequence empty = Sequence::Create();  // a fade with nothing to fade
    empty.OnComplete([&] { ++emptyDone; });
    // The inner sequence lasts 0.25 + 0.25 and is placed at 0.5. `p` therefore starts at 0.75 in
    // the outer sequence's time.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Step(0.5f);
    // With nothing to wait for, an empty sequence completes in the first frame that steps it.
    EXPECT_EQ(emptyDone, 1);
    EXPECT_EQ(p.writes, 0);
    Step(0.25f);
    EXPECT_EQ(p.writes, 1);
    Step(0.25f);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_EQ(innerDone, 1);
    EXPECT_EQ(outerDone, 1);
}

TEST_F(TweenTest, BadInsertionsAreRefusedWithAWarning) {
    Prop<float> p;
    Tween started = FloatTo(p, 1, 1);
    Step(0.1f);
    Tween fresh = FloatTo(p, 1, 1);
    Sequence s = Sequence::Create();
    Sequence other = Sequence::Create();
    // `fresh` has to go into `other` before the next Update, or it would be refused as already
    // started.
    other.Insert(0, fresh);

    Engine::LogCapture cap;
    s.Insert(0, started);               // already running on its own
    s.Insert(0, fresh);                 // already in another sequence
    s.Insert(0, s);                     // itself
    s.Insert(0, Tween());               // none
    other.Insert(0, FloatTo(p, 2, 1));  // fine: `other` has not started
    Step(0.1f);
    other.Insert(0, FloatTo(p, 3, 1));  // `other` has started
    // One warning for each refused call: four on `s` and the late one on `other`.
    EXPECT_EQ(cap.Messages(Engine::LogType::Warning).size(), 5u);
    // A refused insertion leaves the sequence's length alone, and the refused tween goes on
    // running by itself.
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(started.IsActive());
}

// --- Liveness ----------------------------------------------------------------------------------

TEST_F(TweenTest, DeadTargetIsDroppedSilentlyBeforeItIsTouched) {
    bool alive = true;
    Prop<float> p;
    int getterCalls = 0, calls = 0;
    Tween t = Tween::To(
                  [&] {
                      ++getterCalls;
                      return p.value;
                  },
                  p.Set(), 1, 1)
                  .SetEase(Ease::Linear)
                  .SetTarget(&p)
                  .SetAliveCheck([&] { return alive; })
                  .OnComplete([&] { ++calls; });
    Step(0.25f);
    // Remembered just before the target dies, so that a single further write would show.
    const int writes = p.writes;
    alive = false;
    Engine::LogCapture cap;
    Step(0.25f);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(TweenManager::IsTweening(&p));
    // Completing a dropped tween must not jump to the end value or call back, because either could
    // touch the dead target.
    t.Kill(true);
    Step(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p.writes, writes);
    EXPECT_TRUE(cap.Entries().empty());

    // Gone before it starts: the getter is never read.
    Prop<float> q;
    int qGets = 0;
    Tween::To(
        [&] {
            ++qGets;
            return q.value;
        },
        q.Set(), 1, 1)
        .SetAliveCheck([] { return false; });
    Step(0.5f);
    EXPECT_EQ(qGets, 0);
    EXPECT_EQ(q.writes, 0);
}

TEST_F(TweenTest, DeadTweenInsideASequenceIsSkippedAndTheSequenceGoesOn) {
    bool alive = true;
    Prop<float> gone, stays;
    bool done = false;
    Sequence s = Sequence::Create();
    s.Insert(0, FloatTo(gone, 1, 1).SetAliveCheck([&] { return alive; }));
    s.Insert(0, FloatTo(stays, 1, 1));
    s.OnComplete([&] { done = true; });
    Step(0.5f);
    alive = false;
    Step(0.5f);
    // The value stays where the last frame with a living target left it. The sequence still runs
    // its full second and completes.
    EXPECT_FLOAT_EQ(gone.value, 0.5f);
    EXPECT_EQ(stays.value, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillByTargetDoesNotCountATweenWhoseTargetIsGone) {
    int target = 0;
    Prop<float> p;
    FloatTo(p, 1, 1).SetTarget(&target).SetAliveCheck([] { return false; });
    // No Update has run yet, so the alive check has to be made by the query itself and not just by
    // the frame step.
    EXPECT_FALSE(TweenManager::IsTweening(&target));
    EXPECT_EQ(TweenManager::Kill(&target), 0);
}

// --- Callbacks changing tweens during Update --------------------------------------------------

TEST_F(TweenTest, CallbackKillsALaterTweenBeforeItMovesThisFrame) {
    Prop<float> first, second;
    Tween victim;
    // Tweens are stepped in the order they were made, so this one completes before `victim` gets
    // its turn. `victim` is captured by reference because it is assigned afterwards.
    FloatTo(first, 1, 0.5f).OnComplete([&] { victim.Kill(); });
    victim = FloatTo(second, 1, 1);
    Step(0.5f);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(second.writes, 0);  // killed before its turn in the same frame
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, CallbackStartsATweenThatMovesFromTheNextFrame) {
    Prop<float> first, next;
    Tween started;
    FloatTo(first, 1, 0.5f).OnComplete([&] { started = FloatTo(next, 1, 1); });
    Step(0.5f);
    ASSERT_TRUE(started.IsActive());
    // A tween made during Update gets no share of the running frame; its first half second is
    // counted in the next one.
    EXPECT_EQ(next.writes, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(next.value, 0.5f);
}

TEST_F(TweenTest, TweensKillingThemselvesFromTheirOwnCallbacks) {
    Prop<float> p, q;
    int calls = 0, setterKills = 0;
    Tween self;
    self = FloatTo(p, 1, 0.5f).OnComplete([&] {
        ++calls;
        self.Kill(true);  // already complete: nothing more
        self = Tween();   // drops the last outside handle while running
    });

    Tween fromSetter;
    fromSetter = Tween::To(
                     q.Get(),
                     [&](float v) {
                         q.value = v;
                         // The first frame brings the value to 0.25 and triggers the kill from
                         // inside the setter. The value is stored before the kill, so 0.25
                         // remains.
                         if (v > 0.2f) {
                             ++setterKills;
                             fromSetter.Kill();
                         }
                     },
                     1.0f, 1.0f)
                     .SetEase(Ease::Linear);

    Sequence seq = Sequence::Create();
    std::vector<int> ran;
    seq.InsertCallback(0.25f, [&] {
        ran.push_back(1);
        // The other callback is due at the same moment and must be skipped, so the sequence has to
        // notice its own kill between two entries.
        seq.Kill();
    });
    seq.InsertCallback(0.25f, [&] { ran.push_back(2); });

    Step(0.25f, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(setterKills, 1);
    EXPECT_FLOAT_EQ(q.value, 0.25f);
    EXPECT_EQ(ran, std::vector<int>{1});
    // Every one of the three ended itself in the middle of an Update, and none may linger in the
    // manager.
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackRestartingAToastSequenceReplacesIt) {
    // Kill the running sequence without completing it and build a new one, from a callback.
    Prop<float> alpha(0);
    Sequence seq;
    int shown = 0;
    auto show = [&] {
        ++shown;
        // A handle that holds no sequence tests as false, which covers the first call.
        if (seq) seq.Kill();
        alpha.value = 0;
        seq = Sequence::Create();
        seq.Insert(0, FloatTo(alpha, 1, 0.25f));
        seq.Insert(1.5f, FloatTo(alpha, 0, 0.25f));
    };
    show();
    Sequence trigger = Sequence::Create();
    trigger.InsertCallback(0.375f, show);
    Step(0.125f, 3);
    // Three frames reach 0.375 s, when the trigger calls `show` again. The first fade-in had
    // finished at 0.25.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(alpha.value, 0.0f);  // the first sequence stopped, alpha restarts at 0
    Step(0.125f);
    // The new sequence moves from the frame after its creation: 0.125 of a 0.25 s fade.
    EXPECT_FLOAT_EQ(alpha.value, 0.5f);
    Step(0.125f, 9);  // 1.625 s: the first sequence would be fading out by now
    EXPECT_EQ(alpha.value, 1.0f);
    // These frames bring the second sequence to 1.75 s of its own time, the end of its fade-out at
    // 1.5 + 0.25.
    Step(0.125f, 4);
    EXPECT_EQ(alpha.value, 0.0f);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenTest, HandlesCapturedInTheirOwnCallbacksAreReleased) {
    // Each tween holds a handle to itself through its callback; finishing or killing must break
    // the cycle (the sanitizer build's leak check watches this).
    Prop<float> p;
    int calls = 0;
    Tween done = FloatTo(p, 1, 0.25f);
    // Captured by value to build the cycle. Adding 1 or 100 lets one comparison prove both that
    // the callback ran once and that the handle already counted as complete.
    done.OnComplete([done, &calls] { calls += done.IsComplete() ? 1 : 100; });
    Sequence killed = Sequence::Create();
    killed.InsertCallback(5, [killed] { killed.IsActive(); });
    Tween never = FloatTo(p, 1, 9);
    never.OnComplete([never] { never.IsActive(); });
    // Finishes `done`, breaking its cycle by completion; `killed` is then released through Kill.
    Step(0.25f);
    EXPECT_EQ(calls, 1);
    killed.Kill();
    // `never` is left to the fixture's Reset.
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersCarryOn) {
    Prop<float> a, b;
    bool later = false;
    // Made first so that it throws before the other tween's callback has run in the same frame.
    FloatTo(a, 1, 0.5f).OnComplete([] { throw std::runtime_error("boom"); });
    FloatTo(b, 1, 0.5f).OnComplete([&] { later = true; });
    Engine::LogCapture cap;
    Step(0.5f);
    EXPECT_TRUE(later);
    EXPECT_EQ(cap.Count("[Tween] Exception in a tween's completion callback: boom"), 1);
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsIgnored) {
    Prop<float> p, q;
    FloatTo(q, 1, 1);
    FloatTo(p, 1, 0.5f).OnComplete([] { TweenManager::Update(1, 1); });
    Engine::LogCapture cap;
    Step(0.5f);
    // `q` was made first and has already moved to 0.5 when the nested call arrives. Had that call
    // counted, `q` would have reached 1.
    EXPECT_FLOAT_EQ(q.value, 0.5f);
    EXPECT_EQ(cap.Messages(Engine::LogType::Warning).size(), 1u);
}

TEST_F(TweenTest, SameInputsGiveTheSameTrace) {
    auto run = [] {
        // The lambda runs twice within one test, so it needs its own clean start besides the
        // fixture's.
        TweenManager::Reset();
        Prop<float> p(0.3f);
        std::vector<float> trace;
        Sequence s = Sequence::Create();
        s.Insert(0, Tween::To(p.Get(), p.Set(), 2, 0.4f).SetEase(Ease::OutElastic));
        // Overlaps the first tween from 0.3 to 0.4 s on the same property, so the trace also
        // depends on the order in which the two write.
        s.Insert(0.3f, Tween::To(p.Get(), p.Set(), -1, 0.5f).SetEase(Ease::InOutBack));
        // One second of frames, past the end of the sequence at 0.8.
        for (int i = 0; i < 60; ++i) {
            TweenManager::Update(1 / 60.0f, 1 / 60.0f);
            trace.push_back(p.value);
        }
        return trace;
    };
    // The traces are compared exactly, so a difference in a single bit of any frame's value can
    // fail the test.
    EXPECT_EQ(run(), run());
}

}  // namespace
