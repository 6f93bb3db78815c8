/*
 * Registers the ad components under their names and makes sure that a run has an ads manager.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/BannerAdDisplay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace Kelvo::Ads {

namespace {
constexpr const char* kServicesTemplate = "Templates/Ads/AdServices";
}  // namespace

void RegisterAdsTypes() {
    using Engine::TypeRegistry;
    TypeRegistry::Register<AdsManager>("AdsManager");
    TypeRegistry::Register<::AppOpenAdManager>("AppOpenAdManager");
    TypeRegistry::Register<BannerAdDisplay>("BannerAdDisplay");
}

void StartAdServices() {
    // The scene is searched as well, for a manager that the singleton does not know yet.
    if (Generics::Singleton<AdsManager>::HasInstance() || Engine::FindObjectOfType<AdsManager>())
        return;
    // The template's components are found by name, so their types are registered before it is
    // loaded.
    RegisterAdsTypes();
    auto prefab = Engine::Resources::Load<Engine::Prefab>(kServicesTemplate);
    if (!prefab || !Engine::Instantiate(*prefab)) {
        Engine::Debug::LogError(std::string("[AdsManager] The template '") + kServicesTemplate +
                                "' cannot be made; the ad services start without app-open ids.");
        // Asking for the instance is what brings up the manager here; the result is not needed.
        Generics::Singleton<AdsManager>::Instance();
    }
}

}  // namespace Kelvo::Ads
