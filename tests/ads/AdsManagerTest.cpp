// The manager's start-up and registry, the settings asset, the mediation wrappers, app-open
// advertisements and banners.
#include <filesystem>
#include <fstream>

#include "ads/BannerAdDisplay.h"
#include "ads/BannerAdUnit.h"
#include "ads/MaxAds.h"
#include "ads/RemoveAdsBttn.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Text.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/SandboxFile.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Manager = AdsFixture;
using Kelvo::Ads::MAX::BannerPosition;
using Kelvo::Ads::MAX::MaxBannerAdExtensions;

// Init is called at three moments: before anything has started, while the start is under way, and
// after it has finished. The single start event and the single log line from each service show
// that the second and third calls did nothing.
TEST_F(Manager, StartsEachServiceOnceAndLoadsWhatEachServes) {
    int mediationStarts = 0;
    // Counts starts at the service itself, so a second start would show even if the manager logged
    // nothing.
    mediation().OnSdkInitializedEvent += [&](const Sdk::SdkConfiguration&) { ++mediationStarts; };
    AdsSettings::SetInstance(MakeSettings({{"in"}, {"rw"}, {"default"}}, false));
    manager = Singleton<AdsManager>::Instance();
    Frames(2);
    EXPECT_EQ(mediationStarts, 0);  // AutoInitialize off: nothing starts by itself
    manager->Init();
    manager->Init();  // while the mobile ads service has not reported
    EXPECT_TRUE(manager->isInitializing);
    // These frames let both services report, so the next Init meets a manager that has finished.
    Frames(3);
    manager->Init();
    Frames(2);
    EXPECT_EQ(mediationStarts, 1);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_FALSE(manager->isInitializing);
    EXPECT_EQ(log.Count("AdsManager OnInitialized"), 1);
    EXPECT_EQ(log.Count("[AdsManager]: MaxSDK, OnInitialized"), 1);
    EXPECT_EQ(mediation().TestDevices(), std::vector<std::string>{"max-device-1"});
    EXPECT_EQ(mobileAds().GetRequestConfiguration().TestDeviceIds,
              std::vector<std::string>{"device-1"});
    auto s = AdsManager::Settings();
    // One unit of each format stands for its list. The first two are served by mediation and the
    // third by the mobile ads service, so both must have started for all three to load.
    EXPECT_TRUE(s->InterstitialAds[0].IsLoaded());
    EXPECT_TRUE(s->RewardedAds[0].IsLoaded());
    EXPECT_TRUE(s->RewardedInterstitialAds[0].IsLoaded());
    EXPECT_EQ(log.Count("App-Open : LoadAd()"), 1);
}

// Two interstitials share an id to show that the order of the list decides. An unknown id gives
// null from a lookup and false from a show.
TEST_F(Manager, LookupsFindTheFirstUnitWithTheIdAndNothingForOthers) {
    auto s = MakeSettings({{"same", "same"}, {"same"}, {}});
    s->InterstitialAds[1].MaxIosUnitId = "second";
    Start(s);
    // Comparing addresses tells the two entries apart, which comparing their ids could not.
    EXPECT_EQ(AdsManager::GetInterstitial("same"), &settings->InterstitialAds[0]);
    EXPECT_EQ(AdsManager::GetInterstitial("Same"), nullptr);  // ordinal, case-sensitive
    EXPECT_EQ(AdsManager::GetRewardedInterstitial("same"), nullptr);
    EXPECT_FALSE(AdsManager::ShowInterstitial("none"));
    EXPECT_FALSE(AdsManager::ShowRewarded("none", {}, {}));
    // The rewarded-interstitial form by id only looks among the rewarded units.
    EXPECT_TRUE(AdsManager::ShowRewardedInterstitial("same", {}, {}));
}

// One row of the table for the parameterised test below.
struct BrokenSettings {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* content;  // null: no asset at all
    const char* reason;   // what the first error line says
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one AdsFixture already has.
class MissingOrBroken : public AdsFixture, public ::testing::WithParamInterface<BrokenSettings> {};

// No settings are installed by code here, so the manager has to load them from an assets folder
// made for the test. Whatever is wrong with the asset, the start must end in the manager's one
// error line, and later requests must answer false with the sound untouched.
TEST_P(MissingOrBroken, SettingsGiveAClearLineAndNoAdvertisement) {
    const BrokenSettings& c = GetParam();
    // The assets path is shared by the whole process, so it is kept here and put back at the end.
    const auto assets = Engine::Paths::Assets();
    const auto folder = data.Path() / "assets";
    std::filesystem::create_directories(folder / "resources");
    // Removing a file that does not exist is no error, so this line suits both cases.
    std::filesystem::remove(folder / "resources" / "Ads-Settings.json");
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the manager looks for it.
    if (c.content) std::ofstream(folder / "resources" / "Ads-Settings.json") << c.content;
    Engine::Paths::SetAssets(folder);
    // Drops earlier lines, so that the first error found below comes from loading the settings.
    log.Clear();
    manager = Singleton<AdsManager>::Instance();
    Frames(5);
    auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.reason), std::string::npos) << errors.front();
    EXPECT_EQ(log.Count("[Kelvo] FETAL: AdsSettings object NOT Found !!!"), 1);
    EXPECT_LE(errors.size(), 2u);  // the loader's reason, then the manager's line
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(mediation().IsInitialized());
    // The facade is asked although there are no settings at all: it must answer false rather than
    // fail.
    EXPECT_FALSE(AdsHelper::ShowRewardedByOrder("buy_skin", {}, {}));
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "exit_bttn"));
    EXPECT_FLOAT_EQ(Volume(), 1);
    Engine::Paths::SetAssets(assets);
}

// With no asset the manager's line is the first error. The NotJson text stops inside an array, so
// there the loader's complaint comes first and the manager's line follows.
INSTANTIATE_TEST_SUITE_P(
    Manager, MissingOrBroken,
    ::testing::Values(
        BrokenSettings{"Missing", nullptr, "[Kelvo] FETAL: AdsSettings object NOT Found !!!"},
        BrokenSettings{"NotJson", "{\"RewardedAds\": [", "is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// RewardedAds is given as an object where a list is expected. That costs one warning and leaves
// the rewarded list empty, while the interstitial beside it is read, loaded and shown.
TEST_F(Manager, AFieldOfTheWrongKindIsLeftOutAndTheRestHolds) {
    const auto assets = Engine::Paths::Assets();
    const auto folder = data.Path() / "assets";
    std::filesystem::create_directories(folder / "resources");
    std::ofstream(folder / "resources" / "Ads-Settings.json")
        << R"({"MaxSDKKey": "key", "RewardedAds": {"Id": "default"},
              "InterstitialAds": [{"Id": "default", "MaxIosUnitId": "in", "MaxAndroidUnitId": "in"}]})";
    Engine::Paths::SetAssets(folder);
    manager = Singleton<AdsManager>::Instance();
    Frames(5);
    // Exactly one warning: the fields of the right kind must not raise any.
    EXPECT_EQ(log.Messages(Engine::LogType::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains("RewardedAds"));
    EXPECT_FALSE(AdsHelper::ShowRewardedByOrder("buy_skin", {}, {}));
    // A successful show proves more than parsing: the unit was read, the service started and the
    // advertisement loaded within the five frames.
    EXPECT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "exit_bttn"));
    Engine::Paths::SetAssets(assets);
}

// The latency is text where a number belongs. The error must be written once, not once per unit,
// and no format may have an advertisement to show, even though SetUp sets its quick default again
// after the file has been read.
TEST_F(Manager, ABrokenBehaviourFileGivesOneLineAndNoFill) {
    // The first SetUp has already built a runtime without this file, so the app is taken down and
    // built again once the file is written.
    TearDown();
    data.WriteBehaviour(R"({"ads": {"default": {"latency": "soon"}}})");
    SetUp();
    Start({{"in"}, {"rw"}, {"default"}});
    Frames(5);
    int lines = 0;
    // Counts just the errors that name the behaviour file; each match adds one.
    for (const auto& m : log.Messages(Engine::LogType::Error))
        lines += m.find(Sdk::SandboxFile::kFileName) != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(AdsHelper::ShowRewardedByOrder("buy_skin", {}, {}));
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "exit_bttn"));
}

// Installs no settings of its own, so it checks the real asset. The manager is not started: the
// lookups are static and need only the settings.
TEST_F(Manager, TheShippedSettingsListEveryFormatWithTheUnitsTheFacadeAsksFor) {
    auto s = AdsSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->MaxSDKKey.empty());
    EXPECT_FALSE(s->TestDevices.empty());
    EXPECT_FALSE(s->MaxTestDevices.empty());
    for (const auto* list : {&s->InterstitialAds}) EXPECT_FALSE(list->empty());
    EXPECT_FALSE(s->RewardedAds.empty());
    // These ids are matched exactly, so renaming a unit in the asset would make its lookup return
    // null and fail here.
    EXPECT_NE(AdsManager::GetRewardedInterstitial("default"), nullptr);
    EXPECT_NE(AdsManager::GetRewardedInterstitial("level"), nullptr);
    EXPECT_NE(AdsManager::GetInterstitial("default"), nullptr);
    EXPECT_NE(AdsManager::GetRewarded("default"), nullptr);
    // Placement names that must be in the asset's list. A missing one is named in the failure, and
    // the loop goes on to the rest.
    for (const char* placement :
         {"level_go_next", "reset_level_bttn", "continue_no_thanks", "exit_bttn", "double_reward",
          "extra_bullet", "continue", "main_play_bttn", "back_characters", "back_settings",
          "main_menu_gift", "back_store", "buy_skin"}) {
        bool listed = false;
        for (const auto& p : s->Placements) listed = listed || p.Name == placement;
        EXPECT_TRUE(listed) << placement;
    }
}

// ---- mediation wrappers ----

TEST_F(Manager, WrappersKeepOnlyTheReportsForTheirOwnUnit) {
    Kelvo::Ads::MAX::MaxRewardedAd mine("mine");
    Kelvo::Ads::MAX::MaxInterstitialAd inter("inter");
    Kelvo::Ads::MAX::MaxBannerAd banner("bn", BannerPosition::Bottom, false);
    int loaded = 0, opened = 0, bannerLoaded = 0;
    mine.events().OnAdLoaded += [&] { ++loaded; };
    inter.events().OnAdOpening += [&] { ++opened; };
    banner.events().OnAdLoaded += [&] { ++bannerLoaded; };
    // These two produce reports for ids that no wrapper here holds. Without the filter, loaded and
    // bannerLoaded would each reach 2.
    mediation().LoadRewardedAd("other");
    mediation().CreateBanner("other-banner", Sdk::AdViewPosition::TopCenter);
    Frames(2);
    EXPECT_EQ(loaded, 1);        // its own load, not the other unit's
    EXPECT_EQ(bannerLoaded, 1);  // likewise
    // The two banner lines are written for every report, the other banner's too.
    EXPECT_EQ(log.Count("[MaxBannerAd]: OnBannerAdLoadedEvent, adUnitId: other-banner"), 1);
    EXPECT_TRUE(banner.IsLoaded());
    // An interstitial's show raises the opening at once, and again when displayed.
    inter.Show();
    // Read before any frame is stepped, so this one can only come from the call to Show itself.
    EXPECT_EQ(opened, 1);
    Frames(2);
    EXPECT_EQ(opened, 2);
    // Clears the screen, so that the overlay check further down speaks for the empty unit alone.
    sandbox().FullScreen().Close();
    Frames(2);
    // Showing one that is not ready does nothing.
    Sdk::UnitBehaviour noFill;
    noFill.latency = 0;
    noFill.fill = false;
    // Must come before the wrapper below is made, since that starts the load.
    sandbox().Ads().Set("never", noFill);
    Kelvo::Ads::MAX::MaxInterstitialAd empty("never");
    int emptyOpened = 0;
    empty.events().OnAdOpening += [&] { ++emptyOpened; };
    Frames(1);
    empty.Show();
    Frames(2);
    EXPECT_EQ(emptyOpened, 0);
    EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
    empty.Destroy();
    mine.Destroy();
    inter.Destroy();
    banner.Destroy();
    // Destroying the banner also ends its loaded state, which was true above.
    EXPECT_FALSE(banner.IsLoaded());
}

// The left column holds plain numbers that are cast to the enum, so reordering its values would
// fail here. The last row, 9, lies beyond the other rows and must fall back to TopCenter.
TEST_F(Manager, BannerPositionsMapToTheServicesOwn) {
    using P = Sdk::AdViewPosition;
    const std::pair<int, P> table[] = {{0, P::TopCenter},   {1, P::BottomCenter}, {2, P::TopLeft},
                                       {3, P::TopRight},    {4, P::BottomLeft},   {5, P::BottomRight},
                                       {6, P::Centered},    {9, P::TopCenter}};
    for (auto [game, service] : table)
        EXPECT_EQ(MaxBannerAdExtensions::ToMaxAdPosition(static_cast<BannerPosition>(game)),
                  service)
            << game;
}

// ---- app-open ----

class AppOpen : public AdsFixture {
  protected:
    // The app-open ids go in before Start, because starting the manager also makes the first
    // app-open load, and that load needs them.
    void SetUp() override {
        AdsFixture::SetUp();
        appOpen = Singleton<AppOpenAdManager>::Instance();
        appOpen->MaxIosUnitId = appOpen->MaxAndroidUnitId = "app-open";
        Start({{"in"}, {"rw"}, {}});
    }
    // The app goes to the background and comes back.
    void Return() {
        // Both changes come without a frame between them; the frame after lets the return take
        // effect.
        runtime->SetPaused(true);
        runtime->SetPaused(false);
        Frames(1);
    }
    // True for any full-screen advertisement, not just an app-open one.
    bool Showing() { return sandbox().FullScreen().Overlay() != nullptr; }
    // Counts log lines, so clearing the log sets it back to zero.
    int Loads() { return log.Count("App-Open : LoadAd()"); }

    AppOpenAdManager* appOpen = nullptr;
};

// The first return finds CanShowAds false, so it shows nothing and sets it to true; the second
// then shows. The show closes after 1 s, but isShowingAd stays true for 4 s more and blocks
// returns until then.
TEST_F(AppOpen, TheFirstReturnOfAFirstRunRearmsAndTheSecondShows) {
    ASSERT_TRUE(mediation().IsAppOpenAdReady("app-open"));
    EXPECT_FALSE(appOpen->IsAdAvailable());  // CanShowAds starts false
    Return();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(AppOpenAdManager::CanShowAds);
    Return();
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(appOpen->isShowingAd);
    // While it is up and for 4 s after its dismissal, returns show nothing.
    Seconds(1.5f);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Loads(), 2);  // reloaded at the dismissal
    // Makes sure an advertisement is ready, so the silent return that follows is due to the
    // waiting time and not to a missing load.
    ASSERT_TRUE(mediation().IsAppOpenAdReady("app-open"));
    Return();
    EXPECT_FALSE(Showing());
    // The dismissal was about 0.5 s ago, so this brings the wait to roughly 4.5 s, past the 4 s.
    Seconds(4);
    EXPECT_FALSE(appOpen->isShowingAd);
    Return();
    EXPECT_TRUE(Showing());
}

// CanShowAds goes off while the rewarded show covers the app. The return at its close therefore
// only switches it on again, just as the first return of a fresh run does, and the return after
// that shows.
TEST_F(AppOpen, AFullScreenAdvertisementSuppressesTheNextOne) {
    AppOpenAdManager::CanShowAds = true;
    // The rewarded advertisement covers the app; its close is the return that shows nothing.
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("main_menu_gift", {}, {}));
    Frames(1);
    EXPECT_FALSE(AppOpenAdManager::CanShowAds);
    Seconds(1.5f);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(AppOpenAdManager::CanShowAds);  // re-armed by that return
    Return();
    EXPECT_TRUE(Showing());
}

// Each round takes 5.5 s: a show of 1 s, then the 4 s wait, with some room to spare.
TEST_F(AppOpen, EachDismissalReloadsOnceAndResetsOnce) {
    AppOpenAdManager::CanShowAds = true;
    for (int i = 0; i < 3; ++i) {
        appOpen->ShowAdIfAvailable();
        Seconds(1.5f);
        // The dismissal is about half a second old here, so the delayed reset must still be
        // pending; 4 s later it has run.
        EXPECT_TRUE(appOpen->IsInvoking("ResetIsShowingAd"));
        Seconds(4);
        EXPECT_FALSE(appOpen->isShowingAd);
        // Set by hand for the next round, because no return from the background happens in this
        // test.
        AppOpenAdManager::CanShowAds = true;
    }
    EXPECT_EQ(log.Count("App-Open : Closed app open ad"), 3);
    EXPECT_EQ(Loads(), 4);  // the first load and one per dismissal
}

// Checks the flag in memory first, then adds the stored state. CanShowAds is true throughout the
// direct calls, so it cannot be what holds the advertisement back.
TEST_F(AppOpen, RemoveAdsKeepsItFromTheServiceAltogether) {
    AppOpenAdManager::CanShowAds = true;
    AdsManager::RemoveAds = true;
    EXPECT_FALSE(appOpen->IsAdAvailable());
    RemoveAdsBttn::SetRemoveAds(true);
    // Forgets the load made at start-up, so Loads() below counts from zero.
    log.Clear();
    appOpen->LoadAd();
    appOpen->ShowAdIfAvailable();
    Return();
    Frames(2);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(Loads(), 0);
    // The call must stop before it even writes its own log line.
    EXPECT_EQ(log.Count("App-Open : ShowAdIfAvailable()"), 0);
}

// ---- banners ----

class Banner : public AdsFixture {
  protected:
    // The object is inactive while the component is added and filled in. Otherwise the display
    // would be enabled at once, before it has its unit ids, position and follow setting.
    BannerAdDisplay* MakeDisplay(bool followObject = true) {
        auto* go = Engine::GameObject::Create("Banner");
        go->SetActive(false);
        auto* display = go->AddComponent<BannerAdDisplay>();
        display->MaxIosUnitId = display->MaxAndroidUnitId = "bn";
        display->AdPosition = BannerPosition::Bottom;
        display->ShowAndHideWithObject = followObject;
        go->SetActive(true);
        // Time for the banner to load and be drawn.
        Frames(2);
        return display;
    }
    // Asks what is on screen now, so a hidden banner counts as not drawn even if the service still
    // holds it.
    bool Drawn() { return mediation().BannerOverlayOf("bn") != nullptr; }
};

// Walks one display through enable, disable, enable again, Show and destruction. Disabling hides
// the banner, but after that only Show brings it back.
TEST_F(Banner, ADisplayShowsItsBannerAtTheFirstEnableOnly) {
    AdsSettings::SetInstance(MakeSettings({}));
    BannerAdDisplay* display = MakeDisplay();
    EXPECT_TRUE(Drawn());
    auto banners = mediation().Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, Sdk::AdViewPosition::BottomCenter);
    EXPECT_EQ(banners[0].adaptive, "true");
    display->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(Drawn());
    display->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Drawn());  // later enables leave it hidden
    display->Show();
    Frames(1);
    EXPECT_TRUE(Drawn());
    // Destroying the object must also remove the banner from the service's list, not just from the
    // screen.
    Engine::Object::Destroy(display->gameObject());
    Frames(2);
    EXPECT_TRUE(mediation().Banners().empty());
}

// With followObject false, enabling the object draws nothing, which is the opposite of the first
// enable in the test above.
TEST_F(Banner, WithoutFollowingItsObjectTheBannerWaitsForShow) {
    AdsSettings::SetInstance(MakeSettings({}));
    BannerAdDisplay* display = MakeDisplay(false);
    EXPECT_FALSE(Drawn());
    display->Show();
    Frames(1);
    EXPECT_TRUE(Drawn());
}

// A mediation banner and a mobile ads banner are up together while the language goes to Arabic and
// back. Each has one frame to take on the new caption.
TEST_F(Banner, BothServicesBannersFollowALanguageSwitch) {
    Sdk::Language language = Sdk::Language::English;
    // The source reads a local variable by reference, so it must be taken away before the test
    // returns; the last line does that.
    Sdk::Sandbox::Current().SetLanguageSource([&language] { return language; });
    AdsSettings::SetInstance(MakeSettings({}));
    MakeDisplay();
    BannerAdUnit unit;
    unit.AndroidAdId = "bv";
    unit.ShowAd();
    Frames(2);
    auto caption = [](Engine::GameObject* overlay) {
        Engine::Transform* label =
            overlay ? overlay->transform()->Find("Banner/Content/Label") : nullptr;
        auto* text = label ? label->GetComponent<Engine::UI::Text>() : nullptr;
        return text ? text->text : std::string("<no banner>");
    };
    for (Sdk::Language shown :
         {Sdk::Language::English, Sdk::Language::Arabic, Sdk::Language::English}) {
        language = shown;
        Frames(1);
        // The overlays are looked up again on each pass. Position 0 means that the caption begins
        // with the translated word; more text may follow it.
        for (Engine::GameObject* overlay :
             {mediation().BannerOverlayOf("bn"), mobileAds().BannerOverlayOf(*unit.AdBannerView)})
            EXPECT_EQ(caption(overlay).find(Sdk::OverlayText(shown, "banner")), 0u)
                << caption(overlay);
    }
    unit.Destroy();
    Sdk::Sandbox::Current().SetLanguageSource(nullptr);
}

// Nothing tells the display about the purchase: it has to notice the changed flag itself within
// two frames. After that neither Show nor a new display may draw.
TEST_F(Banner, APlayerWhoOwnsRemoveAdsSeesNoBanner) {
    AdsSettings::SetInstance(MakeSettings({}));
    BannerAdDisplay* display = MakeDisplay();
    ASSERT_TRUE(Drawn());
    AdsManager::RemoveAds = true;  // bought while it is up
    Frames(2);
    EXPECT_FALSE(Drawn());
    display->Show();
    Frames(1);
    EXPECT_FALSE(Drawn());
    // A display made after the purchase shows nothing either.
    Engine::Object::Destroy(display->gameObject());
    // The old display uses the same unit id, so it must be gone before Drawn() can speak for the
    // new one.
    Frames(1);
    MakeDisplay();
    EXPECT_FALSE(Drawn());
}

// Custom takes the width and height as given, here 320 by 100. The value 42 matches no named size
// and falls back to the standard banner, which is the size the rest of the test shows.
TEST_F(Banner, TheMobileAdsBannerLoadsOnShowAndFollowsItsSize) {
    BannerAdUnit unit;
    unit.AndroidAdId = "bv";
    unit.AdUnitSize = BannerAdUnit::BannerAdSize::Custom;
    unit.CustomWidth = 320;
    unit.CustomHeight = 100;
    EXPECT_EQ(unit.GetBannerAdSize(), (Sdk::AdSize{320, 100}));
    unit.AdUnitSize = static_cast<BannerAdUnit::BannerAdSize>(42);
    EXPECT_EQ(unit.GetBannerAdSize(), Sdk::AdSize::Banner());
    int loaded = 0;
    // Answers true although nothing has loaded yet. The load report comes in a later frame, so the
    // handler added on the next line still hears it.
    EXPECT_TRUE(unit.ShowAd());  // loads first
    unit.OnAdLoaded += [&] { ++loaded; };
    Frames(2);
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(mobileAds().BannerOverlayOf(*unit.AdBannerView), nullptr);
    // Hiding takes the banner off the screen but keeps its view, which the check below still uses.
    unit.HideAd();
    Frames(1);
    EXPECT_EQ(mobileAds().BannerOverlayOf(*unit.AdBannerView), nullptr);
    unit.Destroy();
}

}  // namespace
}  // namespace AdsTest
