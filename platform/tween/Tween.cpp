/*
 * Moves properties toward end values over time, and plays timelines that combine such moves with
 * callbacks. A factory call makes a Core and lists it in the shared State; TweenManager::Update
 * adds frame time to the listed cores that are playing and hands the total to Goto, which reads
 * the start value once, eases, writes, and recurses into the parts of a sequence. A tween put into
 * a sequence leaves the root list and takes its time from that sequence. Finished cores are first
 * only flagged: BusyScope frees their functions when the outermost call on them returns, and
 * Compact drops them from the list outside the update loop. Sequences have to be built before
 * their first step, because their layout is fixed then.
 */
#include "platform/tween/Tween.h"

#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace Engine {
namespace TweenDetail {

// Infinity stays infinity after a delay is subtracted, so this time lies past the end of a tween
// whatever its delay and duration.
constexpr double kEnd = std::numeric_limits<double>::infinity();

// Reads the start value and writes eased values of one property.
struct Driver {
    virtual ~Driver() = default;
    virtual void Capture() = 0;
    virtual void Apply(float progress) = 0;
};

// std::lerp lands exactly on the end at 1, which a + (b - a) * t does not.
inline float Interpolate(float a, float b, float t) {
    return std::lerp(a, b, t);
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}
inline Vector4 Interpolate(Vector4 a, Vector4 b, float t) {
    return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t),
            std::lerp(a.w, b.w, t)};
}
inline Color Interpolate(Color a, Color b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t),
            std::lerp(a.a, b.a, t)};
}
inline Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
    // glm::slerp may negate one end to take the shorter arc, so at 1 it could give -b: the same
    // rotation but other components. Returning the inputs keeps both ends exact.
    if (t == 0) return a;
    if (t == 1) return b;
    return glm::slerp(a, b, t);
}

// The start value is read when the tween first runs, after its delay, and not when it is created.
// Changes made to the property in the meantime are therefore respected.
template <class T>
struct ValueDriver final : Driver {
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
    void Capture() override { start = get(); }
    void Apply(float progress) override { set(Interpolate(start, end, progress)); }
};

struct AlphaDriver final : Driver {
    std::function<Color()> get;
    std::function<void(Color)> set;
    float start = 0;
    float end = 0;
    void Capture() override { start = get().a; }
    void Apply(float progress) override {
        // Reads the colour again at each step and replaces only alpha, so red, green and blue can
        // be changed by other code while the fade runs.
        Color c = get();
        c.a = std::lerp(start, end, progress);
        set(c);
    }
};

// One part of a sequence: a callback or a child tween. The entry shares ownership of the child,
// while the child points back weakly, so the two do not keep each other alive.
struct Entry {
    double at = 0;
    double start = 0;  // sort key: `at` plus the tween's own delay
    bool isCallback = false;
    bool done = false;
    std::shared_ptr<Core> tween;
    TweenCallback callback;
};

struct Core {
    bool isSequence = false;
    std::unique_ptr<Driver> driver;
    double duration = 0;  // a sequence's is fixed when it starts
    double delay = 0;
    Ease ease = Ease::OutQuad;
    EaseFunction customEase;
    TweenCallback onComplete;
    // Only compared with the pointer given to the manager, never dereferenced, so it may outlive
    // the object it names.
    const void* target = nullptr;
    std::function<bool()> alive;
    bool realTime = false;
    bool playing = false;
    bool killed = false;
    bool completed = false;
    bool started = false;   // start value read / timeline laid out
    bool advanced = false;  // has been stepped by the manager at least once
    bool nested = false;
    std::weak_ptr<Core> parent;
    // Running time with the delay included. Only Update advances it, and only for roots, so it
    // stays 0 for a tween inside a sequence.
    double elapsed = 0;
    int busy = 0;  // depth of calls working on this core; resources are freed only at 0

    // Sequences.
    std::vector<Entry> entries;
    double placedEnd = 0;  // end of intervals and callbacks
    double lastAt = 0;

    bool Finished() const { return killed || completed; }
};

}  // namespace TweenDetail

using TweenDetail::Core;
using TweenDetail::Entry;

namespace {

struct State {
    std::vector<std::shared_ptr<Core>> roots;
    Ease defaultEase = Ease::OutQuad;
    AutoPlay autoPlay = AutoPlay::All;
    bool updating = false;
};

// Inside a running game the tweens are a facility of the runtime: they move on in the frame's
// animate moment and are killed when it ends. Outside one (the library's own tests) one state
// serves the program.
struct RuntimeTweens final {
    State state;
    ~RuntimeTweens() { TweenManager::Reset(); }
};

// Looks the state up at each call, so tweens made while a runtime is current belong to that
// runtime and not to the standalone state.
State& S() {
    if (Runtime::HasCurrent()) return Runtime::Current().Facility<RuntimeTweens>().state;
    static State standalone;
    return standalone;
}

// Turns -1, NaN or infinity into 0 with a warning. The finite, non-negative result matters later:
// a NaN among the entry times would break the ordering that the sequence sort relies on.
double SafeTime(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Debug::LogWarning("[Tween] Negative or non-finite time " + std::to_string(seconds) +
                      " treated as 0.");
    return 0;
}

// A throwing callback or property accessor must not unwind through the frame loop.
template <class F>
bool Guarded(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Tween] Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("[Tween] Exception in ") + what + ".");
    }
    return false;
}

// Frees what a finished core holds and ends the unfinished children of a sequence with it, so that
// handles to them turn inactive. Must not run while one of the core's own functions is executing,
// since it would destroy that function; hence the busy count.
void Release(Core& c) {
    // Dropping the functions breaks cycles through handles captured in callbacks.
    c.driver.reset();
    c.customEase = nullptr;
    c.onComplete = nullptr;
    c.alive = nullptr;
    // Moved into a local first, so the core already has an empty list while children are released
    // and captured objects are destroyed.
    std::vector<Entry> entries = std::move(c.entries);
    c.entries.clear();
    for (auto& e : entries) {
        if (!e.tween) continue;
        if (!e.tween->completed) e.tween->killed = true;
        // A busy child is skipped here. It is marked as finished by now, so its own BusyScope
        // releases it once its last call returns.
        if (e.tween->busy == 0) Release(*e.tween);
    }
}

// Marks a core as in use for the length of a call. Scopes nest: if a setter kills its own tween,
// the inner scope brings the count from 2 to 1 and frees nothing, and the outer one brings it to 0
// and releases. It holds a plain reference, so the caller has to keep the core alive.
class BusyScope {
  public:
    explicit BusyScope(Core& c) : c_(c) { ++c_.busy; }
    ~BusyScope() {
        if (--c_.busy == 0 && c_.Finished()) Release(c_);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    Core& c_;
};

// Drops finished cores and those that moved into a sequence. Must not run during Update, which
// walks the list by index: erasing would shift the entries and shorten the list below the count
// taken at the start.
void Compact() {
    auto& roots = S().roots;
    roots.erase(
        std::remove_if(roots.begin(), roots.end(),
                       [](const std::shared_ptr<Core>& c) { return c->Finished() || c->nested; }),
        roots.end());
}

// False (and the tween killed silently) when the target is gone.
bool CheckAlive(Core& c) {
    if (c.Finished()) return false;
    if (!c.alive) return true;
    BusyScope busy(c);
    bool alive = false;
    // A check that throws counts as a dead target, since going on could write to an object that no
    // longer exists.
    if (!Guarded("a tween's liveness check", [&] { alive = c.alive(); })) alive = false;
    if (!alive) c.killed = true;
    return alive;
}

double SequenceLength(const Core& c);

// Time a tween takes up inside its parent, delay included. A sequence that has not started is
// measured afresh, because parts can still be added to it.
double TotalLength(const Core& c) {
    return c.delay + (c.isSequence && !c.started ? SequenceLength(c) : c.duration);
}

// Latest end among the parts, without the sequence's own delay. A 1 s tween with a 0.5 s delay
// placed at 2 ends at 2 + 0.5 + 1 = 3.5; a callback counts only as the moment it is placed at.
double SequenceLength(const Core& c) {
    double end = c.placedEnd;
    for (const auto& e : c.entries)
        end = std::max(end, e.isCallback ? e.at : e.at + TotalLength(*e.tween));
    return end;
}

void Finish(Core& c) {
    c.completed = true;
    // The flag is set and the callback moved out before it runs, so it can run only once, sees the
    // tween as complete, and a Kill from inside it does nothing.
    TweenCallback cb = std::move(c.onComplete);
    c.onComplete = nullptr;
    if (cb) Guarded("a tween's completion callback", cb);
}

float EaseAt(Core& c, float x) {
    if (!c.customEase) return Evaluate(c.ease, x);
    float e = x;
    Guarded("a tween's custom ease", [&] { e = c.customEase(x); });
    // A custom ease that throws or returns a non-finite number falls back to linear progress for
    // that step, which keeps NaN out of the property.
    return std::isfinite(e) ? e : x;
}

// Puts `c` at time `t` from its start (its delay included) and runs whatever that reaches.
void Goto(Core& c, double t) {
    if (c.Finished()) return;
    BusyScope busy(c);
    // Comes before the delay test, so a dead target ends the tween even while it is still waiting,
    // and before its getter or setter could touch that target.
    if (!CheckAlive(c)) return;
    if (t < c.delay) return;
    const double pos = t - c.delay;

    if (!c.isSequence) {
        if (!c.started) {
            c.started = true;
            if (!Guarded("a tween's getter", [&] { c.driver->Capture(); })) c.killed = true;
            if (c.Finished()) return;
        }
        // A duration of 0 is done at once, which also avoids dividing by zero below. The final
        // step still goes through the ease: a custom one that returns 0 at 1 leaves the property
        // at its start value.
        const bool done = pos >= c.duration;
        const float x = done ? 1.0f : static_cast<float>(pos / c.duration);
        const float progress = EaseAt(c, x);
        // The ease is outside code and may have killed the tween; in that case nothing more is
        // written.
        if (c.Finished()) return;
        if (!Guarded("a tween's setter", [&] { c.driver->Apply(progress); })) c.killed = true;
        if (c.Finished()) return;
        if (done) Finish(c);
        return;
    }

    if (!c.started) {
        c.started = true;
        for (auto& e : c.entries)
            e.start = e.isCallback ? e.at : e.at + e.tween->delay;
        // Start order lets an earlier part reach its end before a later one reads its start value,
        // even when one long frame covers both. Parts with equal starts keep the order they were
        // added in.
        std::stable_sort(c.entries.begin(), c.entries.end(),
                         [](const Entry& a, const Entry& b) { return a.start < b.start; });
        // Fixed from here on. Insert refuses a started sequence, so the entries neither move nor
        // grow during the loop below, even when a callback tries to add one.
        c.duration = SequenceLength(c);
    }
    // At the end every part is told to finish, whatever rounding left of its own time.
    const bool atEnd = pos >= c.duration;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        if (c.entries[i].done) continue;
        // Entries are sorted by start, so the first one not yet reached ends the pass.
        if (!atEnd && pos < c.entries[i].start) break;
        if (c.entries[i].isCallback) {
            // Set before the call, so a callback that completes its own sequence, which enters
            // this function again, is not run a second time.
            c.entries[i].done = true;
            TweenCallback cb = std::move(c.entries[i].callback);
            if (cb) Guarded("a sequence callback", cb);
        } else {
            std::shared_ptr<Core> child = c.entries[i].tween;
            // The child gets time measured from its place and subtracts its own delay itself. At
            // position 3, a child placed at 2 with a 0.5 s delay gets 1 and stands 0.5 s into its
            // move.
            Goto(*child, atEnd ? TweenDetail::kEnd : pos - c.entries[i].at);
            // A child that was killed, or whose target is gone, also counts as done, so the rest
            // of the sequence carries on without it.
            if (child->Finished()) c.entries[i].done = true;
        }
        if (c.Finished()) return;
    }
    if (atEnd) Finish(c);
}

// With `complete`, jumps to the end: the end value is written, remaining parts and callbacks of a
// sequence run, and the completion callback follows. Without it, the property stays where it is
// and no callback runs. The flag after the jump catches a tween that still did not finish.
void KillCore(Core& c, bool complete) {
    if (c.Finished()) return;
    BusyScope busy(c);
    if (complete) Goto(c, TweenDetail::kEnd);
    if (!c.Finished()) c.killed = true;
}

// Lists the new core at once, so it runs from a later Update even if the caller drops the handle.
// The default ease and autoplay setting are copied here; changing the defaults later affects only
// new tweens.
std::shared_ptr<Core> MakeCore(bool isSequence) {
    auto c = std::make_shared<Core>();
    auto& s = S();
    c->isSequence = isSequence;
    c->ease = s.defaultEase;
    const bool tweens = s.autoPlay == AutoPlay::All || s.autoPlay == AutoPlay::AutoPlayTweens;
    const bool sequences = s.autoPlay == AutoPlay::All || s.autoPlay == AutoPlay::AutoPlaySequences;
    c->playing = isSequence ? sequences : tweens;
    s.roots.push_back(c);
    return c;
}

template <class T>
std::shared_ptr<Core> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter,
                                     T endValue, float duration) {
    auto c = MakeCore(false);
    c->duration = SafeTime(duration);
    if (!getter || !setter) {
        Debug::LogError("[Tween] A tween needs both a getter and a setter; it was not started.");
        // The caller still gets a handle, but an inactive one, so chained setters on it do
        // nothing.
        c->killed = true;
        return c;
    }
    auto d = std::make_unique<TweenDetail::ValueDriver<T>>();
    d->get = std::move(getter);
    d->set = std::move(setter);
    d->end = endValue;
    c->driver = std::move(d);
    return c;
}

void AfterKill() {
    if (!S().updating) Compact();
}

// The walk starts at `of` itself, so this also catches a sequence being inserted into itself. Such
// a loop would make SequenceLength recurse without end.
bool IsAncestor(const Core& maybeAncestor, const std::shared_ptr<Core>& of) {
    for (auto p = of; p; p = p->parent.lock())
        if (p.get() == &maybeAncestor) return true;
    return false;
}

}  // namespace

// --- Tween -------------------------------------------------------------------------------------

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                Vector2 endValue, float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 endValue, float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}
Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
                Vector4 endValue, float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}
Tween Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                Quaternion endValue, float duration) {
    return Tween(MakeValueTween(std::move(getter), std::move(setter), endValue, duration));
}

Tween Tween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                     float endAlpha, float duration) {
    auto c = MakeCore(false);
    c->duration = SafeTime(duration);
    if (!getter || !setter) {
        Debug::LogError("[Tween] A tween needs both a getter and a setter; it was not started.");
        c->killed = true;
        return Tween(c);
    }
    auto d = std::make_unique<TweenDetail::AlphaDriver>();
    d->get = std::move(getter);
    d->set = std::move(setter);
    d->end = endAlpha;
    c->driver = std::move(d);
    return Tween(c);
}

bool Tween::IsActive() const {
    return core_ && !core_->Finished();
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    if (!core_->nested) return core_->playing;
    // The playing flag of a nested tween is not used; the outermost sequence decides. Without a
    // living parent the answer is false.
    auto p = core_->parent.lock();
    return p && Tween(p).IsPlaying();
}

bool Tween::IsComplete() const {
    return core_ && core_->completed;
}
bool Tween::IsSequence() const {
    return core_ && core_->isSequence;
}

float Tween::Duration() const {
    if (!core_) return 0;
    return static_cast<float>(core_->isSequence && !core_->started ? SequenceLength(*core_)
                                                                   : core_->duration);
}

float Tween::Delay() const {
    return core_ ? static_cast<float>(core_->delay) : 0;
}
float Tween::Elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0;
}

Tween& Tween::SetDelay(float seconds) {
    // Goto subtracts the delay at each step, so a change on a running root moves it at once: at 2
    // s elapsed, raising the delay from 0 to 1 puts it back at 1 s.
    if (IsActive()) core_->delay = SafeTime(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (!IsActive()) return *this;
    if (core_->isSequence) {
        Debug::LogWarning("[Tween] A sequence runs in linear time; its ease is ignored.");
        return *this;
    }
    core_->ease = ease;
    core_->customEase = nullptr;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (curve.Empty()) {
        Debug::LogWarning("[Tween] Empty animation curve; easing linearly.");
        return SetEase(Ease::Linear);
    }
    // The lambda holds its own copy of the curve, so the caller's may be changed or destroyed
    // afterwards.
    return SetEase(EaseFunction([curve](float t) { return curve.EvaluateNormalized(t); }));
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (!IsActive()) return *this;
    if (core_->isSequence) {
        Debug::LogWarning("[Tween] A sequence runs in linear time; its ease is ignored.");
        return *this;
    }
    // An empty function brings the named ease back into force, because EaseAt uses the custom one
    // only when it is set.
    core_->customEase = std::move(ease);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (IsActive()) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (IsActive()) core_->target = target;
    return *this;
}

Tween& Tween::SetAliveCheck(std::function<bool()> isAlive) {
    if (IsActive()) core_->alive = std::move(isAlive);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (IsActive()) core_->realTime = realTime;
    return *this;
}

Tween& Tween::Play() {
    if (!IsActive()) return *this;
    if (core_->nested) {
        Debug::LogWarning("[Tween] A tween inside a sequence plays with its sequence.");
        return *this;
    }
    core_->playing = true;
    return *this;
}

Tween& Tween::Pause() {
    if (!IsActive()) return *this;
    if (core_->nested) {
        Debug::LogWarning("[Tween] A tween inside a sequence pauses with its sequence.");
        return *this;
    }
    core_->playing = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    std::shared_ptr<Core> keep = core_;  // a callback may drop the last other handle
    KillCore(*keep, complete);
    AfterKill();
}

// --- Sequence ----------------------------------------------------------------------------------

Sequence Sequence::Create() {
    return Sequence(MakeCore(true));
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (!IsActive() || core_->started) {
        Debug::LogWarning("[Tween] A sequence can only be changed before it starts.");
        return *this;
    }
    const auto& t = tween.core_;
    if (!t || t->Finished()) {
        Debug::LogWarning("[Tween] Cannot insert a tween that is none, finished or killed.");
        return *this;
    }
    // `advanced` is tested as well as `started`, because a tween still waiting out its delay has
    // already used up time without having read its start value.
    if (t->nested || t->advanced || t->started || IsAncestor(*t, core_)) {
        Debug::LogWarning(
            "[Tween] Only a tween that has not started and is in no sequence can be inserted.");
        return *this;
    }
    const double at = SafeTime(atTime);
    t->nested = true;
    t->parent = core_;
    Entry e;
    e.at = at;
    e.tween = t;
    core_->entries.push_back(std::move(e));
    core_->lastAt = at;
    // Takes the tween off the root list right away. During an update the list stays as it is; the
    // loop skips nested tweens and compacts at the end.
    if (!S().updating) Compact();
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (!IsActive()) return *this;
    return Insert(static_cast<float>(SequenceLength(*core_)), tween);
}

// Starts together with the part placed last. After appending A (1 s) and then B, B sits at 1, so a
// joined C also sits at 1.
Sequence& Sequence::Join(const Tween& tween) {
    if (!IsActive()) return *this;
    return Insert(static_cast<float>(core_->lastAt), tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!IsActive() || core_->started) {
        Debug::LogWarning("[Tween] A sequence can only be changed before it starts.");
        return *this;
    }
    const double end = SequenceLength(*core_);
    // An interval has no entry of its own; its end is kept in placedEnd. With a length of 2, an
    // interval of 0.5 makes the next Append start at 2.5, while a Join starts at 2, where the
    // interval begins.
    core_->lastAt = end;
    core_->placedEnd = end + SafeTime(seconds);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (!IsActive() || core_->started) {
        Debug::LogWarning("[Tween] A sequence can only be changed before it starts.");
        return *this;
    }
    Entry e;
    e.at = SafeTime(atTime);
    e.isCallback = true;
    e.callback = std::move(callback);
    core_->lastAt = e.at;
    core_->entries.push_back(std::move(e));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (!IsActive()) return *this;
    return InsertCallback(static_cast<float>(SequenceLength(*core_)), std::move(callback));
}

// --- TweenManager ------------------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    auto& s = S();
    if (s.updating) {
        Debug::LogWarning("[Tween] TweenManager::Update called from inside a tween; ignored.");
        return;
    }
    // A negative or non-finite delta counts as no time. The tweens are still visited, so one
    // without duration or delay completes even while scaled time stands still.
    const double scaled = std::isfinite(scaledDelta) && scaledDelta > 0 ? scaledDelta : 0;
    const double unscaled = std::isfinite(unscaledDelta) && unscaledDelta > 0 ? unscaledDelta : 0;
    s.updating = true;
    const size_t count = s.roots.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Copied, not referenced: a callback can create tweens, which may reallocate the list, and
        // can drop the last other handle to this one.
        std::shared_ptr<Core> c = s.roots[i];
        if (c->Finished() || c->nested || !c->playing) continue;
        c->advanced = true;
        c->elapsed += c->realTime ? unscaled : scaled;
        Goto(*c, c->elapsed);
    }
    s.updating = false;
    Compact();
}

namespace {

// Returns a snapshot that shares ownership, so callers can run callbacks that add to or compact
// the root list. An element may have finished or been nested since, which is why the kill loops
// test again.
std::vector<std::shared_ptr<Core>> LiveRoots() {
    std::vector<std::shared_ptr<Core>> out;
    for (const auto& c : S().roots)
        if (!c->Finished() && !c->nested) out.push_back(c);
    return out;
}

}  // namespace

// Matches only the target of a root, so tweens inside a sequence are not found by theirs. A null
// target matches the roots that have none set.
int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    for (const auto& c : LiveRoots()) {
        if (c->target != target || c->Finished() || c->nested) continue;
        if (!CheckAlive(*c)) continue;  // already gone: dropped, not counted
        KillCore(*c, complete);
        ++killed;
    }
    AfterKill();
    return killed;
}

// Makes no liveness check of its own, so unlike Kill it also counts tweens whose target is already
// gone.
int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (const auto& c : LiveRoots()) {
        if (c->Finished() || c->nested) continue;
        KillCore(*c, complete);
        ++killed;
    }
    AfterKill();
    return killed;
}

// Paused tweens count unless `alsoCheckIfPlaying` is set. Asking has a side effect: a matching
// tween whose target is gone is killed on the way.
bool TweenManager::IsTweening(const void* target, bool alsoCheckIfPlaying) {
    for (const auto& c : LiveRoots()) {
        if (c->target != target || (alsoCheckIfPlaying && !c->playing)) continue;
        if (CheckAlive(*c)) return true;
    }
    return false;
}

// Counts paused tweens too, and a sequence as one, whatever number of parts it has.
int TweenManager::ActiveCount() {
    return static_cast<int>(LiveRoots().size());
}

Ease TweenManager::DefaultEase() {
    return S().defaultEase;
}
void TweenManager::SetDefaultEase(Ease ease) {
    S().defaultEase = ease;
}
AutoPlay TweenManager::DefaultAutoPlay() {
    return S().autoPlay;
}
void TweenManager::SetDefaultAutoPlay(AutoPlay autoPlay) {
    S().autoPlay = autoPlay;
}

void TweenManager::Animate(Runtime& rt, float scaledDelta, float unscaledDelta) {
    // Update finds its state through the current runtime and not through `rt`, so `rt` is expected
    // to be the current one. Nothing happens when it has no tween facility.
    if (rt.FindFacility<RuntimeTweens>()) Update(scaledDelta, unscaledDelta);
}

// Kills without completing, so no end values are written and no completion callbacks run, then
// restores the same defaults a new State starts with.
void TweenManager::Reset() {
    for (const auto& c : LiveRoots())
        KillCore(*c, false);
    AfterKill();
    S().defaultEase = Ease::OutQuad;
    S().autoPlay = AutoPlay::All;
}

}  // namespace Engine
