// What the services cost a frame in which nothing is showing: every stand-in started (analytics
// ready, push and social initialised, the purchasing service with a button and a listener; the
// ad services with every unit loaded), against the same runtime without them, in one run; and
// how many frames pass from an advertisement's show request to its first drawn frame.
#include <benchmark/benchmark.h>

#include <string>

#include "ads/AdsHelper.h"
#include "ads/AdsSettings.h"
#include "ads/AdsTypes.h"
#include "app/Frame.h"
#include "bench/ScratchData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/MobileAnalytics.h"
#include "platform/sdk/Presenter.h"
#include "platform/sdk/PurchaseComponents.h"
#include "platform/sdk/PushNotifications.h"
#include "platform/sdk/Sandbox.h"
#include "platform/sdk/Social.h"
#include "services/FacebookAppInit.h"
#include "services/FirebaseManager.h"

namespace {

void BM_FrameWithoutServices(benchmark::State& state) {
    BenchScratch::ScratchData scratch;
    App::HeadlessRuntime rt;
    rt.StepFrames(2);
    for (auto _ : state)
        rt.Step(1.f / 60);
}
BENCHMARK(BM_FrameWithoutServices);

void BM_FrameWithServicesIdle(benchmark::State& state) {
    BenchScratch::ScratchData scratch;
    App::HeadlessRuntime rt;
    Sdk::MobileAnalytics::SetDependencyCheck(Sdk::DependencyStatus::Available, 0);
    Sdk::PushNotifications::SetSubscriptionDelay(0);
    auto* manager = Kelvo::Generics::Singleton<Kelvo::Firebase::FirebaseManager>::Instance();
    Engine::GameObject::Create("Social")->AddComponent<FacebookAppInit>();
    Engine::GameObject::Create("Listener")->AddComponent<Sdk::PurchaseListener>();
    auto* button = Engine::GameObject::Create("RemoveAdsBttn", true);
    button->SetActive(false);
    button->AddComponent<Engine::UI::Button>();
    button->AddComponent<Sdk::PurchaseButton>()->productId = "removeads";
    button->SetActive(true);
    rt.StepFrames(30);
    const bool started = manager && manager->IsInitialized() &&
                         Sdk::PushNotifications::PushSubscriptionId() &&
                         Sdk::Social::IsInitialized();
    if (!started) {
        state.SkipWithError("the services did not start (assets not found?)");
        return;
    }
    for (auto _ : state)
        rt.Step(1.f / 60);
    state.counters["services started"] = 4;
}
BENCHMARK(BM_FrameWithServicesIdle);

// The ad services started from the shipped settings, every unit loaded, nothing on screen.
// Answers how many units loaded (0: nothing to measure).
int StartAdServices(Engine::Runtime& rt) {
    Sdk::UnitBehaviour quick;
    quick.latency = 0;
    quick.duration = 0.5f;
    Sdk::Sandbox::Current().Ads().SetDefault(quick);
    Kelvo::Ads::StartAdServices();
    rt.StepFrames(30);
    auto settings = Kelvo::Ads::AdsSettings::Instance();
    int loaded = 0;
    if (settings) {
        for (const auto& u : settings->InterstitialAds) loaded += u.IsLoaded();
        for (const auto& u : settings->RewardedAds) loaded += u.IsLoaded();
        for (const auto& u : settings->RewardedInterstitialAds) loaded += u.IsLoaded();
    }
    return loaded;
}

void BM_FrameWithAdServicesIdle(benchmark::State& state) {
    BenchScratch::ScratchData scratch;
    App::HeadlessRuntime rt;
    const int loaded = StartAdServices(rt);
    if (loaded == 0) {
        state.SkipWithError("no ad unit loaded (Ads-Settings not found?)");
        return;
    }
    for (auto _ : state)
        rt.Step(1.f / 60);
    state.counters["units loaded"] = loaded;
}
BENCHMARK(BM_FrameWithAdServicesIdle);

// Frames from a show request to the first frame the advertisement is drawn in; the time is
// the request and those frames.
void BM_AdShowRequestToOverlayFrame(benchmark::State& state) {
    BenchScratch::ScratchData scratch;
    App::HeadlessRuntime rt;
    if (StartAdServices(rt) == 0) {
        state.SkipWithError("no ad unit loaded (Ads-Settings not found?)");
        return;
    }
    Engine::Debug::SetStderrLevel(Engine::LogType::Warning);
    Sdk::Presenter& presenter = Sdk::Sandbox::Current().FullScreen();
    const auto& unit = Kelvo::Ads::AdsSettings::Instance()->RewardedAds.front();
    long frames = 0, shows = 0;
    for (auto _ : state) {
        if (!Kelvo::Ads::AdsHelper::ShowRewardedByOrder("bench", {}, {})) {
            state.SkipWithError("no rewarded advertisement was ready");
            return;
        }
        for (long n = 0; n < 60 && !presenter.Overlay(); ++n, ++frames)
            rt.Step(1.f / 60);
        if (!presenter.Overlay()) {
            state.SkipWithError("the advertisement never came on screen");
            return;
        }
        ++shows;
        state.PauseTiming();  // off the screen and reloaded before the next request
        while (presenter.Busy()) rt.Step(1.f / 60);
        for (int i = 0; i < 120 && !unit.IsLoaded(); ++i) rt.Step(1.f / 60);
        state.ResumeTiming();
    }
    state.counters["frames to overlay"] = double(frames) / double(shows);
    state.counters["shows"] = static_cast<double>(shows);
}
BENCHMARK(BM_AdShowRequestToOverlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
