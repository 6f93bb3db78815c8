#pragma once
// Value types for ranges set in the editor.
#include "platform/engine/TypeRegistry.h"
#include "platform/json/JsonUtility.h"

namespace Kelvo {

struct MinMax {
    float Min = 0, Max = 0;
    MinMax() = default;
    MinMax(float min, float max) : Min(min), Max(max) {}
    // The maximum is tested first, so with Min > Max a large value gives Max.
    float ClampValue(float value) const {
        if (value > Max) return Max;
        if (value < Min) return Min;
        return value;
    }
    static void Reflect(Engine::TypeBuilder& t) {
        t.Field("Min", &MinMax::Min);
        t.Field("Max", &MinMax::Max);
    }
};
TARNFELL_JSON_RECORD(MinMax, Min, Max)

struct SliderLimit {
    bool WholeNumbers = false;
    float Min = 0, Max = 0;
    SliderLimit() = default;
    SliderLimit(bool wholeNumbers, float min, float max)
        : WholeNumbers(wholeNumbers), Min(min), Max(max) {}
    static void Reflect(Engine::TypeBuilder& t) {
        t.Field("WholeNumbers", &SliderLimit::WholeNumbers);
        t.Field("Min", &SliderLimit::Min);
        t.Field("Max", &SliderLimit::Max);
    }
};
TARNFELL_JSON_RECORD(SliderLimit, WholeNumbers, Min, Max)

}  // namespace Kelvo
