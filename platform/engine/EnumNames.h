#pragma once
// Enumerations by name: one table per enumeration gives its ToString and its form in data files
// (written by name, read by name or by number). An unknown value read from data is an error the
// loader reports, never a silent default.
//
// After the enumeration, in its namespace:
//   TARNFELL_ENUM(ShootingActions, {ShootingActions::LookRight, "LookRight"}, ...)
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/JsonMath.h"

namespace Engine {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

namespace Detail {

template <class E>
std::string_view EnumToString(E e, std::span<const EnumName<E>> names) {
    for (const auto& n : names)
        if (n.value == e) return n.name;
    return "unknown";
}

template <class E>
void EnumToJson(Json& j, E e, std::span<const EnumName<E>> names) {
    for (const auto& n : names)
        if (n.value == e) {
            j = n.name;
            return;
        }
    j = static_cast<int>(e);
}

// A field codec: it throws, and the loader reading the document reports the field and goes on.
template <class E>
void EnumFromJson(const Json& j, E& e, std::span<const EnumName<E>> names, const char* typeName) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (const auto& n : names)
            if (s == n.name) {
                e = n.value;
                return;
            }
        throw std::runtime_error(std::string("unknown ") + typeName + " '" + s + "'");
    }
    if (j.is_number_integer()) {
        const int v = JsonNumber<int>(j);
        for (const auto& n : names)
            if (static_cast<int>(n.value) == v) {
                e = n.value;
                return;
            }
        throw std::runtime_error(std::string("no ") + typeName + " numbered " + std::to_string(v));
    }
    throw std::runtime_error(std::string("a ") + typeName + " is a name or a number");
}

}  // namespace Detail
}  // namespace Engine

#define TARNFELL_ENUM(E, ...)                                           \
    inline std::span<const ::Engine::EnumName<E>> EnumNames(E) {        \
        static constexpr ::Engine::EnumName<E> names[] = {__VA_ARGS__}; \
        return names;                                                   \
    }                                                                   \
    inline std::string_view ToString(E e) {                             \
        return ::Engine::Detail::EnumToString<E>(e, EnumNames(e));      \
    }                                                                   \
    inline void to_json(::Engine::Json& j, const E& e) {                \
        ::Engine::Detail::EnumToJson<E>(j, e, EnumNames(e));            \
    }                                                                   \
    inline void from_json(const ::Engine::Json& j, E& e) {              \
        ::Engine::Detail::EnumFromJson<E>(j, e, EnumNames(e), #E);      \
    }
