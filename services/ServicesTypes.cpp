/*
 * Enters the service components in the engine's type registry, each under its class name without
 * the namespace.
 */
#include "services/ServicesTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "services/AnalyticsMan.h"
#include "services/CloudMessaging.h"
#include "services/FacebookAppInit.h"
#include "services/FirebaseManager.h"
#include "services/InternetChecker.h"

namespace Kelvo {

void RegisterServicesTypes() {
    using Engine::TypeRegistry;
    // Scenes and templates refer to these strings, so a class can be renamed freely only while its
    // string stays the same.
    TypeRegistry::Register<AnalyticsMan>("AnalyticsMan");
    TypeRegistry::Register<Firebase::FirebaseManager>("FirebaseManager");
    TypeRegistry::Register<Firebase::CloudMessaging>("CloudMessaging");
    TypeRegistry::Register<::FacebookAppInit>("FacebookAppInit");
    TypeRegistry::Register<::iOS14Consent>("iOS14Consent");
    TypeRegistry::Register<Common::InternetChecker>("InternetChecker");
}

}  // namespace Kelvo
