/*
 * Computes easing progress from closed formulas and translates eases to and from their names.
 * Evaluate settles the end points and NaN itself and passes just the open range between 0 and 1 to
 * Apply, whose formulas depend on that. The name lookups share one table, so a name written by
 * EaseName reads back through EaseFromName as the same ease.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace Engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;  // overshoot of Back, about 10 %
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElastic = 2 * kPi / 3;  // period 0.3
// Multiplied by 20 * t, so one oscillation takes 4.5 / 20 = 0.225 of the whole time.
constexpr double kElasticInOut = 2 * kPi / 4.5;

double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Expects t strictly between 0 and 1. Some formulas miss the end points: InExpo at 0 would give
// 2^-10, about 0.001, instead of 0.
double Apply(Ease ease, double t) {
    using std::pow;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The InOut eases run the In shape at half size up to 0.5 and its mirror image after
            // that. Here 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5 ? 2 * t * t : 1 - pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return pow(t, 4);
        case Ease::OutQuart:
            return 1 - pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * pow(t, 4) : 1 - pow(-2 * t + 2, 4) / 2;
        case Ease::InQuint:
            return pow(t, 5);
        case Ease::OutQuint:
            return 1 - pow(1 - t, 5);
        case Ease::InOutQuint:
            return t < 0.5 ? 16 * pow(t, 5) : 1 - pow(-2 * t + 2, 5) / 2;
        case Ease::InExpo:
            return pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? pow(2, 20 * t - 10) / 2 : (2 - pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InBack:
            // The negative square term wins for small t, which makes the pull-back: t = 0.5 gives
            // about -0.088.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * pow(t - 1, 3) + kBack * pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5
                       ? (pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                       : (pow(2 * t - 2, 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) /
                             2;
        case Ease::InElastic:
            return -pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * kElastic);
        case Ease::OutElastic:
            return pow(2, -10 * t) * std::sin((10 * t - 0.75) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5
                       ? -(pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                       : pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut) / 2 + 1;
        case Ease::InBounce:
            // The In form is the Out form turned round in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached just for a value that is no enumerator; it then eases linearly, matching the name
    // EaseName gives it.
    return t;
}

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// A new ease needs an entry here as well as a case in Apply. The size must grow with it: a size
// larger than the list leaves elements with an empty name and the value Linear.
constexpr std::array<NamedEase, 31> kNames{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The end points are exact for every ease, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    return static_cast<float>(Apply(ease, t));
}

// The view points into a string literal, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

// The comparison is case-sensitive and trims nothing, so "insine" fails where "InSine" succeeds.
Result<Ease> EaseFromName(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.ease;
    return Failure{"Unknown ease name \"" + std::string(name) + "\""};
}

}  // namespace Engine
