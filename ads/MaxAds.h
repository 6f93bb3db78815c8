#pragma once
// Wrappers between the game's ad units and the ad-mediation service: each holds one ad unit id,
// listens to the service's format-wide events, keeps only the reports for its own id, and
// raises them as simple events, on whatever thread the service reports on.
//
// A wrapper's subscriptions hold its state, not the wrapper: one that is dropped without
// Destroy() stays subscribed and keeps reacting to reports for its id, as a replaced wrapper
// does until the service forgets it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Callbacks.h"
#include "platform/engine/EnumNames.h"
#include "platform/sdk/AdMediation.h"

namespace Kelvo::Ads::MAX {

// What a wrapper shares with its subscriptions.
template <class Events>
struct WrapperState {
    std::string adUnitId;
    Events events;
    std::weak_ptr<Sdk::AdMediation> sdk;
    std::vector<std::function<void()>> unsubscribe;
};

// The game's banner positions, numbered as the mobile ads service numbers them.
enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4,
                            BottomRight = 5, Center = 6 };
TARNFELL_ENUM(BannerPosition, {BannerPosition::Top, "Top"}, {BannerPosition::Bottom, "Bottom"},
                  {BannerPosition::TopLeft, "TopLeft"}, {BannerPosition::TopRight, "TopRight"},
                  {BannerPosition::BottomLeft, "BottomLeft"},
                  {BannerPosition::BottomRight, "BottomRight"},
                  {BannerPosition::Center, "Center"})

// The rewarded and interstitial formats: the events each wrapper raises, and how it subscribes
// to the service's format-wide events, asks whether an ad is ready, loads and shows one.
struct RewardedFormat {
    using UserEarnedReward = Engine::Event<const std::string& /*type*/, double /*amount*/>;
    struct Events {
        VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdOpened, OnAdClosed, OnAdFailedToShow;
        UserEarnedReward OnUserEarnedReward;
        VoidCallback OnAdClicked;
    };
    using State = WrapperState<Events>;
    static void Subscribe(const std::shared_ptr<State>& state, Sdk::AdMediation& sdk);
    static bool IsReady(const Sdk::AdMediation& sdk, const std::string& adUnitId);
    static void Load(Sdk::AdMediation& sdk, const std::string& adUnitId);
    static void Show(Sdk::AdMediation& sdk, State& state);
};

struct InterstitialFormat {
    struct Events {
        VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdClicked,
            OnAdFailedToDisplay, OnAdLeave;
    };
    using State = WrapperState<Events>;
    static void Subscribe(const std::shared_ptr<State>& state, Sdk::AdMediation& sdk);
    static bool IsReady(const Sdk::AdMediation& sdk, const std::string& adUnitId);
    static void Load(Sdk::AdMediation& sdk, const std::string& adUnitId);
    static void Show(Sdk::AdMediation& sdk, State& state);
};

// A wrapper of one full-screen ad unit of the service's Format. Made on the current service; it
// subscribes and loads at once.
template <class Format>
class MaxFullScreenAd {
  public:
    using Events = typename Format::Events;
    using State = typename Format::State;

    explicit MaxFullScreenAd(std::string adId);

    Events& events() { return state_->events; }
    const std::string& adUnitId() const { return state_->adUnitId; }
    bool IsLoaded() const;
    void LoadAd();
    void Show();
    void Destroy();

  private:
    std::shared_ptr<State> state_;
};

using MaxRewardedAd = MaxFullScreenAd<RewardedFormat>;
using MaxInterstitialAd = MaxFullScreenAd<InterstitialFormat>;
extern template class MaxFullScreenAd<RewardedFormat>;
extern template class MaxFullScreenAd<InterstitialFormat>;

class MaxBannerAd {
  public:
    struct Events {
        VoidCallback OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdClicked;
    };

    MaxBannerAd(std::string adId, BannerPosition position, bool adaptive);

    Events& events() { return state_->events; }
    const std::string& adUnitId() const { return state_->adUnitId; }
    bool IsLoaded() const;
    void ShowAd();
    void HideAd();
    // Removes the banner from the service; the handlers stay subscribed.
    void Destroy();

    struct State : WrapperState<Events> {
        bool isLoaded = false;
    };

  private:
    void CreateAd(BannerPosition position, bool adaptive);
    std::shared_ptr<State> state_;
};

class MaxBannerAdExtensions {
  public:
    static Sdk::AdViewPosition ToMaxAdPosition(BannerPosition position);
};

}  // namespace Kelvo::Ads::MAX
