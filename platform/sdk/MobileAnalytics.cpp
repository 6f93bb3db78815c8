/*
 * Simulates the start-up check of an analytics service and records its events. The check reads the
 * settings asset at once but delivers its answer later, on the service thread. Events go straight
 * to the event log on the caller's thread, whether or not a check was made or succeeded. The
 * check's result, its latency and the thread are shared state held by the running engine.
 */
#include "platform/engine/Runtime.h"
#include "platform/sdk/MobileAnalytics.h"

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/ServiceThread.h"
#include "platform/sdk/Settings.h"

namespace Sdk {

namespace {

struct AnalyticsService {
    explicit AnalyticsService(Engine::Runtime& rt) : thread(rt) {}
    DependencyStatus result = DependencyStatus::Available;
    double latency = MobileAnalytics::kDefaultCheckLatency;
    ServiceThread thread;
};

// Looked up through the current runtime on each call instead of being kept in a static, so the
// state belongs to the engine that is running.
AnalyticsService& AnalyticsState() {
    return Engine::Runtime::Current().Facility<AnalyticsService>();
}

// A configuration the service can start with: both ids given.
bool Configured() {
    auto settings = LoadSettings<AnalyticsSettings>(AnalyticsSettings::kResourcePath,
                                                    "[MobileAnalytics]");
    // Settings that cannot be loaded count as not configured, the same as an empty id.
    if (!settings) return false;
    if (settings->ProjectId.empty() || settings->AppId.empty()) {
        Engine::Debug::LogError(std::string("[MobileAnalytics] The settings asset '") +
                                AnalyticsSettings::kResourcePath +
                                "' needs a ProjectId and an AppId.");
        return false;
    }
    return true;
}

void Record(std::string_view name, Engine::Json parameters) {
    EventLog::Append(MobileAnalytics::kService, name, parameters);
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new enumerator is not handled above.
    return "UnavailableOther";
}

void AnalyticsSettings::Reflect(Engine::TypeBuilder& t) {
    t.Field("ProjectId", &AnalyticsSettings::ProjectId);
    t.Field("AppId", &AnalyticsSettings::AppId);
}

void MobileAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> completed) {
    AnalyticsService& s = AnalyticsState();
    // Bad settings override the result set by SetDependencyCheck: with an empty AppId the answer
    // is UnavailableInvalid even if Available was set. The result is fixed here, so a change
    // during the latency applies only to later checks.
    const DependencyStatus result = Configured() ? s.result : DependencyStatus::UnavailableInvalid;
    s.thread.Schedule(s.latency, [completed = std::move(completed), result] {
        if (completed) completed(result);
    });
}

bool MobileAnalytics::OnServiceThread() {
    return AnalyticsState().thread.IsCurrent();
}

void MobileAnalytics::SetDependencyCheck(DependencyStatus result, double latency) {
    AnalyticsState().result = result;
    AnalyticsState().latency = latency;
}

void MobileAnalytics::LogEvent(std::string_view name) {
    Record(name, nullptr);
}

void MobileAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                               std::string_view parameterValue) {
    // The JSON library reads a braced list of pairs that begin with text as an object, so "level"
    // and "3" are recorded as {"level": "3"}.
    Record(name, {{parameterName, parameterValue}});
}

void MobileAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                               double parameterValue) {
    Record(name, {{parameterName, parameterValue}});
}

void MobileAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                               std::int64_t parameterValue) {
    Record(name, {{parameterName, parameterValue}});
}

// An int converts equally well to int64 and to double, so without this exact overload a call with
// a plain int would be ambiguous.
void MobileAnalytics::LogEvent(std::string_view name, std::string_view parameterName,
                               int parameterValue) {
    Record(name, {{parameterName, parameterValue}});
}

void MobileAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Starts as an object so that an empty list is recorded as {} and not as null; of parameters
    // with the same name the last one stays.
    Engine::Json list = Engine::Json::object();
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { list[p.Name] = v; }, p.Value);
    Record(name, list);
}

}  // namespace Sdk
