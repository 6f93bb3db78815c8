#pragma once
// Enumerations in scene data: written by name, read by name or by number. An unknown value is an
// error that the scene loader reports, never a silent default.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/JsonMath.h"

namespace GameplayDetail {

template <class E>
void EnumToJson(Engine::Json& j, E e, std::initializer_list<std::pair<E, const char*>> names) {
    for (const auto& [value, name] : names)
        if (value == e) {
            j = name;
            return;
        }
    j = static_cast<int>(e);
}

template <class E>
void EnumFromJson(const Engine::Json& j, E& e,
                  std::initializer_list<std::pair<E, const char*>> names, const char* typeName) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& [value, name] : names)
            if (s == name) {
                e = value;
                return;
            }
        throw std::runtime_error(std::string("unknown ") + typeName + " '" + s + "'");
    }
    if (j.is_number_integer()) {
        const int v = Engine::JsonNumber<int>(j);
        for (const auto& [value, name] : names)
            if (static_cast<int>(value) == v) {
                e = value;
                return;
            }
        throw std::runtime_error(std::string("no ") + typeName + " numbered " + std::to_string(v));
    }
    throw std::runtime_error(std::string("a ") + typeName + " is a name or a number");
}

}  // namespace GameplayDetail

// After the enumeration, in its namespace:
//   TARNFELL_ENUM_FIELD(ShootingActions, {ShootingActions::LookRight, "LookRight"}, ...)
#define TARNFELL_ENUM_FIELD(E, ...)                                 \
    inline void to_json(::Engine::Json& j, const E& e) {            \
        ::GameplayDetail::EnumToJson<E>(j, e, {__VA_ARGS__});       \
    }                                                               \
    inline void from_json(const ::Engine::Json& j, E& e) {          \
        ::GameplayDetail::EnumFromJson<E>(j, e, {__VA_ARGS__}, #E); \
    }
