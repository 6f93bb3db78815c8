/*
 * Simulates a mobile ads service. A load looks up its unit's behaviour, waits out the latency on
 * the service thread and then reports an ad or an error. Ads and banner views hold the service
 * weakly, so it must be owned by a shared_ptr, and their loads, shows and taps do nothing once it
 * is gone. Banner calls only change flags under the view's mutex; Step later compares those flags
 * with the overlays on the main thread and removes or draws what differs.
 */
#include "platform/sdk/MobileAdsSandbox.h"

#include <algorithm>

namespace Sdk {

namespace {

// A failure text takes precedence over missing fill: a unit with both gives code 0, not 3. Code -1
// is an internal mark for success that Filled tests for, and it is not handed to the game.
AdError MobileAdsLoadError(const UnitBehaviour& b) {
    if (!b.loadFailure.empty()) return AdError{0, b.loadFailure};
    if (!b.fill) return AdError{3, "No fill."};
    return AdError{-1, ""};
}

bool Filled(const AdError& e) {
    return e.Code == -1;
}

// On the y axis 1 is the top edge and 0 the bottom, so TopRight becomes {1, 1} and Bottom {0.5,
// 0}.
ScreenAnchor AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 1};
        case AdPosition::Bottom: return {0.5f, 0};
        case AdPosition::TopLeft: return {0, 1};
        case AdPosition::TopRight: return {1, 1};
        case AdPosition::BottomLeft: return {0, 0};
        case AdPosition::BottomRight: return {1, 0};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; it is
    // placed like Top.
    return {0.5f, 1};
}

}  // namespace

std::string AdError::ToString() const {
    return "AdError{code: " + std::to_string(Code) + ", message: " + Message + "}";
}

MobileAdsSandbox::MobileAdsSandbox(const StandInParts& parts, Engine::Runtime& rt)
    : parts_(parts), thread_(rt) {}

void MobileAdsSandbox::Later(double delay, std::function<void()> action) {
    thread_.Schedule(delay, std::move(action));
}

void MobileAdsSandbox::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (!onComplete) return;
    Later(parts_.ads.Default().latency, [onComplete = std::move(onComplete)] {
        onComplete(InitializationStatus{{{"Sandbox", true}}});
    });
}

void MobileAdsSandbox::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration MobileAdsSandbox::GetRequestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void MobileAdsSandbox::LoadRewardedInterstitialAd(const std::string& adUnitId,
                                                  const AdRequest& request,
                                                  LoadCallback callback) {
    (void)request;  // targeting only; the sandbox serves every request alike
    if (!callback) return;
    // Copied when the load is requested, so the outcome is settled here and a change of behaviour
    // during the latency does not affect it.
    const UnitBehaviour b = parts_.ads.For(adUnitId);
    Later(b.latency, [this, adUnitId, b, callback = std::move(callback)] {
        const AdError error = MobileAdsLoadError(b);
        // The error lives on this call's stack, so a callback that wants to keep it must copy it,
        // not the pointer.
        if (!Filled(error)) return callback(nullptr, &error);
        callback(std::make_shared<SandboxRewardedInterstitialAd>(weak_from_this(), adUnitId),
                 nullptr);
    });
}

std::shared_ptr<BannerView> MobileAdsSandbox::CreateBannerView(const std::string& adUnitId,
                                                               AdSize size, AdPosition position) {
    auto view = std::make_shared<SandboxBannerView>(weak_from_this(), adUnitId, size, position);
    std::lock_guard lock(mutex_);
    // The list does not own the view. When the caller drops its last reference the entry expires,
    // and the next Step removes it together with its overlay.
    views_.push_back(view);
    return view;
}

// Matches by address; null means the view has no overlay at the moment, which is how Step knows
// that it must draw one.
Engine::GameObject* MobileAdsSandbox::BannerOverlayOf(const BannerView& view) const {
    for (const auto& d : drawn_)
        if (d.view.lock().get() == &view) return d.overlay->Root();
    return nullptr;
}

void MobileAdsSandbox::Step() {
    // Strong references, so that the views stay alive while overlays are built after the mutex is
    // released.
    std::vector<std::shared_ptr<SandboxBannerView>> onScreen;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(views_, [](const auto& w) { return w.expired(); });
        // OnScreen takes the view's mutex while the service's is held, so view code must not take
        // the two in the opposite order.
        for (const auto& w : views_)
            if (auto v = w.lock(); v && v->OnScreen()) onScreen.push_back(v);
    }
    // With nothing on screen the language has no effect, because every overlay is then erased
    // below anyway.
    const Language language = onScreen.empty() ? Language::Arabic : parts_.viewing.ScreenLanguage();
    // Erasing comes before drawing: an overlay in the former language goes here, and the loop
    // below, finding none for that view, draws it again in the same step.
    std::erase_if(drawn_, [&](const Drawn& d) {
        auto v = d.view.lock();
        return !v || d.language != language ||
               std::find(onScreen.begin(), onScreen.end(), v) == onScreen.end();
    });
    for (const auto& v : onScreen) {
        if (BannerOverlayOf(*v)) continue;
        const AdSize size = v->Size();
        // The overlay's tap handler must not own the view, or the drawn banner would keep alive a
        // view that the game has dropped.
        std::weak_ptr<SandboxBannerView> weak = v;
        drawn_.push_back(
            {v, language,
             std::make_unique<BannerOverlay>(
                 v->AdUnitId(),
                 Engine::Vector2(static_cast<float>(size.Width), static_cast<float>(size.Height)),
                 AnchorOf(v->Position()), Engine::Color{0, 0, 0, 1}, language, [weak] {
                     if (auto view = weak.lock()) view->Tap();
                 })});
    }
}

// ---- rewarded interstitial ----

SandboxRewardedInterstitialAd::SandboxRewardedInterstitialAd(std::weak_ptr<MobileAdsSandbox> service,
                                                             std::string adUnitId)
    : service_(std::move(service)), adUnitId_(std::move(adUnitId)) {}

// Show may call this with mutex_ held, so it must not lock it. Holding `self` in the queued task
// keeps the ad alive until the event has been raised.
void SandboxRewardedInterstitialAd::FailToPresent(AdError error) {
    auto service = service_.lock();
    if (!service) return;
    service->Later(0, [self = shared_from_this(), error] {
        self->OnAdFailedToPresentFullScreenContent.Raise(self.get(), AdErrorEventArgs{{}, error});
    });
}

void SandboxRewardedInterstitialAd::Show(
    std::function<void(const GrantedReward&)> onUserEarnedReward) {
    auto service = service_.lock();
    if (!service) return;
    {
        // Test and mark under one lock, so that of two simultaneous Show calls only one goes on to
        // present.
        std::lock_guard lock(mutex_);
        if (used_ || destroyed_)
            return FailToPresent({1, destroyed_ ? "The ad has been destroyed."
                                                : "The ad has already been shown."});
        // Marked before the display is attempted, so a show that fails with code 4 also uses up
        // the ad, and the next Show reports code 1.
        used_ = true;
    }
    const UnitBehaviour b = service->Parts().ads.For(adUnitId_);
    if (!b.displayFailure.empty()) return FailToPresent({4, b.displayFailure});
    auto self = shared_from_this();
    MobileAdsSandbox* s = service.get();
    Presentation p;
    p.content = {"rewarded interstitial", adUnitId_, true};
    p.behaviour = b;
    // The presenter's callbacks only queue work, so the game's handlers run on the service thread.
    // Capturing `self` keeps the ad alive as long as the presentation holds them.
    p.onShown = [s, self] {
        s->Later(0, [self] { self->OnAdDidPresentFullScreenContent.Raise(self.get(), {}); });
    };
    p.onReward = [s, onUserEarnedReward] {
        if (onUserEarnedReward)
            s->Later(0, [onUserEarnedReward] { onUserEarnedReward(GrantedReward{"Reward", 1}); });
    };
    p.onClosed = [s, self] {
        s->Later(0, [self] { self->OnAdDidDismissFullScreenContent.Raise(self.get(), {}); });
    };
    if (!service->Parts().presenter.Present(std::move(p)))
        FailToPresent({1, "Another full-screen ad is showing."});
}

// The mark is read only at the start of Show, so it refuses later shows and leaves a presentation
// already under way alone.
void SandboxRewardedInterstitialAd::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

// ---- banner view ----

SandboxBannerView::SandboxBannerView(std::weak_ptr<MobileAdsSandbox> service, std::string adUnitId,
                                     AdSize size, AdPosition position)
    : service_(std::move(service)), adUnitId_(std::move(adUnitId)), size_(size),
      position_(position) {}

void SandboxBannerView::LoadAd(const AdRequest& request) {
    (void)request;
    auto service = service_.lock();
    if (!service) return;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        // A reload takes a visible banner off the screen until the new load succeeds.
        loaded_ = false;
        // Numbers the loads so that only the newest one answers. If a second LoadAd raises the
        // count from 1 to 2 during the first one's latency, the first finds 1 against 2 and
        // returns without an event.
        generation = ++generation_;
    }
    const UnitBehaviour b = service->Parts().ads.For(adUnitId_);
    service->Later(b.latency, [self = shared_from_this(), generation, b] {
        const AdError error = MobileAdsLoadError(b);
        {
            std::lock_guard lock(self->mutex_);
            if (self->destroyed_ || self->generation_ != generation) return;
            self->loaded_ = Filled(error);
        }
        // Raised after the lock is released: the mutex is not recursive, and a handler may well
        // call Show or LoadAd on this view.
        if (Filled(error))
            self->OnAdLoaded.Raise(self.get(), {});
        else
            self->OnAdFailedToLoad.Raise(self.get(), AdFailedToLoadEventArgs{{}, error});
    });
}

// May come before the load has finished; the banner then appears once loaded_ is set as well.
void SandboxBannerView::Show() {
    std::lock_guard lock(mutex_);
    visible_ = true;
}

// Leaves loaded_ alone, so a later Show brings the banner back without a new load.
void SandboxBannerView::Hide() {
    std::lock_guard lock(mutex_);
    visible_ = false;
}

// Final, as nothing clears destroyed_: later loads return at once, and one still waiting ends
// without an event.
void SandboxBannerView::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
}

bool SandboxBannerView::OnScreen() const {
    std::lock_guard lock(mutex_);
    return loaded_ && visible_ && !destroyed_;
}

void SandboxBannerView::Tap() {
    auto service = service_.lock();
    if (!service) return;
    // Both events share one task, so the opening is raised before the closing with no other queued
    // work between them.
    service->Later(0, [self = shared_from_this()] {
        self->OnAdOpening.Raise(self.get(), {});
        self->OnAdClosed.Raise(self.get(), {});
    });
}

}  // namespace Sdk
