#pragma once
// The push-notification service. Initialised with the app's id (a setting); the device's push
// subscription id is issued on the service's thread a little later and kept in the data directory,
// so later runs know it from the start.
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

class PushNotifications {
  public:
    // Which of the service's own diagnostic messages it shows as on-screen alerts.
    enum class LogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };

    static constexpr const char* kStateFile = "push-subscription.json";
    static constexpr double kDefaultSubscriptionDelay = 1.5;

    static void SetAlertLevel(LogLevel level);
    static LogLevel AlertLevel();

    // False (with one log line) when `appId` is not a 36-character 8-4-4-4-12 hexadecimal id.
    static bool Initialize(std::string_view appId);
    static bool IsInitialized();
    static bool IsValidAppId(std::string_view appId);
    // The push subscription's id, none until the service has issued one for this app.
    static std::optional<std::string> PushSubscriptionId();

    // Sandbox: seconds of unscaled engine time before a new subscription id is issued.
    static void SetSubscriptionDelay(double seconds);
};

}  // namespace Sdk
