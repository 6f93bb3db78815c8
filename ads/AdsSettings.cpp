/*
 * Loads the ads settings for the current engine runtime and describes their fields to the engine.
 * Instance keeps the loaded asset in a slot that belongs to the runtime, and SetInstance writes
 * the same slot.
 */
#include "ads/AdsSettings.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"

namespace Kelvo::Ads {

namespace {

// The settings (and the units in them) belong to one runtime: the next one loads its own.
struct LoadedAdsSettings {
    std::shared_ptr<AdsSettings> settings;
};

}  // namespace

std::shared_ptr<AdsSettings> AdsSettings::Instance() {
    // Without a runtime there is no slot to read; this gives null and logs nothing.
    if (!Engine::Runtime::HasCurrent()) return nullptr;
    auto& loaded = Engine::Runtime::Current().Facility<LoadedAdsSettings>();
    if (loaded.settings) return loaded.settings;
    // Registration runs once per process, though the slot is per runtime, and comes before the
    // Load that asks for the type.
    static const bool registered = [] {
        Engine::Resources::RegisterDataAsset<AdsSettings>();
        return true;
    }();
    (void)registered;
    loaded.settings = Engine::Resources::Load<AdsSettings>(kResourcePath);
    // A failed load leaves the slot empty, so the next call tries, and logs, again.
    if (!loaded.settings)
        Engine::Debug::LogError("[Kelvo] FETAL: AdsSettings object NOT Found !!!");
    return loaded.settings;
}

// Needs a current runtime. Null empties the slot, and the next Instance loads the asset again.
// Unit pointers taken from replaced settings must not be kept.
void AdsSettings::SetInstance(std::shared_ptr<AdsSettings> settings) {
    Engine::Runtime::Current().Facility<LoadedAdsSettings>().settings = std::move(settings);
}

void AdPlacement::Reflect(Engine::TypeBuilder& t) {
    t.Field("Name", &AdPlacement::Name);
    t.Field("Format", &AdPlacement::Format);
}

void AdsSettings::Reflect(Engine::TypeBuilder& t) {
    t.Field("AutoInitialize", &AdsSettings::AutoInitialize);
    t.Field("MaxSDKKey", &AdsSettings::MaxSDKKey);
    t.Field("TestDevices", &AdsSettings::TestDevices);
    t.Field("MaxTestDevices", &AdsSettings::MaxTestDevices);
    t.Field("AutoLoadAllInterstitialAds", &AdsSettings::AutoLoadAllInterstitialAds);
    t.Field("InterstitialAds", &AdsSettings::InterstitialAds);
    t.Field("AutoLoadAllRewardedAds", &AdsSettings::AutoLoadAllRewardedAds);
    t.Field("RewardedAds", &AdsSettings::RewardedAds);
    t.Field("AutoLoadAllRewardedInterstitialAds",
            &AdsSettings::AutoLoadAllRewardedInterstitialAds);
    t.Field("RewardedInterstitialAds", &AdsSettings::RewardedInterstitialAds);
    t.Field("Placements", &AdsSettings::Placements);
}

}  // namespace Kelvo::Ads
