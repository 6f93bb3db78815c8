// Remove-ads owned, in each way it can be owned before a purchase listener has run, against
// every advertisement the player did not ask for.
#include "ads/BannerAdDisplay.h"
#include "ads/BannerAdUnit.h"
#include "ads/RemoveAdsBttn.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Purchasing.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

// The grant an earlier run stored ("score_a"), or only the store's record of the charge: the
// game stopped before it granted the purchase.
enum class Owned { Granted, ChargedOnly };

class RemoveAdsOwned : public AdsFixture, public ::testing::WithParamInterface<Owned> {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        if (GetParam() == Owned::Granted)
            RemoveAdsBttn::SetRemoveAds(true);
        else
            Engine::PlayerPrefs::SetString(Sdk::Purchasing::kOwnedKey, R"(["removeads"])");
        appOpen = Singleton<AppOpenAdManager>::Instance();
        appOpen->MaxIosUnitId = appOpen->MaxAndroidUnitId = "app-open";
        Start({{"a"}, {"r"}, {}});
        AppOpenAdManager::CanShowAds = true;
    }
    bool Showing() { return sandbox().FullScreen().Overlay() != nullptr; }

    AppOpenAdManager* appOpen = nullptr;
};

TEST_P(RemoveAdsOwned, NoAdvertisementThePlayerDidNotAskForShows) {
    ASSERT_FALSE(AdsManager::RemoveAds);  // no purchase listener has copied anything
    ASSERT_TRUE(FramesUntil([&] { return settings->InterstitialAds[0].IsLoaded(); }));
    // The interstitial by id reports success and shows nothing; by order nothing either.
    EXPECT_TRUE(AdsHelper::ShowInterstitial("a", false, "back_store"));
    Frames(1);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "back_store"));
    Frames(1);
    EXPECT_FALSE(Showing());
    // App-open: never loaded, never available, never shown.
    EXPECT_EQ(log.Count("App-Open : LoadAd()"), 0);
    EXPECT_FALSE(appOpen->IsAdAvailable());
    appOpen->ShowAdIfAvailable();
    Frames(1);
    EXPECT_FALSE(Showing());
    // The mobile ads banner never loads; showing it reports success.
    BannerAdUnit unit;
    unit.AndroidAdId = "bv";
    unit.LoadAd();
    EXPECT_EQ(unit.AdBannerView, nullptr);
    EXPECT_TRUE(unit.ShowAd());
    EXPECT_EQ(unit.AdBannerView, nullptr);
    // The mediation banner a screen carries stays down.
    auto* go = Engine::GameObject::Create("Banner");
    go->SetActive(false);
    auto* display = go->AddComponent<BannerAdDisplay>();
    display->MaxIosUnitId = display->MaxAndroidUnitId = "bn";
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(mediation().BannerOverlayOf("bn"), nullptr);
    // What the player asks for still shows.
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[0].IsLoaded(); }));
    EXPECT_TRUE(AdsHelper::ShowRewardedByOrder("main_menu_gift", {}, {}));
    Frames(1);
    EXPECT_TRUE(Showing());
}

INSTANTIATE_TEST_SUITE_P(Ways, RemoveAdsOwned, ::testing::Values(Owned::Granted, Owned::ChargedOnly),
                         [](const auto& info) {
                             return info.param == Owned::Granted ? "Granted" : "ChargedOnly";
                         });

}  // namespace
}  // namespace AdsTest
