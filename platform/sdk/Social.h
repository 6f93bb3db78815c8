#pragma once
// The social service: initialised asynchronously (the completion runs on the main thread a frame
// or more later), app activations, and automatic app events. What it reports is recorded in the
// event log under "social".
#include <functional>

namespace Sdk {

class Social {
  public:
    static constexpr const char* kService = "social";
    static constexpr const char* kInstallMarker = "social-installed";
    static constexpr double kInitLatency = 0.1;

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    // Reports that the app came to the foreground; before initialisation it is refused (logged).
    static void ActivateApp();
    // While on, the service reports the app's first launch on this device by itself.
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static bool AutoLogAppEventsEnabled();
};

}  // namespace Sdk
