// The ad units: which thread their events reach game code on, reloads after a close, retries of
// failed loads, the rewarded-interstitial close rule and the cap on shows.
#include <map>
#include <thread>

#include "tests/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using SdkTest::Journal;

// Journal entries record what happened and whether it was noted on the main thread, which is how
// the first test tells the two kinds of event apart.
class AdUnits : public AdsFixture {
  protected:
    Journal journal;
};

TEST_F(AdUnits, UnitEventsReachGameCodeOnTheMainThreadWhereTheyShould) {
    // The three lists name the interstitial, rewarded and rewarded-interstitial units, in that
    // order.
    auto s = MakeSettings({{"in"}, {"rw"}, {"default"}});
    RewardedAdUnit& rw = s->RewardedAds[0];
    InterstitialAdUnit& in = s->InterstitialAds[0];
    RewardedInterstitialAdUnit& ri = s->RewardedInterstitialAds[0];
    // The load handlers go on before Start, because the units have already loaded by the time it
    // returns.
    rw.OnAdLoaded += [&] { journal.Note("rewarded loaded"); };
    in.OnAdLoaded += [&] { journal.Note("interstitial loaded"); };
    ri.OnAdLoaded += [&] { journal.Note("rewarded-interstitial loaded"); };
    Start(s);
    ASSERT_TRUE(rw.IsLoaded() && in.IsLoaded() && ri.IsLoaded());

    rw.OnAdOpened += [&] { journal.Note("rewarded opened"); };
    // Listens to the same opening one level lower, on the mediation object itself, which exists
    // only after Start. The unit's event is expected on the main thread and this one off it, so
    // the hand-over must happen inside the unit.
    rw.rewardedAd->events().OnAdOpened += [&] { journal.Note("mediation rewarded opened"); };
    ASSERT_TRUE(AdsManager::ShowRewarded(
        "rw", [&] { journal.Note("rewarded reward"); }, [&] { journal.Note("rewarded closed"); }));
    Seconds(1.2f);
    in.OnAdOpened += [&] { journal.Note("interstitial opened"); };
    in.OnAdClosed += [&] { journal.Note("interstitial closed"); };
    ASSERT_TRUE(AdsManager::ShowInterstitial("in"));
    Seconds(1.2f);
    ri.OnAdOpened += [&] { journal.Note("rewarded-interstitial opened"); };
    RewardedInterstitialAdUnit* shown = nullptr;
    ASSERT_TRUE(AdsManager::ShowRewardedInterstitial(
        "default", shown, [&] { journal.Note("rewarded-interstitial reward"); }, {}));
    EXPECT_EQ(shown, &ri);
    Seconds(1.2f);

    // The units of the mediation service hand every event over; the rewarded-interstitial unit
    // only its reward.
    const std::map<std::string, bool> onMain = {
        {"rewarded loaded", true},
        {"interstitial loaded", true},
        {"rewarded-interstitial loaded", false},
        {"mediation rewarded opened", false},
        {"rewarded opened", true},
        {"rewarded reward", true},
        {"rewarded closed", true},
        {"interstitial opened", true},
        {"interstitial closed", true},
        {"rewarded-interstitial opened", false},
        {"rewarded-interstitial reward", true},
    };
    std::map<std::string, int> seen;
    for (const auto& e : journal.Entries()) {
        ++seen[e.what];
        // Stops on a name the table lacks before at() would throw for it.
        ASSERT_TRUE(onMain.count(e.what)) << e.what;
        EXPECT_EQ(e.onMain, onMain.at(e.what)) << e.what;
    }
    // The loop above checks only what was noted, so an event that never fired would go unnoticed
    // without this count. At least one is asked, since some events come more than once.
    for (const auto& [what, main] : onMain) EXPECT_GE(seen[what], 1) << what;
    EXPECT_EQ(seen["interstitial opened"], 2);  // at the request, and when displayed
}

TEST_F(AdUnits, AfterACloseTheUnitReloadsAndDropsEveryCallersHandler) {
    Start({{}, {"rw"}, {}});
    RewardedAdUnit& rw = settings->RewardedAds[0];
    int firstCloses = 0, secondCloses = 0;
    // Attached once to the unit itself. The final count of 1 after two closes shows that the unit
    // dropped it.
    rw.OnAdClosed += [&] { Engine::Debug::Log("caller close"); };
    ASSERT_TRUE(AdsManager::ShowRewarded("rw", {}, [&] { ++firstCloses; }));
    FramesUntil([&] { return firstCloses == 1; });
    // The caller's handler runs at the close, before the unit's own reload.
    auto messages = log.Messages(Engine::LogType::Info);
    // Gives a message's position in the log, or the size of the list when it is absent, so a
    // missing "caller close" fails the comparison below.
    auto at = [&](const std::string& m) {
        return std::find(messages.begin(), messages.end(), m) - messages.begin();
    };
    EXPECT_LT(at("caller close"), at("[RewardedAdUnit]: ReLoadAd()"));
    auto* firstObject = rw.rewardedAd.get();
    // The looks at 0.4 s and then 0.6 s after the close bracket the reload delay from both sides.
    Seconds(0.4f);
    EXPECT_EQ(rw.rewardedAd.get(), firstObject);
    Seconds(0.2f);
    EXPECT_NE(rw.rewardedAd.get(), firstObject);  // a fresh object 0.5 s after the close
    ASSERT_TRUE(FramesUntil([&] { return rw.IsLoaded(); }));
    ASSERT_TRUE(AdsManager::ShowRewarded("rw", {}, [&] { ++secondCloses; }));
    FramesUntil([&] { return secondCloses == 1; });
    // Leaves time for a stale first handler to run before its count is checked.
    Seconds(1);
    EXPECT_EQ(firstCloses, 1);
    EXPECT_EQ(log.Count("caller close"), 1);
}

// The two formats of the mediation service, each retried on its own.
class Retries : public AdUnits, public ::testing::WithParamInterface<bool /*rewarded*/> {};

TEST_P(Retries, FailedLoadsAreRetriedAfterGrowingDelaysUntilOneSucceeds) {
    const bool rewarded = GetParam();
    Sdk::UnitBehaviour noFill;
    // With no latency a load fails at once, so the gaps between failures are the retry delays
    // alone.
    noFill.latency = 0;
    noFill.fill = false;
    // The service knows a unit by its format prefix and name: unit "u" started below loads as
    // "rw-u" or "in-u".
    const std::string unitId = rewarded ? "rw-u" : "in-u";
    sandbox().Ads().Set(unitId, noFill);
    std::vector<double> failures;
    auto& events = rewarded ? mediation().Rewarded : mediation().Interstitial;
    events.OnAdLoadFailedEvent += [&](const std::string& id, const Sdk::ErrorInfo&) {
        if (id == unitId) failures.push_back(Engine::Time::time());
    };
    Start(rewarded ? Units{{}, {"u"}, {}} : Units{{"u"}, {}, {}});
    // Seven failures give the six gaps checked below. With the first at 0 s the others come at
    // about 2, 6, 14, 30, 62 and 94 s: the wait doubles up to 32 s and then stays there.
    FramesUntil([&] { return failures.size() == 7; });
    // Must stop the test here if the wait ended early, since the loop indexes up to failures[6].
    ASSERT_EQ(failures.size(), 7u);
    const double expected[] = {2, 4, 8, 16, 32, 32};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 2 * kFrame) << i;
    // A success resets the count: the next failure waits 2 s again.
    Sdk::UnitBehaviour fills;
    fills.latency = 0;
    sandbox().Ads().Set(unitId, fills);
    FramesUntil([&] { return rewarded ? settings->RewardedAds[0].IsLoaded()
                                      : settings->InterstitialAds[0].IsLoaded(); });
    EXPECT_EQ(rewarded ? settings->RewardedAds[0].retryAttempts
                       : settings->InterstitialAds[0].retryAttempts,
              0);
}

INSTANTIATE_TEST_SUITE_P(Formats, Retries, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Rewarded" : "Interstitial");
});

// A mobile ads service the test drives by hand, to order the reward and the dismissal.
class HandDrivenMobileAds : public Sdk::MobileAds {
  public:
    struct Ad : Sdk::RewardedInterstitialAd {
        std::function<void(const Sdk::GrantedReward&)> reward;
        // Only keeps the callback: no reward and no dismissal follows until the test raises them.
        void Show(std::function<void(const Sdk::GrantedReward&)> onReward) override {
            reward = std::move(onReward);
        }
        void Destroy() override {}
    };
    void Initialize(std::function<void(const Sdk::InitializationStatus&)> done) override {
        done({});
    }
    void SetRequestConfiguration(const Sdk::RequestConfiguration&) override {}
    void LoadRewardedInterstitialAd(const std::string&, const Sdk::AdRequest&,
                                    LoadCallback callback) override {
        // Each load makes a new ad and answers within the call, so the count and the ad are up to
        // date as soon as a unit has asked.
        ++loads;
        ad = std::make_shared<Ad>();
        callback(ad, nullptr);
    }
    std::shared_ptr<Sdk::BannerView> CreateBannerView(const std::string&, Sdk::AdSize,
                                                      Sdk::AdPosition) override {
        return nullptr;
    }
    int loads = 0;
    std::shared_ptr<Ad> ad;
};

TEST_F(AdUnits, ARewardedInterstitialClosesOnlyWhenDismissedWithoutItsReward) {
    auto service = std::make_shared<HandDrivenMobileAds>();
    // Installed before Start, so that the units load through this service and the single load
    // asserted below is counted.
    Sdk::MobileAds::Install(service);
    Start({{}, {}, {"default"}});
    ASSERT_EQ(service->loads, 1);

    struct Case {
        const char* name;
        float rewardAfterDismissal;  // seconds; negative: the reward comes first; NaN: none
        int rewards, closes;
    };
    const Case cases[] = {
        {"reward, then dismissal", -1, 1, 0},
        {"reward 0.05 s after the dismissal", 0.05f, 1, 0},
        {"dismissal without a reward", std::nanf(""), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int rewards = 0, closes = 0;
        // Every case leaves one more load behind, so the count is compared with its own start: the
        // first case goes from 1 to 2, the second from 2 to 3.
        const int loadsBefore = service->loads;
        RewardedInterstitialAdUnit* shown = nullptr;
        ASSERT_TRUE(AdsManager::ShowRewardedInterstitial(
            "default", shown, [&] { ++rewards; }, [&] { ++closes; }));
        // Held by the test because the reload replaces service->ad with a new object.
        auto ad = service->ad;
        // NaN is neither below nor above zero, so in the last case both this test and the one
        // after the dismissal fail and no reward is given.
        if (c.rewardAfterDismissal < 0) ad->reward({"coins", 1});
        ad->OnAdDidDismissFullScreenContent.Raise(ad.get(), {});
        if (c.rewardAfterDismissal > 0) {
            Seconds(c.rewardAfterDismissal);
            ad->reward({"coins", 1});
        }
        // Long enough for the unit to give up waiting for a late reward: one at 0.05 s still
        // prevents the close, none at all leads to it.
        Seconds(0.2f);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, c.closes);
        // One reload, 1 s after the reward or after the reward-less close.
        Seconds(0.7f);
        // About 0.9 s after the reward or the reward-less dismissal, still too early for the
        // reload; 0.4 s later it must have happened.
        EXPECT_EQ(service->loads, loadsBefore);
        Seconds(0.4f);
        EXPECT_EQ(service->loads, loadsBefore + 1);
        // A unit that reloaded for both the reward and the dismissal, or closed late, would show
        // up in these further two seconds.
        Seconds(2);
        EXPECT_EQ(service->loads, loadsBefore + 1);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closes, c.closes);
    }
}

TEST_F(AdUnits, CappedUnitsCountShowsWhenTheyStart) {
    auto s = MakeSettings({{}, {"rw"}, {}});
    s->RewardedAds[0].EnforceCapping = true;
    s->RewardedAds[0].MaxAdsPerSession = 2;
    Start(s);
    RewardedAdUnit& rw = settings->RewardedAds[0];
    for (int shown = 0; shown < 2; ++shown) {
        ASSERT_TRUE(FramesUntil([&] { return rw.IsLoaded(); }));
        EXPECT_TRUE(rw.ShowAd());
        // Read straight after ShowAd, with no frame in between, so the show is counted at its
        // start and not at its close.
        EXPECT_EQ(rw.adsDisplayed, shown + 1);
        Seconds(2);
    }
    // The third ad is loaded, so the refusal that follows comes from the cap of 2 and not from a
    // missing ad.
    ASSERT_TRUE(FramesUntil([&] { return rw.IsLoaded(); }));
    EXPECT_FALSE(rw.ShowAd());
}

TEST_F(AdUnits, ShowingBeforeTheAdHasLoadedRefusesQuietly) {
    Sdk::UnitBehaviour slow;
    slow.latency = 1;
    sandbox().Ads().SetDefault(slow);
    Start({{"in"}, {"rw"}, {}});
    Seconds(1);  // the services are up; the units are still loading
    // Drops what start-up logged, so the emptiness check covers just the two refused calls.
    log.Clear();
    EXPECT_FALSE(settings->InterstitialAds[0].ShowAd());
    EXPECT_FALSE(settings->RewardedAds[0].ShowAd());
    EXPECT_TRUE(log.Entries().empty());
    // Outlasts the rest of the 1 s load. The same call then succeeds, so the earlier refusal did
    // not block the unit.
    Seconds(1.2f);
    EXPECT_TRUE(settings->RewardedAds[0].ShowAd());
}

}  // namespace
}  // namespace AdsTest
