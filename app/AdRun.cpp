/*
 * Starts the advertising services on a stepped engine and puts one request to the game's ad
 * classes. The constructor hooks the failure events, starts the services and steps until the first
 * loads have settled. Show and ShowOnScreen both go through Request and then step the same driver:
 * Show to the end of the advertisement, ShowOnScreen only until it is visible. A display failure
 * heard on the way is kept in displayFailure_, where both look for their reason.
 */
#include "app/AdRun.h"

#include "ads/AdsHelper.h"
#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "ads/AppOpenAdManager.h"
#include "ads/BannerAdDisplay.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/Sandbox.h"

namespace App {

using namespace Kelvo::Ads;
using Kelvo::Generics::Singleton;

namespace {

// How long the services may take to answer before a run gives up on them: 30 s.
constexpr long kPatience = 30 * 60;
// The banner display the screens carry.
constexpr const char* kBannerTemplate = "Templates/Ads/Banner";

}  // namespace

std::vector<std::string> AdFormats(bool forPictures) {
    std::vector<std::string> formats = {"interstitial", "rewarded", "rewarded-interstitial",
                                        "app-open", "banner"};
    if (forPictures) formats.push_back("debugger");
    return formats;
}

// The failure handlers go on before StartAdServices: a load failure missed here would keep the
// wait below going for its full 1800 steps. Without settings or a manager the constructor returns
// early and Started() stays false.
AdRun::AdRun(Engine::Runtime& rt) : driver_(std::make_unique<Engine::FrameDriver>(rt)) {
    auto settings = AdsSettings::Instance();
    if (!settings) return;
    for (auto& unit : settings->RewardedInterstitialAds) {
        unit.OnAdFailedToLoad += [this, id = unit.Id] { failed_.insert(id); };
    }
    auto& mediation = Sdk::Sandbox::Current().MediationService();
    mediation.Interstitial.OnAdDisplayFailedEvent +=
        [this](const std::string&, const Sdk::ErrorInfo& e, const Sdk::AdInfo&) {
            displayFailure_ = e.Message;
        };
    mediation.Rewarded.OnAdDisplayFailedEvent +=
        [this](const std::string&, const Sdk::ErrorInfo& e, const Sdk::AdInfo&) {
            displayFailure_ = e.Message;
        };
    mediation.AppOpen.OnAdDisplayFailedEvent +=
        [this](const std::string&, const Sdk::ErrorInfo& e, const Sdk::AdInfo&) {
            displayFailure_ = e.Message;
        };
    StartAdServices();
    AdsManager* manager = Singleton<AdsManager>::Instance();
    if (!manager) return;
    // Every unit has answered when none is loading and each rewarded interstitial has its ad
    // or its failure.
    auto answered = [&] {
        if (!manager->IsInitialized() || !mediation.IsInitialized()) return false;
        // Only Loading holds the run up; a unit that failed or was never asked to load counts as
        // answered.
        for (const auto& u : mediation.Units())
            if (u.state == Sdk::AdMediationSandbox::UnitState::Loading) return false;
        // These units belong to the other service, so they are judged by their own ad or by
        // failed_.
        for (const auto& u : settings->RewardedInterstitialAds)
            if (!u.IsLoaded() && !failed_.count(u.Id)) return false;
        return true;
    };
    driver_->Run({}, kPatience, answered);
    // Units still silent when the wait runs out do not matter here; the manager's state alone
    // decides.
    started_ = manager->IsInitialized();
}

// Defaulted here because the header only forward-declares FrameDriver, and unique_ptr needs the
// complete type to delete it.
AdRun::~AdRun() = default;

AppOpenAdManager* AdRun::AppOpen() const {
    return Singleton<AppOpenAdManager>::HasInstance() ? Singleton<AppOpenAdManager>::Instance()
                                                      : nullptr;
}

// Answers whether something was asked for, not whether it appeared; the callers step the driver to
// find that out. The callbacks copy `note` because they may be called after Request has returned.
// Remove-ads refuses interstitial, app-open and banner; the rewarded formats are not checked here.
bool AdRun::Request(const std::string& format, const std::string& id,
                    const std::string& placement,
                    const std::function<void(const std::string&)>& note, std::string& reason) {
    auto earned = [note] { note("reward earned"); };
    auto closed = [note] { note("closed"); };
    bool asked = false;
    if (format == "interstitial") {
        if (id.empty() && AdsManager::RemoveAdsOwned()) {
            reason = "the player owns remove-ads";
            return false;
        }
        asked = id.empty() ? AdsHelper::ShowInterstitialByOrder(false, placement)
                           : AdsHelper::ShowInterstitial(id, false, placement);
        // A request by id answers true for an owner too, so it is turned into a refusal here;
        // otherwise the caller would step on for an advertisement that does not come.
        if (asked && !id.empty() && AdsManager::RemoveAdsOwned()) {
            reason = "the player owns remove-ads (reported as shown)";
            return false;
        }
    } else if (format == "rewarded") {
        asked = id.empty() ? AdsHelper::ShowRewardedByOrder(placement, earned, closed)
                           : AdsHelper::ShowRewarded(id, placement, earned, closed);
    } else if (format == "rewarded-interstitial") {
        asked = id.empty() ? AdsHelper::ShowInterstitialRewardedByOrder(placement, earned, closed)
                           : AdsHelper::ShowInterstitialRewarded(id, placement, earned, closed);
    } else if (format == "app-open") {
        AppOpenAdManager* appOpen = AppOpen();
        if (AdsManager::RemoveAdsOwned()) {
            reason = "the player owns remove-ads";
            return false;
        }
        // As the splash asks once the player has been here before.
        AppOpenAdManager::CanShowAds = true;
        asked = appOpen && appOpen->IsAdAvailable();
        if (asked) appOpen->ShowAdIfAvailable();
    } else if (format == "banner") {
        // The banner a screen carries, made under a switched-off holder so that an --id can
        // replace its unit ids before it starts.
        auto prefab = Engine::Resources::Load<Engine::Prefab>(kBannerTemplate);
        if (!prefab) {
            reason = std::string("there is no banner template '") + kBannerTemplate + "'";
            return false;
        }
        auto* holder = Engine::GameObject::Create("[Banner holder]");
        holder->SetActive(false);
        Engine::GameObject* go = Engine::Instantiate(*prefab, holder->transform());
        auto* banner = go ? go->GetComponent<BannerAdDisplay>() : nullptr;
        if (!banner) {
            reason = std::string("the template '") + kBannerTemplate + "' has no BannerAdDisplay";
            return false;
        }
        if (!id.empty()) banner->MaxIosUnitId = banner->MaxAndroidUnitId = id;
        // OnScreen finds the banner by this id, so it is taken after any replacement.
        bannerId_ = banner->MaxIosUnitId;
        holder->SetActive(true);
        if (AdsManager::RemoveAdsOwned()) {
            reason = "the player owns remove-ads";
            return false;
        }
        return true;
    } else if (format == "debugger") {
        Sdk::AdMediation::Current()->ShowMediationDebugger();
        return true;
    }
    if (!asked && reason.empty()) reason = "no advertisement was ready";
    return asked;
}

bool AdRun::OnScreen(const std::string& format) const {
    auto& sandbox = Sdk::Sandbox::Current();
    // bannerId_ is set by Request, so this answer means something only after a banner request.
    if (format == "banner") return sandbox.MediationService().BannerOverlayOf(bannerId_);
    if (format == "debugger") return sandbox.MediationService().DebuggerShown();
    return sandbox.FullScreen().Overlay() != nullptr;
}

// `seen` latches because a full-screen advertisement is gone again when the first run stops. A
// banner has no end, so the first sight of it ends the wait. The 90 further steps leave room, for
// example, for a rewarded interstitial, which reports its dismissal after 0.1 s and reloads 1 s
// later: 1.1 s of the 1.5 s.
AdRun::Outcome AdRun::Show(const std::string& format, const std::string& id,
                           const std::string& placement,
                           const std::function<void(const std::string&)>& note) {
    bool rewarded = false;
    auto heard = [&](const std::string& what) {
        rewarded = rewarded || what == "reward earned";
        note(what);
    };
    std::string reason;
    if (!Request(format, id, placement, heard, reason)) return {false, "not shown: " + reason};
    auto& presenter = Sdk::Sandbox::Current().FullScreen();
    bool seen = false;
    driver_->Run({}, kPatience, [&] {
        seen = seen || OnScreen(format);
        return format == "banner" ? seen : !presenter.Busy();
    });
    // The closes, rewards and reloads that follow the end: 1.5 s.
    driver_->Run({}, 90);
    // Tested before `seen`, so that a failed display gives the service's message and not the
    // general one.
    if (!displayFailure_.empty()) return {false, "not shown: the display failed: " + displayFailure_};
    if (!seen) return {false, "not shown: no advertisement was ready"};
    if (format == "banner") return {true, "shown at the bottom of the screen"};
    if (format == "rewarded" || format == "rewarded-interstitial")
        return {true, rewarded ? "shown; the reward was earned"
                               : "shown; closed before the end, so no reward"};
    return {true, "shown"};
}

// Returns while the advertisement is still up; nullopt means it is there. The wait also ends when
// kPatience is spent, hence the second look at OnScreen.
std::optional<std::string> AdRun::ShowOnScreen(const std::string& format, const std::string& id) {
    std::string reason;
    if (!Request(format, id, "screenshot", [](const std::string&) {}, reason)) return reason;
    driver_->Run({}, kPatience, [&] { return OnScreen(format); });
    if (!OnScreen(format))
        return displayFailure_.empty() ? "no advertisement came on screen"
                                       : "the display failed: " + displayFailure_;
    return std::nullopt;
}

}  // namespace App
