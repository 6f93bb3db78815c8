#pragma once
// The JSON serializer for plain records: public fields by name, in declaration order, compact.
// A record lists its fields once with TARNFELL_JSON_RECORD(Type, Field1, Field2, ...) next to its
// declaration (same namespace). Reading matches members to fields by name; members that are
// absent keep the record's defaults, unknown members are ignored.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Result.h"

namespace Engine {

using Json = nlohmann::ordered_json;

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
#define TARNFELL_JSON_RECORD(Type, ...)                                                          \
    inline void to_json(::Engine::Json& nlohmann_json_j, const Type& nlohmann_json_t) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                 \
    }                                                                                            \
    inline void from_json(const ::Engine::Json& nlohmann_json_j, Type& nlohmann_json_t) {        \
        const Type nlohmann_json_default_obj{};                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))  \
    }
