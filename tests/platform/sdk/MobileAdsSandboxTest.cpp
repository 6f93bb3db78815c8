/*
 * Drives the sandbox's mobile ads service in a headless runtime: initialisation, rewarded
 * interstitial ads that load, fail, show or refuse to show, and banner views. Callbacks note short
 * texts in the fixture's journal, and the tests step frames and compare those texts in order.
 * Behaviour for an ad id is set before that id is loaded; other ids use the fixture's default of
 * no latency and a duration of 1.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/MobileAdsSandbox.h"
#include "tests/platform/sdk/SdkFixture.h"

using namespace Sdk;

namespace {

class MobileAdsSandboxTest : public SdkTest::SdkFixture {
  protected:
    // The base class is constructed before this member, so the runtime is already there when the
    // sandbox is asked for its service.
    MobileAdsSandbox& service = sandbox().MobileAdsService();

    // Steps frames until the load callback has run, 600 at most, and hands back the ad. Null means
    // an error or no answer in that time; the journal tells which, as an answer leaves a note.
    std::shared_ptr<RewardedInterstitialAd> Load(const std::string& id) {
        std::shared_ptr<RewardedInterstitialAd> loaded;
        bool answered = false;
        service.LoadRewardedInterstitialAd(id, AdRequest{},
                                           [&](std::shared_ptr<RewardedInterstitialAd> ad,
                                               const AdError* error) {
                                               journal.Note(error ? "load error " + error->Message
                                                                  : "loaded");
                                               loaded = ad;
                                               answered = true;
                                           });
        FramesUntil([&] { return answered; });
        return loaded;
    }
    void Listen(RewardedInterstitialAd& ad) {
        ad.OnAdDidPresentFullScreenContent += [this](const void*, const EventArgs&) {
            journal.Note("presented");
        };
        ad.OnAdDidDismissFullScreenContent += [this](const void*, const EventArgs&) {
            journal.Note("dismissed");
        };
        ad.OnAdFailedToPresentFullScreenContent += [this](const void*,
                                                          const AdErrorEventArgs& e) {
            journal.Note("failed to present: " + e.Error.Message);
        };
    }
};

TEST_F(MobileAdsSandboxTest, InitialisationCompletesOnTheServicesThread) {
    service.SetRequestConfiguration({{"device-a", "device-b"}});
    service.Initialize([this](const InitializationStatus& status) {
        journal.Note(status.AdapterStatusMap.empty() ? "no adapters" : "initialised");
    });
    Frames(1);
    auto entries = journal.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].what, "initialised");
    // `onMain` is worked out when the note is made, so this shows that the callback itself ran as
    // the service's work, whichever thread that was.
    EXPECT_FALSE(entries[0].onMain);
    EXPECT_EQ(service.GetRequestConfiguration().TestDeviceIds.size(), 2u);
}

TEST_F(MobileAdsSandboxTest, LoadErrorsReachTheCallback) {
    UnitBehaviour noFill, broken;
    noFill.latency = broken.latency = 0;
    noFill.fill = false;
    broken.loadFailure = "Internal error";
    sandbox().Ads().Set("none", noFill);
    sandbox().Ads().Set("broken", broken);
    EXPECT_EQ(Load("none"), nullptr);
    EXPECT_EQ(Load("broken"), nullptr);
    EXPECT_EQ(journal.Whats(),
              (std::vector<std::string>{"load error No fill.", "load error Internal error"}));
}

TEST_F(MobileAdsSandboxTest, AShownAdPresentsRewardsAndIsDismissedOnce) {
    auto ad = Load("ri");
    ASSERT_NE(ad, nullptr);
    Listen(*ad);
    journal.Clear();
    ad->Show([this](const GrantedReward& r) {
        journal.Note("reward " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
    });
    Frames(1);
    EXPECT_NE(sandbox().FullScreen().Overlay(), nullptr);
    // With a duration of 1 second at 60 frames a second the ad is over after about 60 frames; 1 +
    // 61 = 62 leave a little room.
    Frames(61);
    EXPECT_EQ(journal.Whats(),
              (std::vector<std::string>{"presented", "reward Reward 1", "dismissed"}));
    for (const auto& e : journal.Entries()) EXPECT_FALSE(e.onMain) << e.what;
    // An ad object is good for one showing: a second `Show` reports through the failure event, to
    // the listeners attached before the first.
    ad->Show(nullptr);
    Frames(1);
    EXPECT_EQ(journal.Whats().back(), "failed to present: The ad has already been shown.");
}

TEST_F(MobileAdsSandboxTest, ADisplayFailureIsReportedAsAFailedPresentation) {
    UnitBehaviour failing;
    failing.latency = 0;
    // Only the display fails here, so the load still yields an ad and the error appears at `Show`.
    failing.displayFailure = "Ad expired";
    sandbox().Ads().Set("ri", failing);
    auto ad = Load("ri");
    ASSERT_NE(ad, nullptr);
    Listen(*ad);
    ad->Show(nullptr);
    Frames(2);
    EXPECT_EQ(journal.Whats().back(), "failed to present: Ad expired");
    EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
}

TEST_F(MobileAdsSandboxTest, BannerViewsAreDrawnWhileLoadedAndShown) {
    auto view = service.CreateBannerView("bv", AdSize{320, 100}, AdPosition::Top);
    view->OnAdLoaded += [this](const void*, const EventArgs&) { journal.Note("loaded"); };
    view->OnAdOpening += [this](const void*, const EventArgs&) { journal.Note("opening"); };
    view->OnAdClosed += [this](const void*, const EventArgs&) { journal.Note("closed"); };
    view->LoadAd({});
    view->Show();
    Frames(2);
    Engine::GameObject* overlay = service.BannerOverlayOf(*view);
    ASSERT_NE(overlay, nullptr);
    Engine::UI::UiSystem::UpdateLayout();
    auto rect = Engine::UI::RectTransformUtility::ScreenRect(
        static_cast<Engine::RectTransform*>(overlay->transform()->Find("Banner")));
    EXPECT_NEAR(rect.y + rect.height, 960, 0.5f);  // on the top edge
    // A height of 100 comes out as 150 on screen, a scale of 1.5. With y counted upwards the
    // banner spans 810 to 960, and the tap below lands halfway, at 885.
    EXPECT_NEAR(rect.height, 150, 0.5f);
    rt.inputSource.Tap(Engine::Vector2(270, 960 - rect.height / 2));
    Frames(2);
    EXPECT_EQ(journal.Whats(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    view->Destroy();
    Frames(1);
    EXPECT_EQ(service.BannerOverlayOf(*view), nullptr);
}

}  // namespace
