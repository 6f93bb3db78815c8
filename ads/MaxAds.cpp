/*
 * Connects single ad units to a mediation service that reports per format. Each wrapper owns a
 * shared state; the subscriptions filter the service's reports by ad unit id and raise the
 * matching ones on that state's events. The service is held weakly and locked for each call, so
 * once it is gone the wrappers turn into no-ops. MaxFullScreenAd holds the logic shared by
 * rewarded and interstitial ads and leaves the service calls to its Format, while banners are
 * created, shown and tracked by their own class.
 */
#include "ads/MaxAds.h"

#include "platform/engine/Debug.h"

namespace Kelvo::Ads::MAX {

namespace {

using Engine::Debug;

// Subscribes `handler` to `signal` for as long as the state is not destroyed; the handler holds
// the state.
template <class S, class Signal, class Handler>
void Subscribe(const std::shared_ptr<S>& state, Signal& signal, Handler handler) {
    // The id returned by Add() is what Remove() needs later, so it is kept in the closure stored
    // on the state.
    auto id = signal.Add(std::move(handler));
    state->unsubscribe.push_back([sdk = state->sdk, &signal, id] {
        // The signal lives in the service; it is gone with it.
        if (auto alive = sdk.lock()) signal.Remove(id);
    });
}

// As Subscribe, for the service's format-wide signals: `handler` gets the state and the report's
// other arguments, and only for reports on the wrapper's own ad unit id.
template <class S, class... Args, class Handler>
void SubscribeOwn(const std::shared_ptr<S>& state, Sdk::Signal<const std::string&, Args...>& signal,
                  Handler handler) {
    // With wrappers for units "a" and "b", a report on "a" reaches both closures and only the
    // first passes it on. The closure is not mutable, so h is const inside it and a handler needs
    // a const call operator.
    Subscribe(state, signal,
              [s = state, h = std::move(handler)](const std::string& id, Args... args) {
                  if (id == s->adUnitId) h(*s, args...);
              });
}

// A wrapper's state for `adId` on the current service.
template <class S>
std::shared_ptr<S> NewState(std::string adId) {
    auto state = std::make_shared<S>();
    state->adUnitId = std::move(adId);
    // The state keeps a weak reference to the service current at this moment. A service that
    // becomes current later is not picked up; the wrapper has to be made anew for that.
    state->sdk = Sdk::AdMediation::Current();
    return state;
}

template <class S>
void Unsubscribe(S& state) {
    // The list is moved out before it runs, so a repeated or nested call finds it empty and
    // removes nothing twice. The clear() is there because a moved-from vector has no promised
    // content.
    auto unsubscribe = std::move(state.unsubscribe);
    state.unsubscribe.clear();
    for (auto& u : unsubscribe) u();
}

}  // namespace

// ---- the full-screen formats ----

template <class Format>
MaxFullScreenAd<Format>::MaxFullScreenAd(std::string adId)
    : state_(NewState<State>(std::move(adId))) {
    // Without a service the wrapper is still a valid object, but it never subscribes: IsLoaded()
    // answers false and the other calls do nothing. With one, subscribing precedes loading so that
    // no report on the load is missed.
    auto sdk = state_->sdk.lock();
    if (!sdk) return;
    Format::Subscribe(state_, *sdk);
    LoadAd();
}

template <class Format>
bool MaxFullScreenAd<Format>::IsLoaded() const {
    // Readiness is asked of the service by id each time, not remembered, so two wrappers with the
    // same id get the same answer.
    auto sdk = state_->sdk.lock();
    return sdk && Format::IsReady(*sdk, state_->adUnitId);
}

template <class Format>
void MaxFullScreenAd<Format>::LoadAd() {
    // Only readiness is checked: a second call made before the ad is ready passes on a second
    // request.
    if (IsLoaded()) return;
    if (auto sdk = state_->sdk.lock()) Format::Load(*sdk, state_->adUnitId);
}

template <class Format>
void MaxFullScreenAd<Format>::Show() {
    // A call without a ready ad ends here with no event raised, so a caller that waits for a close
    // must check IsLoaded() first.
    if (!IsLoaded()) return;
    if (auto sdk = state_->sdk.lock()) Format::Show(*sdk, *state_);
}

template <class Format>
void MaxFullScreenAd<Format>::Destroy() {
    // Only the subscriptions end. An ad the service has already loaded stays there, and a new
    // wrapper with the same id can find it ready.
    Unsubscribe(*state_);
}

// The member templates are defined in this file and the header declares these instantiations
// extern, so another format needs a line in both places.
template class MaxFullScreenAd<RewardedFormat>;
template class MaxFullScreenAd<InterstitialFormat>;

// ---- rewarded ----

void RewardedFormat::Subscribe(const std::shared_ptr<State>& state, Sdk::AdMediation& sdk) {
    auto& e = sdk.Rewarded;
    SubscribeOwn(state, e.OnAdLoadedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdLoadedEvent");
        s.events.OnAdLoaded.Invoke();
    });
    SubscribeOwn(state, e.OnAdLoadFailedEvent, [](State& s, const Sdk::ErrorInfo& error) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdLoadFailedEvent, message: " + error.Message +
                   ", " + error.ToString());
        s.events.OnAdFailedToLoad.Invoke();
    });
    SubscribeOwn(state, e.OnAdDisplayedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdDisplayedEvent");
        s.events.OnAdOpened.Invoke();
    });
    SubscribeOwn(state, e.OnAdDisplayFailedEvent,
                 [](State& s, const Sdk::ErrorInfo&, const Sdk::AdInfo&) {
                     Debug::Log("[MaxRewardedAd]: OnRewardedAdFailedToDisplayEvent");
                     s.events.OnAdFailedToShow.Invoke();
                 });
    SubscribeOwn(state, e.OnAdClickedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdClickedEvent");
        s.events.OnAdClicked.Invoke();
    });
    SubscribeOwn(state, e.OnAdHiddenEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdHiddenEvent");
        s.events.OnAdClosed.Invoke();
    });
    // The reward has its own report, separate from the hidden one. A close alone therefore does
    // not tell whether the player earned anything.
    SubscribeOwn(state, e.OnAdReceivedRewardEvent,
                 [](State& s, const Sdk::Reward& reward, const Sdk::AdInfo&) {
                     Debug::Log("[MaxRewardedAd]: OnRewardedAdReceivedRewardEvent");
                     s.events.OnUserEarnedReward.Invoke(reward.Label,
                                                        static_cast<double>(reward.Amount));
                 });
    SubscribeOwn(state, e.OnAdRevenuePaidEvent, [](State&, const Sdk::AdInfo&) {
        Debug::Log("[MaxRewardedAd]: OnRewardedAdRevenuePaidEvent");
    });
}

bool RewardedFormat::IsReady(const Sdk::AdMediation& sdk, const std::string& adUnitId) {
    return sdk.IsRewardedAdReady(adUnitId);
}

void RewardedFormat::Load(Sdk::AdMediation& sdk, const std::string& adUnitId) {
    sdk.LoadRewardedAd(adUnitId);
}

void RewardedFormat::Show(Sdk::AdMediation& sdk, State& state) {
    sdk.ShowRewardedAd(state.adUnitId);
}

// ---- interstitial ----

void InterstitialFormat::Subscribe(const std::shared_ptr<State>& state, Sdk::AdMediation& sdk) {
    auto& e = sdk.Interstitial;
    // The wrapper asks for the next advertisement itself after a hide or a failed display.
    auto reload = [](State& s) {
        // The service is locked anew from the state on each report instead of being captured,
        // since a strong reference held by a handler inside the service would keep the service
        // alive.
        auto service = s.sdk.lock();
        if (service && !service->IsInterstitialReady(s.adUnitId))
            service->LoadInterstitial(s.adUnitId);
    };
    SubscribeOwn(state, e.OnAdLoadedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MAXInterstitial]: OnInterstitialLoadedEvent");
        s.events.OnAdLoaded.Invoke();
    });
    // A failed load is only reported; no new request is made here, so retrying is left to the
    // owner, as InterstitialAdUnit does with its growing delay.
    SubscribeOwn(state, e.OnAdLoadFailedEvent,
                 [](State& s, const Sdk::ErrorInfo&) { s.events.OnAdFailedToLoad.Invoke(); });
    SubscribeOwn(state, e.OnAdDisplayedEvent,
                 [](State& s, const Sdk::AdInfo&) { s.events.OnAdOpening.Invoke(); });
    SubscribeOwn(state, e.OnAdDisplayFailedEvent,
                 [reload](State& s, const Sdk::ErrorInfo& error, const Sdk::AdInfo&) {
                     Debug::LogError("[MAXInterstitial]: OnInterstitialAdFailedToDisplayEvent, " +
                                     error.Message + ", " + error.ToString());
                     // Here the listeners run before the next request; after a hide the order is
                     // the reverse, and listeners to OnAdClosed find the request already made.
                     s.events.OnAdFailedToDisplay.Invoke();
                     reload(s);
                 });
    SubscribeOwn(state, e.OnAdClickedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MAXInterstitial]: OnInterstitialClickedEvent");
        s.events.OnAdClicked.Invoke();
    });
    SubscribeOwn(state, e.OnAdHiddenEvent, [reload](State& s, const Sdk::AdInfo&) {
        reload(s);
        s.events.OnAdClosed.Invoke();
    });
}

bool InterstitialFormat::IsReady(const Sdk::AdMediation& sdk, const std::string& adUnitId) {
    return sdk.IsInterstitialReady(adUnitId);
}

void InterstitialFormat::Load(Sdk::AdMediation& sdk, const std::string& adUnitId) {
    sdk.LoadInterstitial(adUnitId);
}

// Opening is raised at the request as well as when the service displays it.
void InterstitialFormat::Show(Sdk::AdMediation& sdk, State& state) {
    sdk.ShowInterstitial(state.adUnitId);
    // Raised on the caller's thread before Show() returns. With the later displayed report, one
    // successful show raises it twice, so listeners must not count shows by it.
    state.events.OnAdOpening.Invoke();
}

// ---- banner ----

MaxBannerAd::MaxBannerAd(std::string adId, BannerPosition position, bool adaptive)
    : state_(NewState<State>(std::move(adId))) {
    CreateAd(position, adaptive);
}

void MaxBannerAd::CreateAd(BannerPosition position, bool adaptive) {
    auto sdk = state_->sdk.lock();
    // As with the full-screen formats, a missing service leaves an inert wrapper: no banner, no
    // subscriptions, and IsLoaded() stays false.
    if (!sdk) return;
    const std::string& unit = state_->adUnitId;
    sdk->CreateBanner(unit, MaxBannerAdExtensions::ToMaxAdPosition(position));
    sdk->SetBannerExtraParameter(unit, "adaptive_banner", adaptive ? "true" : "false");
    sdk->SetBannerBackgroundColor(unit, Sdk::RgbaColor{0, 0, 0, 1});
    auto& e = sdk->Banner;
    using Id = const std::string&;
    // Uses plain Subscribe, not SubscribeOwn, so that reports on other units are logged too; the
    // id check therefore has to stand here. With two banners alive, one report is logged twice and
    // acted on once.
    Subscribe(state_, e.OnAdLoadedEvent, [s = state_](Id id, const Sdk::AdInfo&) {
        Debug::Log("[MaxBannerAd]: OnBannerAdLoadedEvent, adUnitId: " + id);
        if (id != s->adUnitId) return;
        s->isLoaded = true;
        s->events.OnAdLoaded.Invoke();
    });
    Subscribe(state_, e.OnAdLoadFailedEvent, [s = state_](Id id, const Sdk::ErrorInfo& error) {
        Debug::Log("[MaxBannerAd]: OnBannerAdLoadFailedEvent, error message: " + error.Message +
                   ", " + error.ToString());
        if (id != s->adUnitId) return;
        // A failure after an earlier success also clears the flag, and does so before the event,
        // so listeners already read the new value.
        s->isLoaded = false;
        s->events.OnAdFailedToLoad.Invoke();
    });
    SubscribeOwn(state_, e.OnAdClickedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxBannerAd]: OnBannerAdClickedEvent");
        s.events.OnAdClicked.Invoke();
    });
    SubscribeOwn(state_, e.OnAdRevenuePaidEvent, [](State&, const Sdk::AdInfo&) {
        Debug::Log("[MaxBannerAd]: OnBannerAdRevenuePaidEvent");
    });
    // Opening and closing mean expanding and collapsing here. ShowAd() and HideAd() raise neither
    // event themselves.
    SubscribeOwn(state_, e.OnAdExpandedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxBannerAd]: OnBannerAdExpandedEvent");
        s.events.OnAdOpening.Invoke();
    });
    SubscribeOwn(state_, e.OnAdCollapsedEvent, [](State& s, const Sdk::AdInfo&) {
        Debug::Log("[MaxBannerAd]: OnBannerAdCollapsedEvent");
        s.events.OnAdClosed.Invoke();
    });
}

bool MaxBannerAd::IsLoaded() const {
    return state_->isLoaded;
}

void MaxBannerAd::ShowAd() {
    // Unlike the full-screen Show(), this does not ask whether an ad has loaded; the request goes
    // to the service either way.
    if (auto sdk = state_->sdk.lock()) sdk->ShowBanner(state_->adUnitId);
}

void MaxBannerAd::HideAd() {
    if (auto sdk = state_->sdk.lock()) sdk->HideBanner(state_->adUnitId);
}

void MaxBannerAd::Destroy() {
    if (auto sdk = state_->sdk.lock()) sdk->DestroyBanner(state_->adUnitId);
    state_->isLoaded = false;
}

Sdk::AdViewPosition MaxBannerAdExtensions::ToMaxAdPosition(BannerPosition position) {
    // Mapped by name and not cast, because BannerPosition carries the numbering of a different
    // service. A value outside the enum, such as 7, falls through to the top centre.
    switch (position) {
        case BannerPosition::Top: return Sdk::AdViewPosition::TopCenter;
        case BannerPosition::Bottom: return Sdk::AdViewPosition::BottomCenter;
        case BannerPosition::TopLeft: return Sdk::AdViewPosition::TopLeft;
        case BannerPosition::TopRight: return Sdk::AdViewPosition::TopRight;
        case BannerPosition::BottomLeft: return Sdk::AdViewPosition::BottomLeft;
        case BannerPosition::BottomRight: return Sdk::AdViewPosition::BottomRight;
        case BannerPosition::Center: return Sdk::AdViewPosition::Centered;
    }
    return Sdk::AdViewPosition::TopCenter;
}

}  // namespace Kelvo::Ads::MAX
