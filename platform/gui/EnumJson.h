#pragma once
// Enumerations of widget fields in scene data: written by name ("Sliced"), read by name or by
// number, and an unknown value is an error the scene loader reports instead of a silent default.
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/engine/JsonMath.h"

namespace Engine::UI::Detail {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

template <class E>
void EnumToJson(Json& j, E e, std::initializer_list<EnumName<E>> names) {
    for (const auto& n : names)
        if (n.value == e) {
            j = n.name;
            return;
        }
    j = static_cast<int>(e);
}

template <class E>
void EnumFromJson(const Json& j, E& e, std::initializer_list<EnumName<E>> names,
                  const char* typeName) {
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
        int v = JsonNumber<int>(j);
        for (const auto& n : names)
            if (static_cast<int>(n.value) == v) {
                e = n.value;
                return;
            }
        throw std::runtime_error(std::string("no ") + typeName + " numbered " + std::to_string(v));
    }
    throw std::runtime_error(std::string("a ") + typeName + " is a name or a number");
}

}  // namespace Engine::UI::Detail

// Put after the enumeration, in its namespace: TARNFELL_GUI_ENUM(Image::FillMethod,
// {Image::FillMethod::Horizontal, "Horizontal"}, ...).
#define TARNFELL_GUI_ENUM(E, ...)                                       \
    inline void to_json(::Engine::Json& j, const E& e) {                \
        ::Engine::UI::Detail::EnumToJson<E>(j, e, {__VA_ARGS__});       \
    }                                                                   \
    inline void from_json(const ::Engine::Json& j, E& e) {              \
        ::Engine::UI::Detail::EnumFromJson<E>(j, e, {__VA_ARGS__}, #E); \
    }
