#pragma once
// The one place the game reports analytics events through. Each event goes to the mobile
// analytics service while that service is ready, and to the engine's analytics service always.
// Nothing is kept or retried for a service that is not ready.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/sdk/EngineAnalytics.h"

namespace Kelvo {

class AnalyticsMan : public Engine::Behaviour {
  public:
    class Parameter {
      public:
        Parameter(std::string key, Sdk::BoxedValue value)
            : Key(std::move(key)), Value(std::move(value)) {}
        std::string Key;
        Sdk::BoxedValue Value;
    };

    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         double parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::int64_t parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         int parameterValue);
    static void LogEvent(std::string_view name);
    // The mobile service gets int and long values as integers, double as floating, text as
    // text, and any other value as its text form.
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
};

}  // namespace Kelvo
