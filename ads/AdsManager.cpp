/*
 * Starts the two ad services and finds, loads and shows the units configured in the settings. Init
 * asks both services to start, but their answers come separately: the mobile ads completion leads
 * to the rewarded interstitials and the app-open advertisement, the mediation event to the
 * interstitials and rewarded units. Calls by id search the settings' lists, and a missing asset or
 * unknown id ends them quietly with null, false or no load.
 */
#include "ads/AdsManager.h"

#include "ads/AppOpenAdManager.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/MobileAds.h"

namespace Kelvo::Ads {

using Engine::Debug;

namespace {

// Compares ids exactly and returns the first match, so of two units with the same id the later one
// is never found.
template <class Unit>
Unit* Find(std::vector<Unit>& units, const std::string& id) {
    for (auto& unit : units)
        if (unit.Id == id) return &unit;
    return nullptr;
}

// Hangs the caller's reward and close handlers on a loaded unit, then asks it to show.
template <class Unit>
bool ShowWith(Unit& unit, AdsManager::RewardCallback onEarnedReward,
              AdsManager::RewardCallback onAdClosed) {
    // Both handlers go on before ShowAd, so that an event raised as soon as the show starts finds
    // them. They join the handlers already there; an empty callback is allowed and is tested when
    // the event fires.
    unit.OnUserEarnedReward +=
        [onEarnedReward = std::move(onEarnedReward)](const std::string&, double) {
            if (onEarnedReward) onEarnedReward();
        };
    unit.OnAdClosed += [onAdClosed = std::move(onAdClosed)] {
        if (onAdClosed) onAdClosed();
    };
    return unit.ShowAd();
}

}  // namespace

void AdsManager::Awake() {
    Generics::Singleton<AdsManager>::Awake();
    if (auto settings = AdsSettings::Instance(); settings && settings->AutoInitialize) Init();
}

void AdsManager::OnApplicationFocus(bool focused) {
    // Regaining focus restores the sound whether or not an advertisement reported its close, so
    // the game does not stay silent after one.
    if (focused) UnmuteGame();
}

void AdsManager::Init() {
    if (isInitialized_ || isInitializing) return;
    auto settings = AdsSettings::Instance();
    // Tested before isInitializing is set, so that a failed lookup leaves both flags clear and a
    // later Init can try again.
    if (!settings) return;  // nothing to start without the settings (the lookup said why)
    isInitializing = true;
    // The mobile ads service's completion finds the app-open holder; it is made here, on the
    // main thread, rather than on the service's thread.
    (void)Generics::Singleton<AppOpenAdManager>::Instance();

    auto mobileAds = Sdk::MobileAds::Current();
    // The test devices are handed over before Initialize, because its completion already starts
    // loads.
    mobileAds->SetRequestConfiguration(Sdk::RequestConfiguration{settings->TestDevices});
    // The completion may run after this object is gone, so it holds a Ref and tests it. Only the
    // flags depend on the manager; the loads that follow run without it.
    Engine::Ref<AdsManager> self(this);
    mobileAds->Initialize([self, settings](const Sdk::InitializationStatus&) {
        Debug::Log("AdsManager OnInitialized");
        if (AdsManager* manager = self.Get()) {
            // Set before isInitializing is cleared, so there is no moment between the two lines
            // when both flags are false.
            manager->isInitialized_ = true;
            manager->isInitializing = false;
        }
        if (settings->AutoLoadAllRewardedInterstitialAds) LoadAllRewardedInterstitial();
        if (AppOpenAdManager* appOpen = Generics::Singleton<AppOpenAdManager>::Instance())
            appOpen->LoadAd();
    });

    auto mediation = Sdk::AdMediation::Current();
    if (!mediationHandlerAdded_) {
        mediationHandlerAdded_ = true;
        // The handler is stored inside the service's own event. A shared_ptr captured there would
        // make the service keep itself alive, hence the weak one, locked only while the event
        // runs.
        std::weak_ptr<Sdk::AdMediation> service = mediation;
        mediation->OnSdkInitializedEvent += [service, settings](const Sdk::SdkConfiguration&) {
            Debug::Log("[AdsManager]: MaxSDK, OnInitialized");
            if (auto s = service.lock()) s->SetTestDeviceAdvertisingIdentifiers(settings->MaxTestDevices);
            if (settings->AutoLoadAllInterstitialAds) LoadAllInterstitialAds();
            if (settings->AutoLoadAllRewardedAds) LoadAllRewardedAds();
        };
    }
    // The key and the start come after the handler is added, so the initialized event cannot fire
    // before anything listens for it and the automatic loads are not missed.
    mediation->SetSdkKey(settings->MaxSDKKey);
    mediation->InitializeSdk();
}

// The units' routines run on the manager's object, which stays across scene loads; written here,
// with the manager, so that the units need not include it.
void AdUnitBase::StartRoutine(Engine::Routine routine) {
    // When there is no manager, the routine is dropped.
    if (AdsManager* manager = Generics::Singleton<AdsManager>::Instance())
        manager->StartCoroutine(std::move(routine));
}

// ---- registry ----

InterstitialAdUnit* AdsManager::GetInterstitial(const std::string& id) {
    auto settings = Settings();
    // The unit belongs to the settings asset: the pointer is good only while that asset lives and
    // its list is not resized.
    return settings ? Find(settings->InterstitialAds, id) : nullptr;
}

RewardedAdUnit* AdsManager::GetRewarded(const std::string& id) {
    auto settings = Settings();
    return settings ? Find(settings->RewardedAds, id) : nullptr;
}

RewardedInterstitialAdUnit* AdsManager::GetRewardedInterstitial(const std::string& id) {
    auto settings = Settings();
    return settings ? Find(settings->RewardedInterstitialAds, id) : nullptr;
}

void AdsManager::LoadInterstitial(const std::string& id) {
    if (auto* unit = GetInterstitial(id)) unit->LoadAd();
}

void AdsManager::LoadRewarded(const std::string& id) {
    if (auto* unit = GetRewarded(id)) unit->LoadAd();
}

void AdsManager::LoadRewardedInterstitial(const std::string& id) {
    if (auto* unit = GetRewardedInterstitial(id)) unit->LoadAd();
}

void AdsManager::LoadAllInterstitialAds() {
    // Units are taken by reference, so the load acts on the settings' own unit, the one that the
    // lookups return later, and not on a copy.
    if (auto settings = Settings())
        for (auto& unit : settings->InterstitialAds) unit.LoadAd();
}

void AdsManager::LoadAllRewardedAds() {
    if (auto settings = Settings())
        for (auto& unit : settings->RewardedAds) unit.LoadAd();
}

void AdsManager::LoadAllRewardedInterstitial() {
    if (auto settings = Settings())
        for (auto& unit : settings->RewardedInterstitialAds) unit.LoadAd();
}

bool AdsManager::ShowInterstitial(const std::string& id, InterstitialAdUnit*& adUnit) {
    // Assigned before the checks, so that after a false answer the caller can tell an unknown id
    // (null) from a unit that has nothing loaded or did not show (set).
    adUnit = GetInterstitial(id);
    if (!adUnit || !adUnit->IsLoaded()) return false;
    // Unlike AdsHelper's shows, this adds no remove-ads check, muting or analytics around the
    // call.
    return adUnit->ShowAd();
}

bool AdsManager::ShowInterstitial(const std::string& id) {
    InterstitialAdUnit* unit = nullptr;
    return ShowInterstitial(id, unit);
}

bool AdsManager::ShowRewarded(const std::string& id, RewardedAdUnit*& adUnit,
                              RewardCallback onEarnedReward, RewardCallback onAdClosed) {
    adUnit = GetRewarded(id);
    if (!adUnit || !adUnit->IsLoaded()) return false;
    return ShowWith(*adUnit, std::move(onEarnedReward), std::move(onAdClosed));
}

bool AdsManager::ShowRewarded(const std::string& id, RewardCallback onEarnedReward,
                              RewardCallback onAdClosed) {
    RewardedAdUnit* unit = nullptr;
    return ShowRewarded(id, unit, std::move(onEarnedReward), std::move(onAdClosed));
}

bool AdsManager::ShowRewardedInterstitial(const std::string& id,
                                          RewardedInterstitialAdUnit*& adUnit,
                                          RewardCallback onEarnedReward,
                                          RewardCallback onAdClosed) {
    adUnit = GetRewardedInterstitial(id);
    if (!adUnit || !adUnit->IsLoaded()) return false;
    // The close callback hangs on OnAdClosed here, while AdsHelper hangs its own on OnAdDismissed
    // for this format, so the two paths can report the end of a show differently.
    return ShowWith(*adUnit, std::move(onEarnedReward), std::move(onAdClosed));
}

bool AdsManager::ShowRewardedInterstitial(const std::string& id, RewardCallback onEarnedReward,
                                          RewardCallback onAdClosed) {
    return ShowRewarded(id, std::move(onEarnedReward), std::move(onAdClosed));
}

}  // namespace Kelvo::Ads
