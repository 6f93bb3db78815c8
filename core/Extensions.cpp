/*
 * Turns amounts into short text with a "k" or "m" suffix, maps numbers linearly between ranges and
 * finds a component's rectangle transform. The functions keep no state. The amount text is divided
 * in single precision, then rounded and trimmed on its decimal digits rather than arithmetically.
 */
#include "core/Extensions.h"

#include <algorithm>

#include "platform/engine/CharConv.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Kelvo {

namespace {

// "0.##" of the number as its shortest decimal form reads (10.025 for the float nearest it):
// two decimals at most, rounded half away from zero, trailing zeros and point dropped.
std::string TwoDecimals(float value) {
    char text[64];  // the longest fixed form of a float is under 50 characters
    const auto written = Engine::ToChars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string digits(text, written.ptr);
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    // Without a point this is the text's length, so the rounding and cutting below leave whole
    // numbers alone.
    const size_t point = std::min(digits.find('.'), digits.size());
    // The third decimal alone decides: 12345 arrives as "12.345", is cut to "12.34" and becomes
    // "12.35".
    const bool roundUp = digits.size() > point + 3 && digits[point + 3] >= '5';
    digits.resize(std::min(digits.size(), point + 3));
    if (roundUp) {
        // Carries from the right, stepping over the point: "999.99" rounded up turns each 9 into 0
        // and gains a leading 1, giving "1000.00".
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) digits.insert(0, 1, '1');
        }
    }
    // Only text with a point is trimmed, otherwise "100" would shrink to "1".
    if (digits.find('.') != std::string::npos) {
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    // A small negative such as -0.001 ends as "0", which takes no minus sign.
    if (digits == "0") sign.clear();
    return sign + digits;
}

}  // namespace

std::string Extensions::ToKString(int32_t value) {
    if (value < 10000) return std::to_string(value);
    if (value < 1000000) return TwoDecimals(static_cast<float>(value) / 1000.f) + "k";
    if (value < 1000000000) return TwoDecimals(static_cast<float>(value) / 1000000.f) + "m";
    return TwoDecimals(static_cast<float>(value) / 1000000000.f) + "m";
}

// Not clamped: from 0..10 to 100..200, 5 gives 150 and 15 gives 250. The source bounds must
// differ, as their difference is the divisor.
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
