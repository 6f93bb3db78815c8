/*
 * Forwards each event to two analytics services, converting its parameters to the form each of
 * them takes. The overloads for a single number share one template, while text and parameter lists
 * have paths of their own. Readiness of the mobile service is asked anew for each event, so events
 * logged before its dependency check has finished reach the engine's service alone.
 */
#include "services/AnalyticsMan.h"

#include "platform/sdk/MobileAnalytics.h"
#include "services/FirebaseManager.h"

namespace Kelvo {

namespace {

using Sdk::EngineAnalytics;
using Sdk::MobileAnalytics;

// Asking for the holder brings it to life on the first event of a run.
bool MobileReady() {
    auto* manager = Generics::Singleton<Firebase::FirebaseManager>::Instance();
    // A null instance counts as not ready, so the event still goes to the engine's service.
    return manager && manager->IsReady();
}

template <class V>
void LogOne(std::string_view name, std::string_view parameterName, V value) {
    if (MobileReady()) MobileAnalytics::LogEvent(name, parameterName, value);
    EngineAnalytics::CustomEvent(name, {{std::string(parameterName), Sdk::BoxedValue(value)}});
}

MobileAnalytics::Parameter ToMobile(const AnalyticsMan::Parameter& p) {
    MobileAnalytics::Parameter out{p.Key, std::string()};
    // The alternatives are tried in turn: an int 5 leaves as the 64-bit integer 5, a double 0.5
    // unchanged, and a value that matches none of the three as text.
    if (auto* i = std::get_if<int>(&p.Value))
        out.Value = std::int64_t{*i};
    else if (auto* l = std::get_if<std::int64_t>(&p.Value))
        out.Value = *l;
    else if (auto* d = std::get_if<double>(&p.Value))
        out.Value = *d;
    else
        out.Value = Sdk::ToText(p.Value);
    return out;
}

}  // namespace

void AnalyticsMan::LogEvent(std::string_view name, std::string_view parameterName,
                            std::string_view parameterValue) {
    if (MobileReady()) MobileAnalytics::LogEvent(name, parameterName, parameterValue);
    // The boxed value gets its own copy of the characters, since the view is good only while the
    // caller's text lives.
    EngineAnalytics::CustomEvent(name, {{std::string(parameterName),
                                         Sdk::BoxedValue(std::string(parameterValue))}});
}

void AnalyticsMan::LogEvent(std::string_view name, std::string_view parameterName,
                            double parameterValue) {
    LogOne(name, parameterName, parameterValue);
}

void AnalyticsMan::LogEvent(std::string_view name, std::string_view parameterName,
                            std::int64_t parameterValue) {
    LogOne(name, parameterName, parameterValue);
}

void AnalyticsMan::LogEvent(std::string_view name, std::string_view parameterName,
                            int parameterValue) {
    LogOne(name, parameterName, parameterValue);
}

void AnalyticsMan::LogEvent(std::string_view name) {
    if (MobileReady()) MobileAnalytics::LogEvent(name);
    EngineAnalytics::CustomEvent(name);
}

void AnalyticsMan::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // The mobile list is built only when it can be sent. An empty parameter list still logs the
    // event.
    if (MobileReady()) {
        std::vector<MobileAnalytics::Parameter> list;
        list.reserve(parameters.size());
        for (const auto& p : parameters)
            list.push_back(ToMobile(p));
        MobileAnalytics::LogEvent(name, list);
    }
    EngineAnalytics::Dictionary dictionary;
    dictionary.reserve(parameters.size());
    // Filled like a list: the order is kept, and two parameters with the same key are both passed
    // on.
    for (const auto& p : parameters)
        dictionary.emplace_back(p.Key, p.Value);
    EngineAnalytics::CustomEvent(name, dictionary);
}

}  // namespace Kelvo
