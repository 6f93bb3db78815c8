#pragma once
// JSON forms of the math types in data files: vectors and quaternions as arrays, colours as
// [r, g, b, a] arrays or "#RRGGBB" / "#RRGGBBAA" strings.
#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace Engine {
using Json = nlohmann::ordered_json;
}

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
            v[i] = j[static_cast<size_t>(i)].get<float>();
    }
};

template <>
struct adl_serializer<glm::quat> {
    static void to_json(ordered_json& j, const glm::quat& q) { j = {q.x, q.y, q.z, q.w}; }
    static void from_json(const ordered_json& j, glm::quat& q) {
        if (!j.is_array() || j.size() != 4)
            throw ordered_json::type_error::create(302, "expected [x, y, z, w]", &j);
        q = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
};

template <>
struct adl_serializer<Engine::Color> {
    static void to_json(ordered_json& j, const Engine::Color& c) { j = {c.r, c.g, c.b, c.a}; }
    static void from_json(const ordered_json& j, Engine::Color& c);
};

}  // namespace nlohmann
