#include "ads/RewardedInterstitialAdUnit.h"

#include "ads/AdSwitches.h"
#include "platform/engine/Debug.h"

namespace Kelvo::Ads {

using Engine::Debug;

// The callback captures this, so the unit must not be moved or destroyed while a load is pending.
void RewardedInterstitialAdUnit::LoadAd() {
    Sdk::MobileAds::Current()->LoadRewardedInterstitialAd(
        AndroidUnitId, GetAdRequest(),
        [this](std::shared_ptr<Sdk::RewardedInterstitialAd> ad, const Sdk::AdError* error) {
            // A null ad without an error also counts as a failure, logged as "no ad".
            if (error || !ad) {
                Debug::LogError("[RewardedInterstitialAdUnit]: Failed to load ad, error: " +
                                (error ? error->GetMessage() : std::string("no ad")));
                OnAdFailedToLoad.Invoke();
                adLoaded = false;
                return;
            }
            Debug::Log("[RewardedInterstitialAdUnit]: Ad loaded.");
            rewardedInterstitialAd = ad;
            ad->OnAdFailedToPresentFullScreenContent +=
                [this](const void* sender, const Sdk::AdErrorEventArgs& args) {
                    HandleAdFailedToPresent(sender, args);
                };
            ad->OnAdDidPresentFullScreenContent += [this](const void* sender,
                                                          const Sdk::EventArgs& args) {
                HandleAdDidPresent(sender, args);
            };
            ad->OnAdDidDismissFullScreenContent += [this](const void* sender,
                                                          const Sdk::EventArgs& args) {
                // The dismissal waits on the engine's clock: it runs on the main thread.
                PostToMainThread([this, sender, args] { StartRoutine(HandleAdDidDismiss(sender, args)); });
            };
            adLoaded = true;
            OnAdLoaded.Invoke();
        });
}

bool RewardedInterstitialAdUnit::ShowAd() {
    if (!IsLoaded()) return false;
    if (EnforceCapping && adsDisplayed >= MaxAdsPerSession) return false;
    // One reload a show, once it has gone: a reload at the reward would make the unit ready, and
    // be asked to show, while a viewer still looks at this show.
    ReloadAfterShow(OnAdDismissed, [this] { return ReLoadAd(); });
    AppOpenCanShow = false;
    ++adsDisplayed;
    // An ad shows once: the unit is not ready again before the reload brings a new one.
    adLoaded = false;
    rewardedInterstitialAd->Show([this](const Sdk::GrantedReward& reward) {
        earned = true;
        PostToMainThread([this, reward] { OnUserEarnedReward.Invoke(reward.Type, reward.Amount); });
    });
    return true;
}

Engine::Routine RewardedInterstitialAdUnit::ReLoadAd() {
    co_await Engine::WaitForSeconds(1);
    Debug::Log("[RewardedInterstitialAdUnit]: ReLoadAd, " + Id);
    adLoaded = false;
    earned = false;
    ClearEvents();
    OnAdDismissed.Clear();
    OnUserEarnedReward.Clear();
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
    LoadAd();
}

void RewardedInterstitialAdUnit::HandleAdFailedToPresent(const void*,
                                                         const Sdk::AdErrorEventArgs& args) {
    Debug::LogError("[RewardedInterstitialAdUnit]: HandleAdFailedToPresent, error: " +
                    args.Error.GetMessage() + ", " + args.Error.ToString());
    // A failed show ends the caller's request, whose handlers are game code.
    PostToMainThread([this] { OnAdFailedToShow.Invoke(); });
}

void RewardedInterstitialAdUnit::HandleAdDidPresent(const void*, const Sdk::EventArgs&) {
    Debug::Log("[RewardedInterstitialAdUnit]: Rewarded interstitial ad has presented.");
    OnAdOpened.Invoke();
}

Engine::Routine RewardedInterstitialAdUnit::HandleAdDidDismiss(const void*, Sdk::EventArgs) {
    Debug::Log("[RewardedInterstitialAdUnit]: Rewarded interstitial ad has dismissed presentation.");
    // A reward reported just after the dismissal still counts.
    co_await Engine::WaitForSeconds(0.1f);
    if (!earned) OnAdClosed.Invoke();
    earned = false;
    OnAdDismissed.Invoke();
}

void RewardedInterstitialAdUnit::Reflect(Engine::TypeBuilder& t) {
    using U = RewardedInterstitialAdUnit;
    t.Field<U, std::string>("Id", &U::Id);
    t.Field("IosUnitId", &RewardedInterstitialAdUnit::IosUnitId);
    t.Field("AndroidUnitId", &RewardedInterstitialAdUnit::AndroidUnitId);
    t.Field<U, bool>("AutoReload", &U::AutoReload);
    t.Field("EnforceCapping", &RewardedInterstitialAdUnit::EnforceCapping);
    t.Field("MaxAdsPerSession", &RewardedInterstitialAdUnit::MaxAdsPerSession);
}

}  // namespace Kelvo::Ads
