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
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Mismatch(where, "true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        bool fits = false;
        if (j.is_number_unsigned()) {
            fits = std::in_range<T>(j.get<std::uint64_t>());
            if (fits) out = static_cast<T>(j.get<std::uint64_t>());
        } else if (j.is_number_integer()) {
            fits = std::in_range<T>(j.get<std::int64_t>());
            if (fits) out = static_cast<T>(j.get<std::int64_t>());
        } else if (j.is_number_float()) {
            // A whole number written with a point or an exponent (1.0, 1e3) is taken as it is.
            const double d = j.get<double>();
            fits = d >= static_cast<double>(Limits::min()) &&
                   d < static_cast<double>(Limits::max()) + 1.0 && d == std::trunc(d);
            if (fits) out = static_cast<T>(d);
        }
        if (!fits)
            Mismatch(where,
                     "a whole number from " + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()),
                     j);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Mismatch(where, "a number", j);
        const double d = j.get<double>();
        if (!(d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max())))
            Mismatch(where, "a number within a float's range", j);
        out = static_cast<T>(d);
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
