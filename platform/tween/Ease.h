#pragma once
// Easing functions: the standard named set (Penner's equations) and lookup by name for data files.
// An ease maps normalised time 0..1 to progress; every named ease gives exactly 0 at 0 and 1 at 1,
// and Back and Elastic leave 0..1 in between.
#include <functional>
#include <string_view>

#include "platform/engine/Result.h"

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom ease: normalised time in, progress out.
using EaseFunction = std::function<float(float)>;

// Progress of `ease` at normalised time `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

// The ease's own name, e.g. "InOutSine".
std::string_view EaseName(Ease ease);

// The ease called `name` exactly as EaseName spells it; an unknown name is a failure naming it.
Result<Ease> EaseFromName(std::string_view name);

}  // namespace Engine
