// The facade: the every-other-time rule, the order units are tried in, placements reported to
// analytics, muting around a show, rewards only for shows watched to the end, and what
// remove-ads turns off.
#include "ads/BannerAdDisplay.h"
#include "ads/BannerAdUnit.h"
#include "ads/RemoveAdsBttn.h"
#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Facade = AdsFixture;

TEST_F(Facade, EveryOtherTimeRequestsShowTheSecondAndTheFourth) {
    Start({{"a"}, {}, {}});
    InterstitialAdUnit& unit = settings->InterstitialAds[0];
    auto request = [&] {
        // Each request finds a loaded unit: the previous show has closed and reloaded.
        EXPECT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }));
        bool shown = AdsHelper::ShowInterstitialByOrder(true, "level_go_next");
        Seconds(2);
        return shown;
    };
    EXPECT_FALSE(request());
    EXPECT_TRUE(request());
    EXPECT_FALSE(request());
    EXPECT_TRUE(request());
    // Requests that do not count leave the counter alone.
    EXPECT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "exit_bttn"));
    Seconds(2);
    EXPECT_FALSE(request());
}

TEST_F(Facade, AShowTheUnitRefusesMakesTheNextEveryOtherTimeRequestShow) {
    Start({{"a"}, {}, {}});
    InterstitialAdUnit& unit = settings->InterstitialAds[0];
    EXPECT_FALSE(AdsHelper::ShowInterstitial(&unit, true, "level_go_next"));  // skipped
    unit.interstitial.reset();  // the unit refuses: it has no ad
    EXPECT_FALSE(AdsHelper::ShowInterstitial(&unit, true, "level_go_next"));
    EXPECT_EQ(AdsHelper::InterstitialAdsShowRate, 1);
    unit.LoadAd();
    ASSERT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }));
    EXPECT_TRUE(AdsHelper::ShowInterstitial(&unit, true, "level_go_next"));
    EXPECT_EQ(AdsHelper::InterstitialAdsShowRate, 0);
}

TEST_F(Facade, RewardedRequestsTryUnitsInOrderThenTheDefaultRewardedInterstitial) {
    Sdk::UnitBehaviour noFill;
    noFill.latency = 0;
    noFill.fill = false;
    sandbox().Ads().Set("rw-first", noFill);
    Start({{}, {"first", "second", "last"}, {"level", "default"}});
    auto shownUnit = [&] {
        for (const auto& u : mediation().Units())
            if (u.state == Sdk::AdMediationSandbox::UnitState::Showing) return u.adUnitId;
        return std::string(sandbox().FullScreen().Overlay() ? "rewarded interstitial" : "none");
    };
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("main_menu_gift", {}, {}));
    EXPECT_EQ(shownUnit(), "rw-second");  // the first one did not load
    Seconds(2);
    // The last rewarded unit is never tried by the interstitial-rewarded order.
    sandbox().Ads().Set("rw-second", noFill);
    settings->RewardedAds[1].rewardedAd.reset();
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[2].IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowInterstitialRewardedByOrder("continue", {}, {}));
    Frames(1);
    EXPECT_EQ(shownUnit(), "rewarded interstitial");
    Seconds(2);
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedInterstitialAds[1].IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("double_reward", {}, {}));
    EXPECT_EQ(shownUnit(), "rw-last");
    Seconds(2);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{
                              "rewarded_ad_show main_menu_gift",
                              "rewarded_ad_earned main_menu_gift",
                              "rewarded_interstitial_ad_earned continue",
                              "rewarded_interstitial_ad_earned continue",
                              "rewarded_ad_show double_reward",
                              "rewarded_ad_earned double_reward",
                          }));
}

TEST_F(Facade, NothingLoadedAnswersFalseWithoutMutingOrReporting) {
    Sdk::UnitBehaviour noFill;
    noFill.latency = 0;
    noFill.fill = false;
    sandbox().Ads().SetDefault(noFill);
    Start({{"a"}, {"a"}, {"default"}});
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "back_store"));
    EXPECT_FALSE(AdsHelper::ShowRewardedByOrder("buy_skin", {}, {}));
    EXPECT_FALSE(AdsHelper::ShowInterstitialRewardedByOrder("continue", {}, {}));
    EXPECT_FLOAT_EQ(Volume(), 1);
    EXPECT_TRUE(AdEvents().empty());
}

TEST_F(Facade, TheGameIsMutedWhileAnAdvertisementPlays) {
    Start({{"a"}, {"a"}, {}});
    ASSERT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "back_settings"));
    EXPECT_FLOAT_EQ(Volume(), 0);
    Seconds(2);
    EXPECT_FLOAT_EQ(Volume(), 1);
    EXPECT_EQ(AdEvents(), std::vector<std::string>{"interstitial_ad back_settings"});

    // A rewarded show with no close callback still unmutes at the close.
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[0].IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("extra_bullet", {}, {}));
    EXPECT_FLOAT_EQ(Volume(), 0);
    Seconds(2);
    EXPECT_FLOAT_EQ(Volume(), 1);

    // A display that fails inside the service unmutes too.
    Sdk::UnitBehaviour failing;
    failing.latency = 0;
    failing.displayFailure = "Ad expired";
    sandbox().Ads().Set("rw-a", failing);
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[0].IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("buy_skin", {}, {}));
    EXPECT_FLOAT_EQ(Volume(), 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Volume(), 1);

    // Muting off: the facade leaves the volume alone.
    AdsHelper::MuteWhenAdsLoaded = false;
    AdsHelper::MuteGameSound();
    EXPECT_FLOAT_EQ(Volume(), 1);
}

// An interstitial the service cannot display gives the sound back at once and its unit loads a
// fresh advertisement, so later requests are shown.
TEST_F(Facade, AnInterstitialThatFailsToDisplayUnmutesAndLoadsAgain) {
    Sdk::UnitBehaviour failing;
    failing.latency = 0;
    failing.displayFailure = "Ad expired";
    sandbox().Ads().Set("in-a", failing);
    Start({{"a"}, {}, {}});
    InterstitialAdUnit& unit = settings->InterstitialAds[0];
    ASSERT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "back_store"));
    EXPECT_FLOAT_EQ(Volume(), 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Volume(), 1);
    EXPECT_FALSE(sandbox().FullScreen().Busy());

    sandbox().Ads().Set("in-a", Sdk::UnitBehaviour{});
    ASSERT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowInterstitialByOrder(false, "back_store"));
    EXPECT_FLOAT_EQ(Volume(), 0);
    Seconds(7);
    EXPECT_FLOAT_EQ(Volume(), 1);
}

TEST_F(Facade, RegainingFocusRestoresTheSoundWhateverHappenedToTheAdvertisement) {
    Start({{"a"}, {}, {}});
    AdsHelper::MuteGameSound();
    runtime->SetFocused(false);
    EXPECT_FLOAT_EQ(Volume(), 0);
    runtime->SetFocused(true);
    EXPECT_FLOAT_EQ(Volume(), 1);
}

TEST_F(Facade, OnlyAShowWatchedToTheEndEarnsItsReward) {
    Sdk::UnitBehaviour early;
    early.latency = 0;
    early.duration = 1;
    early.closesEarly = true;
    for (const char* id : {"rw-a", "ri-default"}) sandbox().Ads().Set(id, early);
    Start({{}, {"a"}, {"default"}});
    struct Case {
        const char* name;
        std::function<bool(AdsHelper::Callback, AdsHelper::Callback)> show;
    };
    const Case cases[] = {
        {"rewarded", [](auto e, auto c) { return AdsHelper::ShowRewarded("a", "buy_skin", e, c); }},
        {"rewarded interstitial",
         [](auto e, auto c) { return AdsHelper::ShowInterstitialRewarded("default", "continue", e, c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int earned = 0, closed = 0;
        ASSERT_TRUE(c.show([&] { ++earned; }, [&] { ++closed; }));
        Seconds(2);
        EXPECT_EQ(earned, 0);
        EXPECT_EQ(closed, 1);
        EXPECT_FLOAT_EQ(Volume(), 1);
    }
}

// However a rewarded show ends (watched, closed early, or failing to display), its request ends
// once: the caller's close runs once on the main thread, after the reward when there was one; the
// sound comes back; and the unit is ready to be asked again.
TEST_F(Facade, EveryRewardedShowEndsItsRequestOnceAndTheUnitCanBeAskedAgain) {
    Start({{}, {"a"}, {"default"}});
    struct Kind {
        const char* name;
        std::function<bool()> loaded;
        std::function<bool(AdsHelper::Callback, AdsHelper::Callback)> show;
    };
    const Kind kinds[] = {
        {"rewarded", [&] { return settings->RewardedAds[0].IsLoaded(); },
         [](auto e, auto c) { return AdsHelper::ShowRewarded("a", "buy_skin", e, c); }},
        {"rewarded interstitial", [&] { return settings->RewardedInterstitialAds[0].IsLoaded(); },
         [](auto e, auto c) {
             return AdsHelper::ShowInterstitialRewarded("default", "continue", e, c);
         }},
    };
    Sdk::UnitBehaviour watched;
    watched.latency = 0;
    watched.duration = 1;
    Sdk::UnitBehaviour early = watched;
    early.closesEarly = true;
    Sdk::UnitBehaviour failing = watched;
    failing.displayFailure = "Ad expired";
    struct Outcome {
        const char* name;
        Sdk::UnitBehaviour behaviour;
        std::vector<std::string> heard;
    };
    // A failed display first: every later case needs the unit loaded again after it.
    const Outcome outcomes[] = {
        {"failed display", failing, {"closed"}},
        {"watched", watched, {"earned", "closed"}},
        {"closed early", early, {"closed"}},
        {"failed display again", failing, {"closed"}},
        {"watched after a failure", watched, {"earned", "closed"}},
    };
    for (const Kind& kind : kinds)
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(std::string(kind.name) + ", " + o.name);
            for (const char* id : {"rw-a", "ri-default"}) sandbox().Ads().Set(id, o.behaviour);
            ASSERT_TRUE(FramesUntil(kind.loaded, 60 * 5));
            SdkTest::Journal heard;
            ASSERT_TRUE(kind.show([&] { heard.Note("earned"); }, [&] { heard.Note("closed"); }));
            Seconds(3);
            EXPECT_EQ(heard.Whats(), o.heard);
            for (const auto& e : heard.Entries()) EXPECT_TRUE(e.onMain) << e.what;
            EXPECT_FLOAT_EQ(Volume(), 1);
            EXPECT_FALSE(sandbox().FullScreen().Busy());
        }
}

// A viewer who stays on a rewarded show after its reward: the show is not asked for again while
// it is up, and its request ends when it closes.
TEST_F(Facade, ARewardedShowLeftOpenAfterItsRewardIsNotAskedForAgainUntilItCloses) {
    Start({{}, {}, {"default"}});
    sandbox().SetViewer(Sdk::Viewer::Player);
    RewardedInterstitialAdUnit& unit = settings->RewardedInterstitialAds[0];
    ASSERT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }));
    std::vector<std::string> heard;
    ASSERT_TRUE(AdsHelper::ShowInterstitialRewarded(
        "default", "continue", [&] { heard.push_back("earned"); },
        [&] { heard.push_back("closed"); }));
    Seconds(4);  // earned after 1 s, and still up
    EXPECT_EQ(heard, std::vector<std::string>{"earned"});
    EXPECT_FALSE(unit.IsLoaded());
    EXPECT_FALSE(AdsHelper::ShowInterstitialRewardedByOrder("continue", {}, {}));
    sandbox().FullScreen().Close();
    Seconds(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_TRUE(FramesUntil([&] { return unit.IsLoaded(); }, 60 * 3));
    EXPECT_FALSE(log.Contains("Another full-screen ad is showing"));
}

// A service may report one show's reward more than once: the caller is paid once a show.
TEST_F(Facade, AShowsRewardIsPaidOnceHoweverOftenItIsReported) {
    Start({{}, {"a"}, {}});
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[0].IsLoaded(); }));
    int earned = 0;
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("buy_skin", [&] { ++earned; }, {}));
    settings->RewardedAds[0].OnUserEarnedReward.Invoke("coins", 1);
    settings->RewardedAds[0].OnUserEarnedReward.Invoke("coins", 1);
    EXPECT_EQ(earned, 1);
    Seconds(2);
    EXPECT_EQ(earned, 1);

    // The next show pays again.
    ASSERT_TRUE(FramesUntil([&] { return settings->RewardedAds[0].IsLoaded(); }));
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("buy_skin", [&] { ++earned; }, {}));
    settings->RewardedAds[0].OnUserEarnedReward.Invoke("coins", 1);
    EXPECT_EQ(earned, 2);
}

TEST_F(Facade, RemoveAdsTurnsOffWhatThePlayerDidNotAskFor) {
    Start({{"a"}, {"a"}, {"default"}});
    AdsManager::RemoveAds = true;
    // Interstitials: by order nothing is shown (and the counter stays); by id success is
    // reported and nothing shown.
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "back_store"));
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(true, "level_go_next"));
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(true, "level_go_next"));
    EXPECT_EQ(AdsHelper::InterstitialAdsShowRate, 0);
    EXPECT_TRUE(AdsHelper::ShowInterstitial("a", false, "back_store"));
    Frames(1);
    EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
    // The units still load; the rewarded formats, which the player asks for, still show.
    EXPECT_TRUE(settings->InterstitialAds[0].IsLoaded());
    ASSERT_TRUE(AdsHelper::ShowRewardedByOrder("main_menu_gift", {}, {}));
    Seconds(2);
    ASSERT_TRUE(AdsHelper::ShowInterstitialRewarded("default", "continue", {}, {}));
    Seconds(2);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"rewarded_ad_show main_menu_gift",
                                                    "rewarded_ad_earned main_menu_gift",
                                                    "rewarded_interstitial_ad_earned continue",
                                                    "rewarded_interstitial_ad_earned continue"}));
    // The mobile ads banner never loads and showing it reports success.
    BannerAdUnit banner;
    banner.AndroidAdId = "bv";
    banner.LoadAd();
    EXPECT_EQ(banner.AdBannerView, nullptr);
    EXPECT_TRUE(banner.ShowAd());
    EXPECT_EQ(banner.AdBannerView, nullptr);
}

TEST_F(Facade, TheStoredRemoveAdsStateHoldsBeforeThePurchaseListenerHasCopiedIt) {
    RemoveAdsBttn::SetRemoveAds(true);
    Start({{"a"}, {}, {}});
    EXPECT_FALSE(AdsManager::RemoveAds);
    EXPECT_FALSE(AdsHelper::ShowInterstitialByOrder(false, "exit_bttn"));
}

}  // namespace
}  // namespace AdsTest
