/*
 * Drives the mediation service through a headless runtime and checks what an app would hear from
 * it. Listeners turn each event into a line of text in a journal, along with its frame and whether
 * it came on the main thread. Tests give units a behaviour, call the service, step frames, and
 * compare the journal and the overlays on screen. Time is counted in frames, sixty to a second, so
 * a latency or duration becomes an exact frame number. The last test runs a whole scripted session
 * twice and expects identical journals.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/AdMediationSandbox.h"
#include "tests/platform/sdk/SdkFixture.h"

using namespace Sdk;
using SdkTest::Journal;

namespace {

// Hears what the app is told while an advertisement covers it.
class AppProbe : public Engine::Behaviour {
  public:
    // Null until the fixture assigns it straight after AddComponent; the callbacks use it
    // unchecked.
    Journal* journal = nullptr;
    void OnApplicationPause(bool paused) override {
        journal->Note(paused ? "app paused" : "app resumed");
    }
    void OnApplicationFocus(bool focused) override {
        journal->Note(focused ? "app focused" : "app unfocused");
    }
};

// Subscribes to the events that the full-screen formats share and prefixes each note with the
// format, so equal unit ids stay apart. The lambdas copy the format but hold the journal by
// reference, so the journal must live as long as events can be raised.
void Listen(AdMediation::FullScreenEvents& e, Journal& j, const std::string& format) {
    e.OnAdLoadedEvent += [&j, format](const std::string& id, const AdInfo&) {
        j.Note(format + " loaded " + id);
    };
    e.OnAdLoadFailedEvent += [&j, format](const std::string& id, const ErrorInfo& err) {
        j.Note(format + " load failed " + id + " " + std::to_string(err.Code) + " " + err.Message);
    };
    e.OnAdDisplayedEvent += [&j, format](const std::string& id, const AdInfo&) {
        j.Note(format + " displayed " + id);
    };
    e.OnAdDisplayFailedEvent += [&j, format](const std::string& id, const ErrorInfo& err,
                                             const AdInfo&) {
        j.Note(format + " display failed " + id + " " + std::to_string(err.Code) + " " +
               err.Message);
    };
    e.OnAdClickedEvent += [&j, format](const std::string& id, const AdInfo&) {
        j.Note(format + " clicked " + id);
    };
    e.OnAdHiddenEvent += [&j, format](const std::string& id, const AdInfo&) {
        j.Note(format + " hidden " + id);
    };
    e.OnAdRevenuePaidEvent += [&j, format](const std::string& id, const AdInfo& info) {
        // The suffix appears only when revenue is zero or less, so an exact match on "rewarded
        // revenue rw" also proves that the revenue was positive.
        j.Note(format + " revenue " + id + (info.Revenue > 0 ? "" : " (none)"));
    };
}

class MediationSandbox : public SdkTest::SdkFixture {
  protected:
    // The service belongs to the fixture's sandbox, which the base class provides before this
    // reference is bound. The subscriptions are made here, so a test's first call is already
    // recorded.
    MediationSandbox() : service(sandbox().MediationService()) {
        Listen(service.Interstitial, journal, "interstitial");
        Listen(service.Rewarded, journal, "rewarded");
        Listen(service.AppOpen, journal, "app open");
        // Listen does not cover rewards, so a granted reward gets its own note, such as "rewarded
        // reward rw coins 1".
        service.Rewarded.OnAdReceivedRewardEvent += [this](const std::string& id,
                                                           const Reward& r, const AdInfo&) {
            journal.Note("rewarded reward " + id + " " + r.Label + " " + std::to_string(r.Amount));
        };
        service.Banner.OnAdLoadedEvent += [this](const std::string& id, const AdInfo&) {
            journal.Note("banner loaded " + id);
        };
        service.Banner.OnAdLoadFailedEvent += [this](const std::string& id, const ErrorInfo& e) {
            journal.Note("banner load failed " + id + " " + e.Message);
        };
        // One lambda serves four events. It copies the pointer e and compares it with the
        // addresses of the service's events to find which word to write.
        for (auto* e : {&service.Banner.OnAdClickedEvent, &service.Banner.OnAdExpandedEvent,
                        &service.Banner.OnAdCollapsedEvent, &service.Banner.OnAdRevenuePaidEvent})
            *e += [this, e](const std::string& id, const AdInfo&) {
                const char* what = e == &service.Banner.OnAdClickedEvent    ? "clicked"
                                   : e == &service.Banner.OnAdExpandedEvent ? "expanded"
                                   : e == &service.Banner.OnAdCollapsedEvent ? "collapsed"
                                                                             : "revenue";
                journal.Note(std::string("banner ") + what + " " + id);
            };
        auto* probe = Engine::GameObject::Create("App")->AddComponent<AppProbe>();
        probe->journal = &journal;
    }

    // Loads `id` as a rewarded ad with `b` and steps until it has answered.
    void LoadRewarded(const std::string& id, const UnitBehaviour& b) {
        // The behaviour is set before the load, so that the load is answered by it.
        sandbox().Ads().Set(id, b);
        service.LoadRewardedAd(id);
        // A failed ASSERT leaves only this helper; the calling test carries on, so its own checks
        // must still hold up.
        ASSERT_TRUE(FramesUntil([&] { return service.IsRewardedAdReady(id); }));
    }
    // Gives the point to tap, in screen units. The layout is brought up to date first, as an
    // object created this frame may not have its final rectangle yet. The object must have a
    // RectTransform, because the cast is unchecked.
    Engine::Vector2 CentreOf(Engine::GameObject* go) {
        Engine::UI::UiSystem::UpdateLayout();
        auto r = Engine::UI::RectTransformUtility::ScreenRect(
            static_cast<Engine::RectTransform*>(go->transform()));
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    AdMediationSandbox& service;
};

TEST_F(MediationSandbox, InitialisesOnceOnItsOwnThreadAfterTheLatency) {
    UnitBehaviour slow;
    // Half a second is 30 frames: after 29 the service must not be ready, and after 31 it must be.
    slow.latency = 0.5f;
    sandbox().Ads().SetDefault(slow);
    service.OnSdkInitializedEvent += [this](const SdkConfiguration& c) {
        journal.Note(c.IsSuccessfullyInitialized ? "initialised" : "failed");
    };
    Engine::LogCapture log;
    service.InitializeSdk();  // no key yet: refused, with a reason
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 1u);
    service.SetSdkKey("opaque-key");
    service.InitializeSdk();
    // A repeated call while the first is under way must not raise a second event; the extra 60
    // frames below leave time for one to show up.
    service.InitializeSdk();
    Frames(29);
    EXPECT_FALSE(service.IsInitialized());
    Frames(2);
    EXPECT_TRUE(service.IsInitialized());
    Frames(60);
    auto entries = journal.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].what, "initialised");
    // The event comes off the main thread, so a listener cannot assume it may touch engine objects
    // directly.
    EXPECT_FALSE(entries[0].onMain);
}

TEST_F(MediationSandbox, LoadsAnswerAsTheUnitsBehaviourSays) {
    UnitBehaviour noFill, broken, slow;
    noFill.latency = broken.latency = 0;
    noFill.fill = false;
    broken.loadFailure = "Network timeout";
    slow.latency = 1;
    sandbox().Ads().Set("no", noFill);
    sandbox().Ads().Set("broken", broken);
    sandbox().Ads().Set("slow", slow);
    // No behaviour is set for "fill", so it takes the fixture's default, which has to answer
    // within the single frame stepped below.
    for (const char* id : {"fill", "no", "broken", "slow"}) service.LoadInterstitial(id);
    service.LoadInterstitial("fill");  // a second load while one is under way is a no-op
    Frames(1);
    EXPECT_TRUE(service.IsInterstitialReady("fill"));
    EXPECT_FALSE(service.IsInterstitialReady("no"));
    EXPECT_FALSE(service.IsInterstitialReady("slow"));
    // The match is exact: one "loaded fill" in spite of two calls, answers in the order of the
    // loads, and nothing yet for "slow". A missing fill reports 204, while a configured failure
    // reports -5001 with its own text.
    EXPECT_EQ(journal.Whats(), (std::vector<std::string>{
                                   "interstitial loaded fill",
                                   "interstitial load failed no 204 No Fill",
                                   "interstitial load failed broken -5001 Network timeout"}));
    for (const auto& e : journal.Entries()) EXPECT_FALSE(e.onMain) << e.what;
    // The one-second latency of "slow" takes 60 frames, and one has already passed.
    Frames(60);
    EXPECT_TRUE(service.IsInterstitialReady("slow"));
    EXPECT_FALSE(service.IsRewardedAdReady("fill"));  // formats keep their own units
}

TEST_F(MediationSandbox, AWatchedRewardedShowCoversTheAppThenRewardsAndCloses) {
    UnitBehaviour b;
    b.latency = 0;
    b.duration = 2;
    LoadRewarded("rw", b);
    // Drops the note of the load, so the exact lists below start with the show.
    journal.Clear();
    service.ShowRewardedAd("rw", "level_end");
    EXPECT_FALSE(service.IsRewardedAdReady("rw"));
    EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
    // Worked out before stepping: the show is requested in this frame and appears in the next.
    const long shownFrame = Engine::Time::frameCount() + 1;
    Frames(1);  // the overlay is up on the next frame
    ASSERT_NE(sandbox().FullScreen().Overlay(), nullptr);
    EXPECT_EQ(journal.Whats(), (std::vector<std::string>{"app unfocused", "app paused",
                                                         "rewarded displayed rw",
                                                         "rewarded revenue rw"}));
    // Two seconds are 120 frames counted from the frame of display; the extra one goes past the
    // closing frame.
    Frames(2 * 60 + 1);
    EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
    // The app is resumed and focused before the reward and the hidden event, the mirror image of
    // the order on opening.
    EXPECT_EQ(journal.Whats(),
              (std::vector<std::string>{"app unfocused", "app paused", "rewarded displayed rw",
                                        "rewarded revenue rw", "app resumed", "app focused",
                                        "rewarded reward rw coins 1", "rewarded hidden rw"}));
    EXPECT_EQ(journal.FrameOf("rewarded displayed rw"), shownFrame);
    EXPECT_EQ(journal.FrameOf("rewarded hidden rw"), shownFrame + 120);
    EXPECT_FALSE(service.IsRewardedAdReady("rw"));  // the ad is used up
}

TEST_F(MediationSandbox, ClosingEarlyForfeitsTheReward) {
    // The behaviour's viewer leaves halfway; a player taps the close button at once.
    UnitBehaviour early;
    early.latency = 0;
    early.duration = 2;
    early.closesEarly = true;
    LoadRewarded("early", early);
    service.ShowRewardedAd("early");
    const long shown = Engine::Time::frameCount() + 1;
    FramesUntil([&] { return journal.FrameOf("rewarded hidden early") >= 0; });
    // Half of the two seconds is one second, hence 60 frames after display.
    EXPECT_EQ(journal.FrameOf("rewarded hidden early"), shown + 60);

    // This viewer would stay the full two seconds, so a close within a few frames can only come
    // from the tap.
    UnitBehaviour watches = early;
    watches.closesEarly = false;
    LoadRewarded("tapped", watches);
    service.ShowRewardedAd("tapped");
    Frames(2);
    Engine::GameObject* overlay = sandbox().FullScreen().Overlay();
    ASSERT_NE(overlay, nullptr);
    // The button is looked up by name, so renaming that child of the overlay breaks this test.
    Engine::Transform* close = overlay->transform()->Find("Close");
    ASSERT_NE(close, nullptr);
    rt.inputSource.Tap(CentreOf(close->gameObject()));
    Frames(2);
    EXPECT_GE(journal.FrameOf("rewarded hidden tapped"), 0);
    // The trailing space matters: "rewarded hidden early" does not contain "reward ", but a
    // granted reward's "rewarded reward early" does.
    for (const auto& what : journal.Whats()) EXPECT_EQ(what.find("reward "), std::string::npos);
}

TEST_F(MediationSandbox, ATapOnTheAdvertisementIsAClick) {
    service.LoadInterstitial("in");
    Frames(1);
    service.ShowInterstitial("in");
    Frames(2);
    ASSERT_NE(sandbox().FullScreen().Overlay(), nullptr);
    // Here 270 is the horizontal middle of the screen, the same centre that the banner test
    // measures.
    rt.inputSource.Tap(Engine::Vector2(270, 300));
    Frames(2);
    EXPECT_GE(journal.FrameOf("interstitial clicked in"), 0);
    FramesUntil([&] { return journal.FrameOf("interstitial hidden in") >= 0; });
}

// A show asked for is on top from then on: a back key in the frame it comes up closes it too.
TEST_F(MediationSandbox, TheBackKeyClosesWhatCoversTheAppAndNeverReachesTheGame) {
    auto* probe = Engine::GameObject::Create("Game")->AddComponent<SdkTest::BackProbe>();
    UnitBehaviour watched;
    watched.latency = 0;
    // Thirty seconds are 1800 frames, so a close within the four allowed below must come from the
    // back key.
    watched.duration = 30;
    for (bool comingUp : {false, true}) {
        SCOPED_TRACE(comingUp ? "in the frame it comes up" : "once it is up");
        // A separate id for each pass keeps the first pass's hidden note from satisfying the
        // second wait.
        const std::string id = comingUp ? "rw2" : "rw";
        LoadRewarded(id, watched);
        service.ShowRewardedAd(id);
        if (!comingUp) {
            Frames(2);
            ASSERT_NE(sandbox().FullScreen().Overlay(), nullptr);
        }
        // In the second pass no frame has run since the show, so the key arrives before the
        // overlay exists.
        rt.inputSource.Back();
        EXPECT_TRUE(FramesUntil([&] { return journal.FrameOf("rewarded hidden " + id) >= 0; }, 4));
        EXPECT_EQ(sandbox().FullScreen().Overlay(), nullptr);
    }
    for (const auto& what : journal.Whats()) EXPECT_EQ(what.find("reward "), std::string::npos);

    service.ShowMediationDebugger();
    Frames(2);
    ASSERT_TRUE(service.DebuggerShown());
    rt.inputSource.Back();
    Frames(2);
    EXPECT_FALSE(service.DebuggerShown());
    // Three back keys have been pressed so far, two for advertisements and one for the debugger,
    // and the game has seen none.
    EXPECT_EQ(probe->backs, 0);

    rt.inputSource.Back();  // nothing covers the app: the game has the key again
    Frames(1);
    EXPECT_EQ(probe->backs, 1);
}

// The order of the shows matters. The first two fail without taking the screen, "one" then takes
// it, and "two" is turned away because of that.
TEST_F(MediationSandbox, DisplayFailuresAreReportedWithTheirReason) {
    UnitBehaviour failing;
    failing.latency = 0;
    failing.displayFailure = "Ad expired";
    sandbox().Ads().Set("bad", failing);
    for (const char* id : {"bad", "one", "two"}) service.LoadInterstitial(id);
    Frames(1);
    journal.Clear();
    service.ShowInterstitial("bad");
    service.ShowInterstitial("nothing-loaded");
    service.ShowInterstitial("one");
    service.ShowInterstitial("two");  // one at a time
    Frames(1);
    const std::vector<std::string> failures = {
        "interstitial display failed bad -4205 Ad expired",
        "interstitial display failed nothing-loaded -24 Ad not ready",
        "interstitial display failed two -23 Another fullscreen ad is already showing"};
    auto whats = journal.Whats();
    // Looks each line up rather than comparing the whole journal, which also holds the events of
    // "one" being shown.
    for (const auto& f : failures)
        EXPECT_NE(std::find(whats.begin(), whats.end(), f), whats.end()) << f;
    // A failed display uses the ad up, whereas one refused because the screen was taken stays
    // ready for a later show.
    EXPECT_FALSE(service.IsInterstitialReady("bad"));
    EXPECT_TRUE(service.IsInterstitialReady("two"));
}

TEST_F(MediationSandbox, BannersAreDrawnAtTheirPositionWhileLoadedAndShown) {
    service.CreateBanner("bn", AdViewPosition::BottomCenter);
    service.SetBannerExtraParameter("bn", "adaptive_banner", "false");
    service.SetBannerBackgroundColor("bn", RgbaColor{0, 0, 0, 1});
    service.ShowBanner("bn");
    EXPECT_EQ(service.BannerOverlayOf("bn"), nullptr);  // nothing until it has loaded
    Frames(2);
    EXPECT_EQ(journal.Whats(), (std::vector<std::string>{"banner loaded bn", "banner revenue bn"}));
    Engine::GameObject* overlay = service.BannerOverlayOf("bn");
    ASSERT_NE(overlay, nullptr);
    Engine::UI::UiSystem::UpdateLayout();
    // Measures the child named "Banner", not the overlay object that holds it.
    auto rect = Engine::UI::RectTransformUtility::ScreenRect(
        static_cast<Engine::RectTransform*>(overlay->transform()->Find("Banner")));
    EXPECT_NEAR(rect.y, 0, 0.5f);                    // on the bottom edge
    EXPECT_NEAR(rect.x + rect.width / 2, 270, 0.5f);  // centred
    // 320 times 1.5 is 480; centred on 270, the banner runs from 30 to 510.
    EXPECT_NEAR(rect.width, 480, 0.5f);               // 320 dp at 1.5 units a dp
    // The banner stands on the bottom edge, where y is 0, so half its height is its middle.
    rt.inputSource.Tap(Engine::Vector2(270, rect.height / 2));
    Frames(2);
    EXPECT_GE(journal.FrameOf("banner collapsed bn"), journal.FrameOf("banner clicked bn"));
    // Hiding removes the overlay but not the banner itself: ShowBanner brings it back without
    // another CreateBanner.
    service.HideBanner("bn");
    Frames(1);
    EXPECT_EQ(service.BannerOverlayOf("bn"), nullptr);
    service.ShowBanner("bn");
    Frames(1);
    EXPECT_NE(service.BannerOverlayOf("bn"), nullptr);
    service.DestroyBanner("bn");
    Frames(1);
    EXPECT_EQ(service.BannerOverlayOf("bn"), nullptr);
}

TEST_F(MediationSandbox, AFailedBannerIsTriedAgainLater) {
    UnitBehaviour noFill;
    noFill.latency = 0;
    noFill.fill = false;
    sandbox().Ads().Set("bn", noFill);
    // Creating a banner starts its load; the failure below arrives without any call to ShowBanner.
    service.CreateBanner("bn", AdViewPosition::TopCenter);
    Frames(2);
    EXPECT_EQ(journal.Whats(), (std::vector<std::string>{"banner load failed bn No Fill"}));
    noFill.fill = true;
    // Changing the unit's behaviour starts no load by itself. The service's own retry picks it up,
    // about 30 seconds (1800 frames) after the failure.
    sandbox().Ads().Set("bn", noFill);
    Frames(30 * 60);
    EXPECT_GE(journal.FrameOf("banner loaded bn"), 30 * 60);
}

TEST_F(MediationSandbox, TheDebuggerListsUnitsAndKeepsTheKeyToItself) {
    service.SetSdkKey("secret-sdk-key-0123456789");
    service.LoadRewardedAd("rw-unit");
    service.ShowMediationDebugger();
    Frames(2);
    ASSERT_TRUE(service.DebuggerShown());
    std::string shown;
    // Gathers the text of every active object in the runtime, skipping empty slots and hidden
    // objects, so the check does not depend on how the debugger is laid out.
    for (auto& o : rt.Objects())
        if (auto* t = o && o->ActiveInHierarchy() ? o->GetComponent<Engine::UI::Text>() : nullptr)
            shown += t->text + "\n";
    EXPECT_NE(shown.find("rewarded  rw-unit  ready"), std::string::npos) << shown;
    // Searches for the start of the key only, so a shortened form that kept its beginning would be
    // found as well.
    EXPECT_EQ(shown.find("secret"), std::string::npos);
}

// One scripted session: what it reports, with frame numbers.
std::vector<SdkTest::Entry> Session() {
    // Folder, runtime and journal are new for each call, so no file or frame count carries over
    // from one session to the next.
    SdkTest::ScratchDataDir data;
    App::HeadlessRuntime rt;
    Journal journal;
    Sdk::Sandbox& s = Sdk::Sandbox::Current();
    AdMediationSandbox& m = s.MediationService();
    Listen(m.Rewarded, journal, "rewarded");
    Listen(m.Interstitial, journal, "interstitial");
    m.SetSdkKey("k");
    // The handlers drive the session from here: initialising loads both ads, the rewarded one is
    // shown once loaded, and its closing shows the interstitial.
    m.OnSdkInitializedEvent += [&](const SdkConfiguration&) {
        journal.Note("initialised");
        m.LoadRewardedAd("rw");
        m.LoadInterstitial("in");
    };
    m.Rewarded.OnAdLoadedEvent += [&](const std::string& id, const AdInfo&) {
        m.ShowRewardedAd(id);
    };
    // Waits for the hidden event because a second full-screen ad is refused while one is still
    // showing.
    m.Rewarded.OnAdHiddenEvent += [&](const std::string&, const AdInfo&) {
        m.ShowInterstitial("in");
    };
    m.InitializeSdk();
    rt.StepFrames(600, SdkTest::kFrame);
    return journal.Entries();
}

TEST(MediationSandboxRuns, RepeatFrameForFrame) {
    auto first = Session();
    // Two sessions that reported nothing would also be equal, so a minimum is required first. The
    // full chain gives nine notes: one for initialising, then loaded, displayed, revenue and
    // hidden for each of the two ads.
    EXPECT_GE(first.size(), 8u);
    EXPECT_EQ(first, Session());
}

}  // namespace
