#include "ads/AdsHelper.h"

#include <memory>
#include <utility>

#include "ads/AdsManager.h"
#include "platform/engine/Debug.h"
#include "services/AnalyticsMan.h"

namespace Kelvo::Ads {

namespace {

// One rewarded request from its show to its end. It ends once: at the close of the show, with
// or without the reward, or at a failed show, which ends it as a close without the reward does
// (unless the caller asked to hear of failures apart) so that the caller is never left waiting.
// The reward is paid once however often the service reports it.
struct RewardedRequest {
    AdsHelper::Callback onEarnedReward, onAdClosed, onAdFailedToShow;
    bool paid = false, ended = false;

    void End(bool failed) {
        AdsHelper::UnMuteGameSound();
        if (std::exchange(ended, true)) return;
        const AdsHelper::Callback& end = failed && onAdFailedToShow ? onAdFailedToShow : onAdClosed;
        if (end) end();
    }
};

// What a rewarded show hangs on the unit before it asks it to show, for both rewarded formats:
// the request's end at `closed` (the event that tells the show has gone) and at a failed show,
// and one reward handler in place of any earlier ones that unmutes, pays the request and logs
// `earnedEvent`.
template <class Unit>
void WireRewardedShow(Unit& unit, VoidCallback& closed, const char* earnedEvent,
                      const std::string& adPlacement, RewardedRequest callbacks) {
    AdsHelper::MuteGameSound();
    auto request = std::make_shared<RewardedRequest>(std::move(callbacks));
    closed += [request] { request->End(false); };
    unit.OnAdFailedToShow += [request] { request->End(true); };
    unit.OnUserEarnedReward.Clear();
    unit.OnUserEarnedReward += [request, earnedEvent, adPlacement](const std::string&, double) {
        AdsHelper::UnMuteGameSound();
        if (request->onEarnedReward && !std::exchange(request->paid, true))
            request->onEarnedReward();
        AnalyticsMan::LogEvent(earnedEvent, "placement", adPlacement);
    };
}

}  // namespace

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
    adUnit->OnAdFailedToShow += [] { UnMuteGameSound(); };
    if (showEveryNTimes) {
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
    MuteGameSound();
    AnalyticsMan::LogEvent("interstitial_ad", "placement", adPlacement);
    return true;
}

bool AdsHelper::ShowInterstitial(const std::string& id, bool, const std::string&) {
    if (AdsManager::RemoveAdsOwned()) return true;
    InterstitialAdUnit* unit = AdsManager::GetInterstitial(id);
    if (!unit) return false;
    return ShowInterstitial(unit, false, "none");
}

bool AdsHelper::ShowRewardedUpTo(size_t count, const std::string& adPlacement,
                                 Callback onEarnedReward, Callback onAdClosed,
                                 Callback onAdFailedToShow) {
    if (auto settings = AdsManager::Settings())
        for (size_t i = 0; i < count && i < settings->RewardedAds.size(); ++i) {
            RewardedAdUnit& unit = settings->RewardedAds[i];
            if (unit.IsLoaded())
                return ShowRewarded(&unit, adPlacement, std::move(onEarnedReward),
                                    std::move(onAdClosed), std::move(onAdFailedToShow));
        }
    return ShowInterstitialRewarded("default", adPlacement, std::move(onEarnedReward),
                                    std::move(onAdClosed), std::move(onAdFailedToShow));
}

bool AdsHelper::ShowRewardedByOrder(const std::string& adPlacement, Callback onEarnedReward,
                                    Callback onAdClosed, Callback onAdFailedToShow) {
    auto settings = AdsManager::Settings();
    const size_t all = settings ? settings->RewardedAds.size() : 0;
    return ShowRewardedUpTo(all, adPlacement, std::move(onEarnedReward), std::move(onAdClosed),
                            std::move(onAdFailedToShow));
}

bool AdsHelper::ShowInterstitialRewardedByOrder(const std::string& adPlacement,
                                                Callback onEarnedReward, Callback onAdClosed,
                                                Callback onAdFailedToShow) {
    auto settings = AdsManager::Settings();
    const size_t all = settings ? settings->RewardedAds.size() : 0;
    return ShowRewardedUpTo(all > 0 ? all - 1 : 0, adPlacement, std::move(onEarnedReward),
                            std::move(onAdClosed), std::move(onAdFailedToShow));
}

bool AdsHelper::ShowRewarded(RewardedAdUnit* adUnit, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed,
                             Callback onAdFailedToShow) {
    if (!adUnit) return false;
    WireRewardedShow(*adUnit, adUnit->OnAdClosed, "rewarded_ad_earned", adPlacement,
                     {std::move(onEarnedReward), std::move(onAdClosed),
                      std::move(onAdFailedToShow)});
    AnalyticsMan::LogEvent("rewarded_ad_show", "placement", adPlacement);
    return adUnit->ShowAd();
}

bool AdsHelper::ShowRewarded(const std::string& id, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed,
                             Callback onAdFailedToShow) {
    RewardedAdUnit* unit = AdsManager::GetRewarded(id);
    if (!unit || !unit->IsLoaded()) return false;
    return ShowRewarded(unit, adPlacement, std::move(onEarnedReward), std::move(onAdClosed),
                        std::move(onAdFailedToShow));
}

bool AdsHelper::ShowInterstitialRewarded(const std::string& id, const std::string& adPlacement,
                                         Callback onEarnedReward, Callback onAdClosed,
                                         Callback onAdFailedToShow) {
    RewardedInterstitialAdUnit* unit = AdsManager::GetRewardedInterstitial(id);
    if (!unit || !unit->IsLoaded()) return false;
    // Its own close event skips a rewarded show; the caller hears the end of every show.
    WireRewardedShow(*unit, unit->OnAdDismissed, "rewarded_interstitial_ad_earned", adPlacement,
                     {std::move(onEarnedReward), std::move(onAdClosed),
                      std::move(onAdFailedToShow)});
    AnalyticsMan::LogEvent("rewarded_interstitial_ad_earned", "placement", adPlacement);
    return unit->ShowAd();
}

}  // namespace Kelvo::Ads
