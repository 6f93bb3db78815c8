/*
 * Gives ad tests a running app, settings built from short id lists, and a clock they move by hand.
 * MakeSettings turns the ids into units, Start installs those settings before it first asks for
 * the manager, and a test then steps frames to let services report and shows end. The facade's and
 * manager's switches are static and outlive a test, so SetUp puts them back each time. The
 * read-outs for volume and analytics let a test judge a show by its effects.
 */
#pragma once
// A headless runtime with the ad stand-ins answering at once, a preferences store and data
// folder of its own, ads settings made in code, and the facade's and manager's switches at their
// start values.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsHelper.h"
#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "ads/AppOpenAdManager.h"
#include "app/Frame.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/MobileAdsSandbox.h"
#include "tests/platform/sdk/SdkFixture.h"

namespace AdsTest {

using namespace Kelvo::Ads;
using Kelvo::Generics::Singleton;
using SdkTest::kFrame;

// One unit of each list, by Id; the mediation unit id is "<list>-<Id>".
struct Units {
    std::vector<std::string> interstitial, rewarded, rewardedInterstitial;
};

// The ids double as keys for the sandbox: {{"a"}, {}, {"default"}} gives units "in-a" and
// "ri-default", and a test changes how one of them behaves by that name. With autoInitialize false
// the services wait for a call to Init.
inline std::shared_ptr<AdsSettings> MakeSettings(const Units& units, bool autoInitialize = true) {
    auto s = std::make_shared<AdsSettings>();
    s->AutoInitialize = autoInitialize;
    s->MaxSDKKey = "test-key";
    s->TestDevices = {"device-1"};
    s->MaxTestDevices = {"max-device-1"};
    for (const auto& id : units.interstitial) {
        InterstitialAdUnit u;
        u.Id = id;
        u.MaxIosUnitId = u.MaxAndroidUnitId = "in-" + id;
        s->InterstitialAds.push_back(u);
    }
    for (const auto& id : units.rewarded) {
        RewardedAdUnit u;
        u.Id = id;
        u.MaxIosUnitId = u.MaxAndroidUnitId = "rw-" + id;
        s->RewardedAds.push_back(u);
    }
    for (const auto& id : units.rewardedInterstitial) {
        RewardedInterstitialAdUnit u;
        u.Id = id;
        u.AndroidUnitId = "ri-" + id;
        s->RewardedInterstitialAds.push_back(u);
    }
    return s;
}

class AdsFixture : public ::testing::Test {
  protected:
    // The quick default must be set before Start creates units, because their first load already
    // follows it. A test may also call TearDown and SetUp itself to restart the app, so both have
    // to bear being run again.
    void SetUp() override {
        RegisterAdsTypes();
        ASSERT_TRUE(Engine::PlayerPrefs::Open(data.Path() / "prefs.sqlite").Ok());
        runtime = std::make_unique<App::HeadlessRuntime>();
        Sdk::UnitBehaviour quick;
        quick.latency = 0;
        // A show lasts one second, which is why tests wait 1.5 or 2 seconds for it to be over.
        quick.duration = 1;
        sandbox().Ads().SetDefault(quick);
        AdsManager::RemoveAds = false;
        AppOpenAdManager::CanShowAds = false;
        AppOpenAdManager::ForceNotToShowAds = false;
        AdsHelper::InterstitialAdsShowRate = 0;
        AdsHelper::MuteWhenAdsLoaded = true;
        Engine::AudioListener::SetVolume(1);
    }
    void TearDown() override {
        // The runtime goes first, so the preferences store is still open while the runtime is
        // destroyed.
        runtime.reset();
        Engine::PlayerPrefs::Close();
    }

    Sdk::Sandbox& sandbox() { return Sdk::Sandbox::Current(); }
    Sdk::AdMediationSandbox& mediation() { return sandbox().MediationService(); }
    Sdk::MobileAdsSandbox& mobileAds() { return sandbox().MobileAdsService(); }

    // Settings in place and the manager started; steps until both services have reported and
    // the units have loaded.
    void Start(const Units& units) { Start(MakeSettings(units)); }
    void Start(std::shared_ptr<AdsSettings> s) {
        // Kept before the move below empties s; tests reach the units through this pointer.
        settings = s;
        AdsSettings::SetInstance(std::move(s));
        manager = Singleton<AdsManager>::Instance();
        Frames(3);
    }
    void Frames(int n) { runtime->StepFrames(n, kFrame); }
    // Rounds to whole frames at 60 a second: 1.5 s becomes 90.5, cut to 90 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // called once more for the result, so it should have no side effects. The default limit is
    // 7200 frames, or two minutes of app time.
    template <class Pred>
    bool FramesUntil(Pred done, int limit = 60 * 120) {
        for (int i = 0; i < limit && !done(); ++i) runtime->Step(kFrame);
        return done();
    }
    // The analytics events of the engine's service, as "name placement".
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        std::ifstream in(Sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);) {
            auto e = Engine::Json::parse(line);
            if (e["service"] != "engine-analytics") continue;
            std::string name = e["name"];
            // An event without a placement is listed by its name alone.
            if (e["parameters"].is_object() && e["parameters"].contains("placement"))
                name += " " + e["parameters"]["placement"].get<std::string>();
            out.push_back(name);
        }
        return out;
    }
    float Volume() const { return Engine::AudioListener::volume(); }

    SdkTest::ScratchDataDir data;
    Engine::LogCapture log;
    std::unique_ptr<App::HeadlessRuntime> runtime;
    // Not owned: it comes from the singleton and stays null until a test asks for it.
    AdsManager* manager = nullptr;
    std::shared_ptr<AdsSettings> settings;
};

}  // namespace AdsTest
