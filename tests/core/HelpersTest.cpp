/*
 * Checks small helpers, then the binding of reflected methods to events. The first tests call
 * number formatting, range mapping, time stamp conversion and callback lists directly and compare
 * the results with worked values. The event tests create a headless runtime before any game
 * object, then let calls reach a counting component by method name. One builds its objects from
 * JSON and steps frames to raise lifecycle events; the other fills the event's call list in code.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "core/BindableEvents.h"
#include "core/Callbacks.h"
#include "core/CoreTypes.h"
#include "core/Extensions.h"
#include "core/LifecycleCallbacks.h"
#include "core/Ranges.h"
#include "core/UDateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Serialization.h"
#include "platform/engine/Transform.h"

using namespace Engine;
using Kelvo::Extensions;

namespace {

// From 10025 on, the cases round as the shortest decimal form reads (10.025), not as the
// float's binary value (10.02499...).
TEST(Extensions, ToKString) {
    // Values below 10000, negatives included, print in full. Above that, at most two decimals are
    // kept and trailing zeros dropped, so 10500 gives 10.5k. The suffix is chosen before rounding:
    // 999999 is 999.999 thousand and reads 1000k, not 1m.
    struct {
        int32_t value;
        const char* text;
    } cases[] = {{9999, "9999"},    {10000, "10k"},        {12345, "12.35k"},
                 {999999, "1000k"}, {-50000, "-50000"},    {1500000, "1.5m"},
                 {1000000, "1m"},   {2000000000, "2m"},    {10500, "10.5k"},
                 {0, "0"},          {10025, "10.03k"},     {10005, "10.01k"},
                 {999995, "1000k"}, {1005000, "1.01m"},    {1234567, "1.23m"},
                 {99999, "100k"},   {2147483647, "2.15m"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::ToKString(c.value), c.text) << c.value;
}

TEST(Extensions, RemapAndRanges) {
    // 5 lies halfway through 0 to 10, so it lands halfway through 100 to 200.
    EXPECT_FLOAT_EQ(Extensions::RemapRange(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Extensions::Remap(15, 0, 10, 0, 1), 1.5f);  // no clamping
    Kelvo::MinMax range(2, 4);
    EXPECT_EQ(range.ClampValue(5), 4);
    EXPECT_EQ(range.ClampValue(1), 2);
    // With the bounds reversed, 3 exceeds the maximum 1 and returns at once; testing the minimum
    // first would give 5.
    EXPECT_EQ(Kelvo::MinMax(5, 1).ClampValue(3), 1);  // maximum tested first
    App::HeadlessRuntime rt;
    // A plain object carries no rect transform, so the lookup gives null. Passing true to Create
    // makes one, and the same pointer comes back.
    EXPECT_EQ(Extensions::rectTransform(GameObject::Create("plain")->transform()), nullptr);
    GameObject* ui = GameObject::Create("ui", true);
    EXPECT_EQ(Extensions::rectTransform(ui->transform()), ui->transform());
}

// Every time stamp the type holds converts both ways exactly, far beyond the years a
// nanosecond clock can count (1678 to 2262).
TEST(UDateTime, TheWholeRangeOfTheTimeStampConvertsExactly) {
    using namespace std::chrono;
    using Kelvo::Common::UDateTime;
    // The extreme stamps skip the calendar check because their years lie far outside what
    // std::chrono::year can hold. The stamp -1 must floor to the last day of 1969; truncating
    // towards zero would give 1970.
    const struct {
        int64_t timestamp;
        int year;  // of the date it stands for, or 0 to skip the calendar check
    } cases[] = {
        {INT64_MIN, 0},     {INT64_MIN + 1, 0}, {-30610224000000, 1000}, {-9233049600000, 1677},
        {-1, 1969},         {0, 1970},          {9227692800000, 2262},   {32503680000000, 3000},
        {INT64_MAX - 1, 0}, {INT64_MAX, 0},
    };
    for (const auto& c : cases) {
        const UDateTime d(c.timestamp);
        EXPECT_EQ(d.ToDateTime().time_since_epoch().count(), c.timestamp);
        EXPECT_EQ(UDateTime(d.ToDateTime()).Timestamp, c.timestamp);
        if (c.year != 0) {
            EXPECT_EQ(int(year_month_day(floor<days>(d.ToDateTime())).year()), c.year)
                << c.timestamp;
        }
    }
    // Coarser time points could hold times past the time stamp's range: they are refused.
    static_assert(!std::is_constructible_v<UDateTime, sys_seconds>);
    static_assert(!std::is_constructible_v<UDateTime, sys_days>);
    // Finer points are accepted, since reducing them to milliseconds only shrinks the count and
    // cannot overflow.
    static_assert(std::is_constructible_v<UDateTime, sys_time<microseconds>>);
}

TEST(UDateTime, MillisecondsSinceTheEpochBothWays) {
    using namespace std::chrono;
    auto t = system_clock::time_point(milliseconds(1700000000123));
    Kelvo::Common::UDateTime d(t + microseconds(999));  // truncated, not rounded
    EXPECT_EQ(d.Timestamp, 1700000000123);
    EXPECT_EQ(d.ToDateTime(), t);
    EXPECT_EQ(Kelvo::Common::UDateTime().Timestamp, 0);
    EXPECT_EQ(JsonUtility::ToJson(d), R"({"Timestamp":1700000000123})");
    int64_t now = Kelvo::Common::UDateTime::NowTimestamp();
    // Relies on the machine's clock being set later than this stamp.
    EXPECT_GT(now, 1700000000000);
}

TEST(Callbacks, HandlersRunInOrderAndCanBeRemoved) {
    Kelvo::IntegerCallback cb;
    std::vector<int> seen;
    auto first = cb.Add([&](int v) { seen.push_back(v); });
    cb.Add([&](int v) { seen.push_back(v * 10); });
    cb.Invoke(2);
    // Add returned the handle that Remove takes. Invoke(2) has pushed 2 and 20; with the first
    // handler gone, Invoke(3) pushes only 30.
    cb.Remove(first);
    cb.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
}

class Counter : public Behaviour {
  public:
    int hits = 0, last = 0;
    void Hit() { ++hits; }
    void Set(int v) { last = v; }
    // Scene data and event calls find these methods by the strings given here, so renaming one
    // breaks the bindings below.
    static void Reflect(TypeBuilder& t) {
        t.Method("Hit", &Counter::Hit);
        t.Method("Set", &Counter::Set);
    }
};

TEST(BindableEvents, LifecycleCallbacksRaiseCallsBoundInSceneData) {
    App::HeadlessRuntime rt;
    Kelvo::RegisterCoreTypes();
    // Registered before the build because the JSON names its component types by string.
    TypeRegistry::Register<Counter>("Counter");
    Json doc = Json::parse(R"([
      {"name": "Counter", "components": [{"type": "Counter"}]},
      {"name": "Panel"},
      {"name": "Hooks", "components": [{"type": "LifecycleCallbacks", "fields": {
        "CreatedCallbacks": {"calls": [{"target": {"ref": "Counter", "component": "Counter"}, "method": "Hit"}]},
        "FirstFrameCallbacks": {"calls": [{"target": {"ref": "Panel"}, "method": "SetActive", "arg": false}]},
        "DestroyedCallbacks": {"calls": [{"target": {"ref": "Counter", "component": "Counter"}, "method": "Set", "arg": 7}]}
      }}]}])");
    auto roots = BuildObjects(doc, SceneManager::GetActiveScene(), nullptr, "test");
    ASSERT_EQ(roots.size(), 3u);
    auto* counter = roots[0]->GetComponent<Counter>();
    // Roots come back in document order. The created call has already run during the build, while
    // the panel stays active until the first step.
    EXPECT_EQ(counter->hits, 1);
    EXPECT_TRUE(roots[1]->ActiveSelf());
    rt.Step(0.016f);
    EXPECT_FALSE(roots[1]->ActiveSelf());
    Object::Destroy(roots[2]);
    rt.Step(0.016f);
    EXPECT_EQ(counter->last, 7);
}

TEST(BindableEvents, IntEventPassesTheRaisedValueToBoundAndCodeHandlers) {
    App::HeadlessRuntime rt;
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    BindableIntEvent e;
    // The null argument leaves the call without a fixed value, so the raised 42 reaches Set.
    e.calls.push_back({Ref<Object>(counter), "Set", nullptr});
    int heard = 0;
    e.intListeners.Add([&](int v) { heard = v; });
    e.Invoke(42);
    EXPECT_EQ(counter->last, 42);
    EXPECT_EQ(heard, 42);
    Object::DestroyImmediate(counter);
    e.Invoke(1);  // a destroyed target is skipped
    // Only the code listener is checked, as the counter pointer is dangling by now.
    EXPECT_EQ(heard, 1);
}

}  // namespace
