#pragma once
// Whether the device can reach the internet: asks the device whether any network is reachable,
// then pings the addresses of the setting one after another until one answers. The result is
// published in static properties and a change event; by default it is checked again every 40 s.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callbacks.h"
#include "core/DebugLogger.h"
#include "core/Singleton.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"

namespace Sdk {
class Ping;
}

namespace Kelvo::Common {

// The addresses the checker pings, in order. Shipped with public name servers; tests and demo
// runs point them at loopback.
class ConnectivitySettings : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Connectivity-Settings";
    std::vector<std::string> PingAddresses;
    static void Reflect(Engine::TypeBuilder& t);
};

class InternetChecker : public Generics::Singleton<InternetChecker> {
  public:
    // The answer of one check, once it has finished.
    class CheckTask {
      public:
        bool IsCompleted() const { return result_->has_value(); }
        bool Result() const { return result_->value_or(false); }

      private:
        std::shared_ptr<std::optional<bool>> result_ = std::make_shared<std::optional<bool>>();
        friend class InternetChecker;
    };

    // From "Connectivity-Settings" (none when the asset is missing: the checker does not start).
    std::vector<std::string> PingAddresses;
    float ConnectionTimeout = 5;
    DebugLogger::LoggingLevel LoggingLevel = DebugLogger::LoggingLevel::ErrorsOnly;
    bool AutoCheckForConnectChanges = true;
    float AutoCheckInterval = 40;
    int Latency = -1;

    // The published state belongs to the running engine: a new runtime starts disconnected.
    static BooleanCallback& OnInternetStateChange();
    static bool IsConnected();
    static bool IsCheckingForInternet();

    InternetChecker();
    void Awake() override;
    void OnDestroy() override;

    void Init();
    CheckTask CheckConnectivity();

    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::Routine CheckConnectivityCo(std::shared_ptr<std::optional<bool>> result);
    void CheckConnectivityByName() { CheckConnectivity(); }

    std::shared_ptr<Sdk::Ping> ping;
    int pingAddressIndex = 0;
    double pingStartTime = 0;
    bool isInitialized = false;
    int lastCheck = -1;
    DebugLogger debugLogger{"[InternetChecker]:", DebugLogger::LoggingLevel::ErrorsOnly, true};
    BooleanCallback::Id stateHandler = 0;
};

}  // namespace Kelvo::Common
