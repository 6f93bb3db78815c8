#pragma once
// Starts the push-notification service with the app id of the settings asset "Push-Settings".
#include <optional>
#include <string>

#include "core/DebugLogger.h"
#include "core/Singleton.h"
#include "platform/engine/Resources.h"

namespace Kelvo::Firebase {

// The push service's id of this app: a 36-character 8-4-4-4-12 hexadecimal identifier.
class PushSettings : public Engine::DataAsset {
  public:
    static constexpr const char* kResourcePath = "Push-Settings";
    std::string AppId;
    static void Reflect(Engine::TypeBuilder& t);
};

class CloudMessaging : public Generics::Singleton<CloudMessaging> {
  public:
    static inline Common::DebugLogger DebugLogger{"[CloudMessaging]:",
                                                  Common::DebugLogger::LoggingLevel::Full, true};

    static void Initialize();
    void Init();
    void OneSignalInit();
    // The push subscription's id; none until the service has one.
    static std::optional<std::string> OneSignalId();
};

}  // namespace Kelvo::Firebase
