#pragma once
// The engine's own analytics service: custom events by name, with or without a dictionary of
// boxed values. Events are recorded in the event log under the service "engine-analytics".
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/JsonMath.h"

namespace Sdk {

// A parameter value as the analytics services box it.
using BoxedValue = std::variant<int, std::int64_t, double, std::string, float, bool>;

// The value's text form ("2.5", "true", the text itself).
std::string ToText(const BoxedValue& value);
Engine::Json ToJson(const BoxedValue& value);

class EngineAnalytics {
  public:
    static constexpr const char* kService = "engine-analytics";
    using Dictionary = std::vector<std::pair<std::string, BoxedValue>>;

    static void CustomEvent(std::string_view name);
    // A later entry with a key already present replaces the earlier one, as in a dictionary.
    static void CustomEvent(std::string_view name, const Dictionary& parameters);
};

}  // namespace Sdk
