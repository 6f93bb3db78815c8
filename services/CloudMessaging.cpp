/*
 * Brings up push notifications in steps: a static entry point finds the singleton, which loads the
 * settings asset and hands its app id to the service.
 */
#include "services/CloudMessaging.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/sdk/PushNotifications.h"
#include "platform/sdk/Settings.h"

namespace Kelvo::Firebase {

using Sdk::PushNotifications;

void PushSettings::Reflect(Engine::TypeBuilder& t) {
    t.Field("AppId", &PushSettings::AppId);
}

void CloudMessaging::Initialize() {
    DebugLogger.Log(":Initialize().");
    if (auto* instance = Singleton<CloudMessaging>::Instance()) instance->Init();
}

void CloudMessaging::Init() {
    DebugLogger.Log(":Init().");
    OneSignalInit();
}

void CloudMessaging::OneSignalInit() {
    DebugLogger.Log(":OneSignalInit().");
    // Set before the service is initialised, so that it already applies during that call.
    PushNotifications::SetAlertLevel(PushNotifications::LogLevel::None);
    // Without the settings asset the service is not initialised, but the id is still logged below.
    if (auto settings = Sdk::LoadSettings<PushSettings>(PushSettings::kResourcePath,
                                                         "[CloudMessaging]:"))
        PushNotifications::Initialize(settings->AppId);
    // The service may have no subscription this early; the id is then logged as empty text.
    DebugLogger.Log("OneSignal ID: " + OneSignalId().value_or(""));
}

std::optional<std::string> CloudMessaging::OneSignalId() {
    return PushNotifications::PushSubscriptionId();
}

}  // namespace Kelvo::Firebase
