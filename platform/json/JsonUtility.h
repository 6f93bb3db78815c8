#pragma once
// The JSON serializer for plain records: public fields by name, in declaration order, compact.
// A record lists its fields once with TARNFELL_JSON_RECORD(Type, Field1, Field2, ...) next to its
// declaration (same namespace). Reading matches members to fields by name; members that are
// absent keep the record's defaults, unknown members are ignored.
//
// Reading is exact: a member whose value its field cannot hold as it stands (a fraction or an
// out-of-range number for an integer, a number for a bool, a number beyond a float's range)
// makes the whole text a mismatch instead of being cast.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/JsonMath.h"
#include "platform/engine/Result.h"

namespace Engine {

using Json = nlohmann::ordered_json;

// A JSON value that does not fit the field it is read into; `what()` names the member.
class JsonFieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace JsonRead {

[[noreturn]] void Mismatch(const std::string& where, std::string_view expected, const Json& found);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Reads `j` into `out` exactly or throws JsonFieldError naming `where`. Strings, records and
// types with their own from_json are read by their own conversions.
template <class T>
void Value(const Json& j, T& out, const std::string& where) {
    if constexpr (std::is_arithmetic_v<T>) {
        try {
            out = JsonNumber<T>(j);
        } catch (const Json::type_error&) {
            if constexpr (std::is_same_v<T, bool>)
                Mismatch(where, "true or false", j);
            else if constexpr (std::is_integral_v<T>)
                Mismatch(where,
                         "a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                             " to " + std::to_string(std::numeric_limits<T>::max()),
                         j);
            else
                Mismatch(where, "a number within a float's range", j);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Mismatch(where, "an array", j);
        T items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            Value(j[i], item, where + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else {
        try {
            j.get_to(out);
        } catch (const nlohmann::json::exception& e) {
            throw JsonFieldError(where + ": " + e.what());
        }
    }
}

// One member of a record: its value when present, else the default.
template <class T>
void Member(const Json& object, const char* name, T& out, const T& fallback) {
    auto it = object.find(name);
    if (it == object.end()) {
        out = fallback;
        return;
    }
    Value(*it, out, std::string("\"") + name + "\"");
}

}  // namespace JsonRead

class JsonUtility {
  public:
    template <class T>
    static std::string ToJson(const T& record) {
        Json j = record;
        return Dump(j);
    }

    template <class T>
    static Result<T> FromJson(std::string_view text) {
        T record{};
        auto r = FromJsonOverwrite(text, record);
        if (!r) return Failure{r.Error()};
        return record;
    }

    // Reads the members present in `text` into `record`; on failure `record` is unchanged.
    template <class T>
    static Result<void> FromJsonOverwrite(std::string_view text, T& record) {
        auto parsed = Parse(text);
        if (!parsed) return Failure{parsed.Error()};
        if (!parsed.Value().is_object()) return Failure{"JSON text is not an object"};
        try {
            T updated = record;
            from_json(parsed.Value(), updated);
            record = std::move(updated);
        } catch (const JsonFieldError& e) {
            return Failure{std::string("JSON does not match the record: ") + e.what()};
        } catch (const nlohmann::json::exception& e) {
            return Failure{std::string("JSON does not match the record: ") + e.what()};
        }
        return {};
    }

    static Result<Json> Parse(std::string_view text);
    static std::string Dump(const Json& j);
};

}  // namespace Engine

// Field list of a plain record. The record must be default-constructible and copyable.
#define TARNFELL_JSON_RECORD(Type, ...)                                                   \
    inline void to_json(::Engine::Json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))          \
    }                                                                                     \
    inline void from_json(const ::Engine::Json& nlohmann_json_j, Type& nlohmann_json_t) { \
        const Type nlohmann_json_default_obj{};                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TARNFELL_JSON_FROM, __VA_ARGS__))        \
    }
#define TARNFELL_JSON_FROM(field)                                              \
    ::Engine::JsonRead::Member(nlohmann_json_j, #field, nlohmann_json_t.field, \
                               nlohmann_json_default_obj.field);
