#pragma once
// A curve of keyframes with tangents, evaluated piecewise as cubic Hermite segments. Designers draw
// these as custom eases; outside the first and last key the curve holds the end values.
#include <vector>

namespace Engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;   // slope arriving at the key
    float OutTangent = 0;  // slope leaving the key; an infinite tangent holds the value (a step)
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (stable for equal times). Keys with a non-finite time or value
    // are dropped with a warning.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line and a smooth step between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    bool Empty() const { return keys_.empty(); }

    // The curve's value at `time`; 0 for an empty curve.
    float Evaluate(float time) const;
    // Evaluates with 0..1 stretched over the span from the first to the last key, the way an ease
    // reads the curve.
    float EvaluateNormalized(float t) const;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
