/*
 * Turns a screen's request into a show on one ad unit. The by-order calls walk the unit lists in
 * the settings and pass on the first loaded unit; the by-id calls look the unit up through
 * AdsManager. Handlers for sound, reward and close go onto the unit before its ShowAd, so events
 * raised during the show find them. The calls share the interstitial counter, the mute switch and
 * the volume of the audio listener, none of them guarded by a lock.
 */
#include "ads/AdsHelper.h"

#include <memory>
#include <utility>

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "services/AnalyticsMan.h"

namespace Kelvo::Ads {

namespace {

// What a rewarded show hangs on the unit before it asks it to show, for both rewarded formats:
// unmute and the caller's close at close, unmute at a failed show, and one reward handler in
// place of any earlier ones that unmutes, runs the caller's reward and logs `earnedEvent`. The
// caller's reward runs once a show, however often the service reports it.
template <class Unit>
void WireRewardedShow(Unit& unit, const char* earnedEvent, const std::string& adPlacement,
                      AdsHelper::Callback onEarnedReward, AdsHelper::Callback onAdClosed) {
    // Sound goes off before the show is asked for; the handlers below bring it back when the
    // advertisement closes, fails to show or pays.
    AdsHelper::MuteGameSound();
    unit.OnAdClosed += [] { AdsHelper::UnMuteGameSound(); };
    unit.OnAdClosed += [onAdClosed = std::move(onAdClosed)] {
        if (onAdClosed) onAdClosed();
    };
    unit.OnAdFailedToShow += [] { AdsHelper::UnMuteGameSound(); };
    // The unit is reused from show to show. A reward handler left from an earlier one carries its
    // own `paid` flag and could run that show's reward now.
    unit.OnUserEarnedReward.Clear();
    // `paid` sits behind a shared pointer so that copies of this handler share one flag.
    // `earnedEvent` is kept as a bare pointer, so it must be a string literal or otherwise outlive
    // the handler.
    unit.OnUserEarnedReward += [onEarnedReward = std::move(onEarnedReward), earnedEvent,
                                adPlacement, paid = std::make_shared<bool>(false)](
                                   const std::string&, double) {
        AdsHelper::UnMuteGameSound();
        // The exchange returns the old value and leaves true: the first report gets false and
        // pays, a second gets true and does not. The event below is logged on each report.
        if (onEarnedReward && !std::exchange(*paid, true)) onEarnedReward();
        AnalyticsMan::LogEvent(earnedEvent, "placement", adPlacement);
    };
}

}  // namespace

void AdsHelper::MuteGameSound() {
    if (!MuteWhenAdsLoaded) return;
    Engine::Debug::Log("MuteGameSound()");
    Engine::AudioListener::SetVolume(0);
}

// Sets full volume, not the level from before the mute. MuteWhenAdsLoaded must not be turned off
// between the two calls, or this returns early and the volume stays at 0.
void AdsHelper::UnMuteGameSound() {
    if (!MuteWhenAdsLoaded) return;
    Engine::Debug::Log("UnMuteGameSound()");
    Engine::AudioListener::SetVolume(1);
}

bool AdsHelper::ShowInterstitialByOrder(bool showEveryNTimes, const std::string& adPlacement) {
    // A player who bought remove-ads sees none of the interstitials the screens ask for.
    if (AdsManager::RemoveAdsOwned()) return false;
    auto settings = AdsManager::Settings();
    if (!settings) return false;
    // The first loaded unit decides: if it is skipped by the count or refuses the show, later
    // units are not tried.
    for (auto& unit : settings->InterstitialAds)
        if (unit.IsLoaded()) return ShowInterstitial(&unit, showEveryNTimes, adPlacement);
    return false;
}

bool AdsHelper::ShowInterstitial(InterstitialAdUnit* adUnit, bool showEveryNTimes,
                                 const std::string& adPlacement) {
    if (!adUnit) return false;
    adUnit->OnAdClosed += [] { UnMuteGameSound(); };
    adUnit->OnAdLeavingApplication += [] { UnMuteGameSound(); };
    if (showEveryNTimes) {
        // The request is counted before the decision. From 0, the first request makes 1 and 1 % 2
        // is not 0, so nothing shows; the second makes 2 and the show is attempted, after which
        // the counter returns to 0.
        InterstitialAdsShowRate += 1;
        if (InterstitialAdsShowRate % ShowInterstitialEveryNTimes != 0) return false;
        if (!adUnit->ShowAd()) {
            InterstitialAdsShowRate = 1;  // so that the very next request tries again
            return false;
        }
        InterstitialAdsShowRate = 0;
    } else if (!adUnit->ShowAd()) {
        return false;
    }
    // Muted after the unit has accepted the show, so a refused one leaves the sound as it was.
    MuteGameSound();
    AnalyticsMan::LogEvent("interstitial_ad", "placement", adPlacement);
    return true;
}

bool AdsHelper::ShowInterstitial(const std::string& id, bool, const std::string&) {
    if (AdsManager::RemoveAds) return true;
    InterstitialAdUnit* unit = AdsManager::GetInterstitial(id);
    if (!unit) return false;
    return ShowInterstitial(unit, false, "none");
}

// Tries the first `count` rewarded units, bounded by the size of the list, then the fallback. The
// callbacks are moved only in a return statement, so they are still intact when the loop ends
// without a loaded unit.
bool AdsHelper::ShowRewardedUpTo(size_t count, const std::string& adPlacement,
                                 Callback onEarnedReward, Callback onAdClosed) {
    if (auto settings = AdsManager::Settings())
        for (size_t i = 0; i < count && i < settings->RewardedAds.size(); ++i) {
            RewardedAdUnit& unit = settings->RewardedAds[i];
            if (unit.IsLoaded())
                return ShowRewarded(&unit, adPlacement, std::move(onEarnedReward),
                                    std::move(onAdClosed));
        }
    return ShowInterstitialRewarded("default", adPlacement, std::move(onEarnedReward),
                                    std::move(onAdClosed));
}

bool AdsHelper::ShowRewardedByOrder(const std::string& adPlacement, Callback onEarnedReward,
                                    Callback onAdClosed) {
    auto settings = AdsManager::Settings();
    const size_t all = settings ? settings->RewardedAds.size() : 0;
    return ShowRewardedUpTo(all, adPlacement, std::move(onEarnedReward), std::move(onAdClosed));
}

bool AdsHelper::ShowInterstitialRewardedByOrder(const std::string& adPlacement,
                                                Callback onEarnedReward, Callback onAdClosed) {
    auto settings = AdsManager::Settings();
    const size_t all = settings ? settings->RewardedAds.size() : 0;
    // The test for zero keeps the unsigned subtraction from wrapping to a huge count. Three units
    // give 2, so indexes 0 and 1 are tried; one unit gives 0 and goes straight to the fallback.
    return ShowRewardedUpTo(all > 0 ? all - 1 : 0, adPlacement, std::move(onEarnedReward),
                            std::move(onAdClosed));
}

// Does not test IsLoaded itself; the callers in this class do so first.
bool AdsHelper::ShowRewarded(RewardedAdUnit* adUnit, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed) {
    if (!adUnit) return false;
    WireRewardedShow(*adUnit, "rewarded_ad_earned", adPlacement, std::move(onEarnedReward),
                     std::move(onAdClosed));
    // Logged before the outcome is known, so it counts requests, including those the unit then
    // refuses.
    AnalyticsMan::LogEvent("rewarded_ad_show", "placement", adPlacement);
    return adUnit->ShowAd();
}

bool AdsHelper::ShowRewarded(const std::string& id, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed) {
    RewardedAdUnit* unit = AdsManager::GetRewarded(id);
    if (!unit || !unit->IsLoaded()) return false;
    return ShowRewarded(unit, adPlacement, std::move(onEarnedReward), std::move(onAdClosed));
}

bool AdsHelper::ShowInterstitialRewarded(const std::string& id, const std::string& adPlacement,
                                         Callback onEarnedReward, Callback onAdClosed) {
    RewardedInterstitialAdUnit* unit = AdsManager::GetRewardedInterstitial(id);
    // Leaves before a handler is hung or the sound is muted, so neither callback runs after this
    // false.
    if (!unit || !unit->IsLoaded()) return false;
    WireRewardedShow(*unit, "rewarded_interstitial_ad_earned", adPlacement,
                     std::move(onEarnedReward), std::move(onAdClosed));
    AnalyticsMan::LogEvent("rewarded_interstitial_ad_earned", "placement", adPlacement);
    return unit->ShowAd();
}

}  // namespace Kelvo::Ads
