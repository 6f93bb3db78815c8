#pragma once
// The one door through which the screens ask for advertisements. A screen names a placement
// and, for rewarded formats, passes what to do on the reward and on the close (either may be
// empty). The facade picks a loaded unit in list order, falls back from rewarded to the
// "default" rewarded-interstitial unit, mutes the game while an advertisement plays, reports
// each request to analytics and answers at once whether an advertisement is being shown. It
// never waits and never tells the player anything itself. Main thread only.
//
// After a true answer for a rewarded format, the reward callback runs at most once, when the
// reward is earned, and the request ends exactly once, on the main thread: the close callback
// runs when the show has closed (after the reward, if any), and also when it failed to display
// unless the caller gave a failure callback, which then runs in its place.
//
// Interstitials the screens ask for by order are not shown once the player owns remove-ads;
// the rewarded formats, which the player asks for, still are.
#include <functional>
#include <string>

#include "ads/AdSwitches.h"

namespace Kelvo::Ads {

class InterstitialAdUnit;
class RewardedAdUnit;

class AdsHelper {
  public:
    using Callback = std::function<void()>;

    static inline bool& MuteWhenAdsLoaded = MuteWhileAdsPlay;
    // Every-other-time interstitial requests so far, shared by all placements.
    static inline int InterstitialAdsShowRate = 0;
    static constexpr int ShowInterstitialEveryNTimes = 2;

    static bool ShowInterstitialByOrder(bool showEveryNTimes, const std::string& adPlacement);
    static bool ShowInterstitial(InterstitialAdUnit* adUnit, bool showEveryNTimes,
                                 const std::string& adPlacement);
    // Always shows at once and reports the placement "none"; with remove-ads it reports
    // success and shows nothing.
    static bool ShowInterstitial(const std::string& id, bool showEveryNTimes,
                                 const std::string& adPlacement);

    static bool ShowRewardedByOrder(const std::string& adPlacement, Callback onEarnedReward,
                                    Callback onAdClosed, Callback onAdFailedToShow = {});
    // As ShowRewardedByOrder, but never tries the last rewarded unit of the list.
    static bool ShowInterstitialRewardedByOrder(const std::string& adPlacement,
                                                Callback onEarnedReward, Callback onAdClosed,
                                                Callback onAdFailedToShow = {});
    static bool ShowRewarded(RewardedAdUnit* adUnit, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed,
                             Callback onAdFailedToShow = {});
    static bool ShowRewarded(const std::string& id, const std::string& adPlacement,
                             Callback onEarnedReward, Callback onAdClosed,
                             Callback onAdFailedToShow = {});
    static bool ShowInterstitialRewarded(const std::string& id, const std::string& adPlacement,
                                         Callback onEarnedReward, Callback onAdClosed,
                                         Callback onAdFailedToShow = {});

    static void MuteGameSound() { MuteGame(); }
    static void UnMuteGameSound() { UnmuteGame(); }

  private:
    static bool ShowRewardedUpTo(size_t count, const std::string& adPlacement,
                                 Callback onEarnedReward, Callback onAdClosed,
                                 Callback onAdFailedToShow);
};

}  // namespace Kelvo::Ads
