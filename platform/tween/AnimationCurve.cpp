/*
 * Holds a list of keyframes in time order and blends between neighbours with the cubic Hermite
 * basis. The constructor and both factories end in AddKey, which filters and sorts, so Evaluate
 * can binary-search without checking the order. EvaluateNormalized maps 0..1 onto the span of the
 * keys and hands the resulting time to Evaluate.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const auto& k : keys)
        AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    const float span = timeEnd - timeStart;
    // Equal times would divide by zero, so the slope falls back to 0. For (0, 0) to (2, 10) the
    // slope is 5, and time 1 evaluates to 5.
    const float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.Time) || !std::isfinite(key.Value)) {
        Debug::LogWarning("[AnimationCurve] Keyframe with a non-finite time or value ignored.");
        return;
    }
    // upper_bound lands after keys of equal time, which keeps them in insertion order.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.Time,
                               [](float t, const Keyframe& k) { return t < k.Time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().Time)) return keys_.front().Value;  // NaN holds the start too
    if (time >= keys_.back().Time) return keys_.back().Value;

    // The time is now strictly inside the key range, so `next` is neither begin nor end and `next
    // - 1` is valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const double dt = static_cast<double>(k1.Time) - k0.Time;
    if (dt <= 0) return k1.Value;
    if (!std::isfinite(k0.OutTangent) || !std::isfinite(k1.InTangent)) return k0.Value;

    const double s = (time - k0.Time) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are scaled by the segment length dt.
    return static_cast<float>(h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value +
                              h11 * dt * k1.InTangent);
}

float AnimationCurve::EvaluateNormalized(float t) const {
    if (keys_.empty()) return 0;
    const float first = keys_.front().Time;
    const float last = keys_.back().Time;
    if (!(t > 0)) return keys_.front().Value;
    if (t >= 1) return keys_.back().Value;
    return Evaluate(first + (last - first) * t);
}

}  // namespace Engine
