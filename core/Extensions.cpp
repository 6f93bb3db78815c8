#include "core/Extensions.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Kelvo {

namespace {

// "0.##": two decimals at most, rounded half away from zero, trailing zeros and point dropped.
std::string TwoDecimals(float value) {
    double hundredths = std::round(static_cast<double>(value) * 100.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

std::string Extensions::ToKString(int32_t value) {
    if (value < 10000) return std::to_string(value);
    if (value < 1000000) return TwoDecimals(static_cast<float>(value) / 1000.f) + "k";
    if (value < 1000000000) return TwoDecimals(static_cast<float>(value) / 1000000.f) + "m";
    return TwoDecimals(static_cast<float>(value) / 1000000000.f) + "m";
}

float Extensions::RemapRange(float value, float fromMin, float fromMax, float toMin, float toMax) {
    return (value - fromMin) / (fromMax - fromMin) * (toMax - toMin) + toMin;
}

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

Engine::RectTransform* Extensions::rectTransform(const Engine::Component* component) {
    return component ? dynamic_cast<Engine::RectTransform*>(component->transform()) : nullptr;
}

}  // namespace Kelvo
