/*
 * Converts boxed parameter values to text or JSON and passes custom events to the event log. An
 * event sent without parameters is recorded with null, one sent with an empty dictionary with an
 * empty object, so the record tells the two apart.
 */
#include "platform/sdk/EngineAnalytics.h"

#include "platform/engine/CharConv.h"
#include "platform/sdk/EventLog.h"

namespace Sdk {

namespace {

template <class F>
std::string Shortest(F value) {
    char text[64];
    auto [end, ec] = Engine::ToChars(text, text + sizeof text, value);
    // The string is bounded by `end`, so the buffer needs no terminator; a failed conversion gives
    // empty text.
    return ec == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

std::string ToText(const BoxedValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Text and bool are picked out before the numeric fallback: std::to_string would
            // promote true to an int and give "1".
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_floating_point_v<V>)
                return Shortest(v);
            else
                return std::to_string(v);
        },
        value);
}

Engine::Json ToJson(const BoxedValue& value) {
    // A float is written as its shortest text reads, not widened (0.1f stays 0.1).
    if (auto* f = std::get_if<float>(&value)) return std::stod(Shortest(*f));
    return std::visit([](const auto& v) { return Engine::Json(v); }, value);
}

void EngineAnalytics::CustomEvent(std::string_view name) {
    EventLog::Append(kService, name, nullptr);
}

void EngineAnalytics::CustomEvent(std::string_view name, const Dictionary& parameters) {
    Engine::Json dictionary = Engine::Json::object();
    for (const auto& [key, value] : parameters)
        dictionary[key] = ToJson(value);
    EventLog::Append(kService, name, dictionary);
}

}  // namespace Sdk
