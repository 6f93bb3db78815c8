#pragma once
// JSON forms of the math types in data files: numbers that must fit their field, vectors and
// quaternions as arrays, colours as [r, g, b, a] arrays or "#RRGGBB" / "#RRGGBBAA" strings.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/Math.h"

namespace Engine {
using Json = nlohmann::ordered_json;

// The value of `j` as a T. A bool field takes only true or false; a whole-number field takes a
// whole number within T's range (2 or 2.0, never 2.5, 1e10 for an int, or true); a float field
// takes any finite number within its range. Anything else is a type_error (a loader reports a bad
// value, a record a mismatch) instead of a cast that would change the value or be undefined.
template <class T>
T JsonNumber(const Json& j) {
    static_assert(std::is_arithmetic_v<T>);
    auto refuse = [&](const char* what) -> T {
        throw Json::type_error::create(302, std::string(what) + ", not " + j.dump(), &j);
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return refuse("expected true or false");
        return j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (!std::in_range<T>(v)) return refuse("number out of range");
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if (!std::in_range<T>(v)) return refuse("number out of range");
            return static_cast<T>(v);
        }
        if (j.is_number_float()) {
            const double v = j.get<double>();
            if (!std::isfinite(v) || v != std::trunc(v)) return refuse("expected a whole number");
            // T's largest value + 1 is a power of two, exact as a double.
            const double end = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
            if (v < static_cast<double>(std::numeric_limits<T>::min()) || v >= end)
                return refuse("number out of range");
            return static_cast<T>(v);
        }
        return refuse("expected a whole number");
    } else {
        if (!j.is_number()) return refuse("expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return refuse("number out of range");
        return static_cast<T>(v);
    }
}
}  // namespace Engine

namespace nlohmann {

template <glm::length_t N>
struct adl_serializer<glm::vec<N, float, glm::defaultp>> {
    static void to_json(ordered_json& j, const glm::vec<N, float, glm::defaultp>& v) {
        j = ordered_json::array();
        for (glm::length_t i = 0; i < N; ++i)
            j.push_back(v[i]);
    }
    static void from_json(const ordered_json& j, glm::vec<N, float, glm::defaultp>& v) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            throw ordered_json::type_error::create(
                302, "expected an array of " + std::to_string(N) + " numbers", &j);
        for (glm::length_t i = 0; i < N; ++i)
            v[i] = Engine::JsonNumber<float>(j[static_cast<size_t>(i)]);
    }
};

template <>
struct adl_serializer<glm::quat> {
    static void to_json(ordered_json& j, const glm::quat& q) { j = {q.x, q.y, q.z, q.w}; }
    static void from_json(const ordered_json& j, glm::quat& q) {
        if (!j.is_array() || j.size() != 4)
            throw ordered_json::type_error::create(302, "expected [x, y, z, w]", &j);
        auto f = [&](size_t i) { return Engine::JsonNumber<float>(j[i]); };
        q = glm::quat(f(3), f(0), f(1), f(2));
    }
};

template <>
struct adl_serializer<Engine::Color> {
    static void to_json(ordered_json& j, const Engine::Color& c) { j = {c.r, c.g, c.b, c.a}; }
    static void from_json(const ordered_json& j, Engine::Color& c);
};

}  // namespace nlohmann
