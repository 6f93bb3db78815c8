#pragma once
// The mobile analytics service: a dependency check that completes on the service's own thread,
// then events with typed parameters, recorded in the event log under "mobile-analytics". Its
// configuration is the settings asset "Analytics-Settings"; a check without a usable one reports
// UnavailableInvalid.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Resources.h"

namespace Sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view ToString(DependencyStatus status);

// The service's configuration, supplied with the build.
class AnalyticsSettings : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Analytics-Settings";
    std::string ProjectId;
    std::string AppId;
    static void Reflect(Engine::TypeBuilder& t);
};

class MobileAnalytics {
  public:
    static constexpr const char* kService = "mobile-analytics";
    static constexpr double kDefaultCheckLatency = 0.5;

    struct Parameter {
        std::string Name;
        std::variant<std::int64_t, double, std::string> Value;
    };

    // Runs the check; `completed` is called on the service's thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completed);
    // Whether the caller runs on the service's thread.
    static bool OnServiceThread();

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         double parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::int64_t parameterValue);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         int parameterValue);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    // Sandbox: what the checks of this runtime report, and after how many seconds of unscaled
    // engine time (default Available after 0.5 s).
    static void SetDependencyCheck(DependencyStatus result, double latency = kDefaultCheckLatency);
};

}  // namespace Sdk
