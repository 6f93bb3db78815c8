#pragma once
// The game's real scenes, headless: every type registered, a fresh data folder (preferences,
// analytics files), and helpers that step frames and tap buttons by name as a player would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "ads/AppOpenAdManager.h"
#include "app/Frame.h"
#include "app/GameTypes.h"
#include "bot/ButtonTaps.h"
#include "bot/LevelRun.h"
#include "gameplay/GameManager.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Input.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/Sandbox.h"
#include "progress/PlayerDataManager.h"
#include "screens/BackManager.h"

namespace FlowTest {

using namespace Engine;
namespace fs = std::filesystem;

class FlowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        App::RegisterGameTypes();
        Screen::SetSize(540, 960);
        std::string pattern = (fs::temp_directory_path() / "screens-flow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        savedData = Paths::DataDir();
        Paths::SetDataDir(dir);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite").Ok());
        PlayerDataManager::Forget();
        GameManager::ExtraBullets = 0;
        NewRuntime();
    }
    void TearDown() override {
        rt.reset();
        PlayerDataManager::Forget();
        PlayerPrefs::Close();
        Paths::SetDataDir(savedData);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A test that asks for no advertisements sees none: the menu's banner starts the ad
    // services, and a loaded interstitial would come up over the screens.
    static void NoAds() { Sdk::Sandbox::Current().Ads().SetMode(Sdk::AdsMode::NoFill); }
    // The stand-in ad services answering at once, with shows of a second; `mode` for every unit.
    void QuickAds(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        Sdk::UnitBehaviour quick;
        quick.latency = 0;
        quick.duration = 1;
        Sdk::Sandbox::Current().Ads().SetDefault(quick);
        Sdk::Sandbox::Current().Ads().SetMode(mode);
    }
    // The ad services started and their units loaded, as the splash leaves them. Services that
    // the menu's banner started while no ad filled load every unit again.
    void StartAds(std::optional<Sdk::AdsMode> mode = std::nullopt) {
        using namespace Kelvo::Ads;
        QuickAds(mode);
        if (!Kelvo::Generics::Singleton<AdsManager>::HasInstance()) {
            StartAdServices();
        } else if (auto settings = AdsSettings::Instance()) {
            Kelvo::Generics::Singleton<AdsManager>::Instance()->StopAllCoroutines();  // retries
            for (auto& unit : settings->InterstitialAds) unit.LoadAd();
            for (auto& unit : settings->RewardedAds) {
                if (unit.rewardedAd) unit.rewardedAd->Destroy();
                unit.LoadAd();
            }
            AdsManager::LoadAllRewardedInterstitial();
            if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->LoadAd();
        }
        Run(1);
    }
    static bool AdShowing() { return Sdk::Sandbox::Current().FullScreen().Overlay() != nullptr; }

    // A new start of the app (a runtime of its own); the stored progress stays.
    void Restart() {
        rt.reset();
        PlayerDataManager::Forget();
        NewRuntime();
    }
    // Frames of the fixed step through the frame driver, background loads ready at set frames
    // (frames stepped on the runtime itself too): a run through the scenes takes the same frames
    // however fast the machine is.
    void NewRuntime() {
        rt = std::make_unique<App::HeadlessRuntime>();
        driver = std::make_unique<FrameDriver>(*rt);
        rt->Scenes().SetLoadsOnFrames(true);
        NoAds();
    }

    void Frames(int frames) { driver->Run({}, frames); }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // Steps until `done` holds (true) or `seconds` have gone by (false).
    bool RunUntil(const std::function<bool()>& done, float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Settle(float seconds = 20) { return RunUntil(ButtonTaps::Settled, seconds); }
    // Touches the middle of the button named `name`, as soon as it is shown.
    void Tap(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return ButtonTaps::Centre(name).has_value(); }, 10))
            << ButtonTaps::WhyNot(name);
        rt->inputSource.Tap(*ButtonTaps::Centre(name));
        Frames(1);
    }
    void Back() {
        rt->inputSource.Back();
        Frames(1);
    }
    // "bttn_click" events with this value, as one analytics service recorded them.
    static int Clicks(const std::string& value) {
        int n = 0;
        std::ifstream in(Sdk::EventLog::Path());
        for (std::string line; std::getline(in, line);) {
            auto e = Json::parse(line);
            n += e["service"] == "engine-analytics" && e["name"] == "bttn_click" &&
                 e["parameters"]["value"] == value;
        }
        return n;
    }
    static std::string SceneName() { return SceneManager::GetActiveScene()->name(); }
    static bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }

    fs::path dir, savedData;
    std::unique_ptr<App::HeadlessRuntime> rt;
    std::unique_ptr<FrameDriver> driver;
};

}  // namespace FlowTest
