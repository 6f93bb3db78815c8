/*
 * Runs the analytics, push and social services on a headless runtime and checks the events and log
 * lines they leave. AnalyticsMan passes an event to the engine service straight away and to the
 * mobile service once FirebaseManager has found it available; the manager's Init then starts push
 * as well. EventsOf reads events back from a file in the data folder, so they outlive Relaunch,
 * while log lines stay in the fixture's capture until a test clears it. Delays are set before the
 * singleton is created, and Relaunch puts them back to zero.
 */
#include <regex>

#include "platform/engine/GameObject.h"
#include "platform/sdk/Social.h"
#include "services/AnalyticsMan.h"
#include "services/CloudMessaging.h"
#include "services/FacebookAppInit.h"
#include "services/FirebaseManager.h"
#include "ServicesFixture.h"

namespace ServicesTest {
namespace {

using Engine::LogType;
using Kelvo::AnalyticsMan;
using Kelvo::Firebase::CloudMessaging;
using Kelvo::Firebase::FirebaseManager;
using Kelvo::Generics::Singleton;
using Sdk::DependencyStatus;
using Sdk::MobileAnalytics;
using Sdk::PushNotifications;

using Analytics = ServicesFixture;

// EventsOf compares these names with the "service" field of each recorded event, which separates
// the two copies of one LogEvent call.
const char* kMobile = MobileAnalytics::kService;
const char* kEngine = Sdk::EngineAnalytics::kService;

TEST_F(Analytics, EventsReachTheMobileServiceOnlyOnceItsCheckHasReportedItAvailable) {
    // Replaces the zero delay from SetUp, opening a window in which events arrive while the check
    // is unfinished.
    MobileAnalytics::SetDependencyCheck(DependencyStatus::Available, 0.5);
    // The first event brings the start-up holder to life; its check is still running.
    AnalyticsMan::LogEvent("bttn_click", "value", "play");
    EXPECT_EQ(log.Count("A New Instance of [FirebaseManager] Created."), 1);
    auto* manager = Singleton<FirebaseManager>::Instance();
    EXPECT_TRUE(manager->IsCheckingDependency());
    // 24 frames at 60 per second, short of the 0.5 s check; the next 12 frames bring the total to
    // 0.6 s and complete it.
    Seconds(0.4f);
    AnalyticsMan::LogEvent("bttn_click", "value", "store");
    EXPECT_TRUE(EventsOf(kMobile).empty());
    Seconds(0.2f);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(manager->IsInitialized());
    AnalyticsMan::LogEvent("bttn_click", "value", "settings");
    // Events sent before the service was ready are dropped for it, not queued: "play" and "store"
    // never turn up here, though the engine service holds all three.
    EXPECT_EQ(EventsOf(kMobile), std::vector<std::string>{"bttn_click {\"value\":\"settings\"}"});
    EXPECT_EQ(EventsOf(kEngine).size(), 3u);
}

TEST_F(Analytics, AnUnavailableServiceIsLoggedTwiceAndLeavesEveryEventToTheEngineService) {
    MobileAnalytics::SetDependencyCheck(DependencyStatus::UnavailableUpdating, 0);
    Singleton<FirebaseManager>::Instance();
    Seconds(1);
    AnalyticsMan::LogEvent("remove_ads_restore");
    Seconds(1);
    AnalyticsMan::LogEvent("premium_skin_restore", "value", 1);
    EXPECT_TRUE(EventsOf(kMobile).empty());
    EXPECT_EQ(EventsOf(kEngine).size(), 2u);
    // Two different lines report the failure, one for the check and one from Init. Each count
    // stays at 1 although two seconds and two events go by, so neither is repeated per event or
    // per poll.
    EXPECT_EQ(CountStarting(LogType::Error, "[FirebaseManager]: Could not resolve all Firebase "
                                            "dependencies: UnavailableUpdating\n\n"),
              1);
    EXPECT_EQ(log.Count("FirebaseManager::Init() : ## FIREBASE NOT AVAILABLE, Status: "
                        "UnavailableUpdating"),
              1);
    EXPECT_FALSE(Singleton<FirebaseManager>::Instance()->IsInitialized());
    // Push is started from Init after a successful check, so an unavailable analytics service
    // keeps it off too.
    EXPECT_FALSE(PushNotifications::IsInitialized());
}

TEST_F(Analytics, EachFormSendsItsTypesToBothServices) {
    Singleton<FirebaseManager>::Instance();
    // Six frames are enough for the check with zero delay to finish; without them the mobile
    // service would miss the events below.
    Seconds(0.1f);
    AnalyticsMan::LogEvent("remove_ads_restore");
    AnalyticsMan::LogEvent("interstitial_ad", "placement", "none");
    AnalyticsMan::LogEvent("premium_skin_restore", "value", 1);
    // 2^40 is 1099511627776, too large for 32 bits, so narrowing anywhere on the way would show in
    // the output.
    AnalyticsMan::LogEvent("long", "value", std::int64_t{1} << 40);
    AnalyticsMan::LogEvent("double", "value", 2.5);
    AnalyticsMan::LogEvent("list", {{"i", 3},
                                    {"l", std::int64_t{4}},
                                    {"d", 1.0},
                                    {"s", "text"},
                                    {"f", 0.5f},
                                    {"b", true}});
    // The name-only form sends no dictionary; in the list, values the mobile service has no
    // type for go as their text.
    EXPECT_EQ(EventsOf(kMobile), (std::vector<std::string>{
                                     "remove_ads_restore null",
                                     "interstitial_ad {\"placement\":\"none\"}",
                                     "premium_skin_restore {\"value\":1}",
                                     "long {\"value\":1099511627776}",
                                     "double {\"value\":2.5}",
                                     "list {\"i\":3,\"l\":4,\"d\":1.0,\"s\":\"text\",\"f\":\"0.5\","
                                     "\"b\":\"true\"}",
                                 }));
    // The engine service keeps the float and the bool as JSON values, 0.5 and true, where the
    // mobile service gets quoted text.
    EXPECT_EQ(EventsOf(kEngine), (std::vector<std::string>{
                                     "remove_ads_restore null",
                                     "interstitial_ad {\"placement\":\"none\"}",
                                     "premium_skin_restore {\"value\":1}",
                                     "long {\"value\":1099511627776}",
                                     "double {\"value\":2.5}",
                                     "list {\"i\":3,\"l\":4,\"d\":1.0,\"s\":\"text\",\"f\":0.5,"
                                     "\"b\":true}",
                                 }));
    auto first = Events().front();
    // regex_match must cover the whole string, so the time needs exactly three decimals and a
    // closing Z.
    EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
}

TEST_F(Analytics, InitPollsWhileTheCheckRunsAndStartsPushOnce) {
    MobileAnalytics::SetDependencyCheck(DependencyStatus::Available, 1.0);
    auto* manager = Singleton<FirebaseManager>::Instance();
    // Called while the check is running, Init can't finish, so it schedules itself again instead
    // of failing.
    manager->Init();
    EXPECT_TRUE(manager->IsInvoking("Init"));
    Seconds(0.9f);
    EXPECT_TRUE(manager->IsInvoking("Init"));  // polled again every 0.2 s
    EXPECT_FALSE(manager->IsInitialized());
    // Takes the total to 1.1 s, past the 1.0 s check and a poll after it.
    Seconds(0.2f);
    EXPECT_TRUE(manager->IsInitialized());
    // Two poll intervals, long enough for a leftover repeat to show itself.
    Seconds(0.4f);
    EXPECT_FALSE(manager->IsInvoking("Init"));
    // A further Init on a ready manager must not start push again, hence the count of one below.
    manager->Init();
    EXPECT_EQ(CountStarting(LogType::Info, "[CloudMessaging]::Initialize()."), 1);
    EXPECT_TRUE(PushNotifications::IsInitialized());
}

// Push: no subscription right after a first installation, one issued a little later, and the
// same one known at once on the next launch.
TEST_F(Analytics, PushSubscriptionIdArrivesAfterADelayAndIsKeptForLaterLaunches) {
    PushNotifications::SetSubscriptionDelay(1.0);
    Singleton<FirebaseManager>::Instance();
    // Push starts within these 0.2 s, but its id is due a full second later, so the logged id is
    // empty and OneSignalId returns nothing.
    Seconds(0.2f);
    ASSERT_TRUE(PushNotifications::IsInitialized());
    EXPECT_EQ(PushNotifications::AlertLevel(), PushNotifications::LogLevel::None);
    EXPECT_EQ(CountStarting(LogType::Info, "[CloudMessaging]:OneSignal ID: \n"), 1);
    EXPECT_FALSE(CloudMessaging::OneSignalId());
    Seconds(1);
    auto id = CloudMessaging::OneSignalId();
    ASSERT_TRUE(id);
    EXPECT_TRUE(PushNotifications::IsValidAppId(*id));

    Relaunch();
    // Drops the first launch's lines, so the count at the end covers the second launch alone.
    log.Clear();
    Singleton<FirebaseManager>::Instance();
    Seconds(0.2f);
    EXPECT_EQ(CloudMessaging::OneSignalId(), id);
    EXPECT_EQ(CountStarting(LogType::Info, "[CloudMessaging]:OneSignal ID: " + *id + "\n"), 1);
}

// Missing or broken settings assets: one line naming the asset, no crash, and the service that
// needs it stays off.
TEST_F(Analytics, BadSettingsAssetsGiveOneClearLineEach) {
    struct Case {
        const char* fixture;
        const char* analyticsLine;
        const char* pushLine;
    };
    // The expected texts are fragments looked up with Contains, so they needn't match a whole log
    // line.
    const Case cases[] = {
        {"no-settings", "[MobileAnalytics] The settings asset 'Analytics-Settings' is missing.",
         "[CloudMessaging]: The settings asset 'Push-Settings' is missing."},
        {"bad-settings", "Resource 'Analytics-Settings' is not valid JSON",
         "Resource 'Push-Settings' is not valid JSON"},
        {"empty-settings", "[MobileAnalytics] The settings asset 'Analytics-Settings' needs",
         "[PushNotifications] Initialize: the app id is not a 36-character identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The assets path is changed before Relaunch so that the new runtime and its services read
        // this case's settings; TearDown restores the old path.
        Engine::Paths::SetAssets(Fixture(c.fixture));
        Relaunch();
        log.Clear();
        auto* manager = Singleton<FirebaseManager>::Instance();
        Seconds(0.2f);
        EXPECT_EQ(manager->Status(), DependencyStatus::UnavailableInvalid);
        // Counts just the errors that name the asset, so other errors about the unavailable
        // service don't affect the result.
        int analyticsLines = 0;
        for (const auto& m : log.Messages(LogType::Error))
            analyticsLines += m.find("Analytics-Settings") != std::string::npos;
        EXPECT_EQ(analyticsLines, 1);
        EXPECT_TRUE(log.Contains(c.analyticsLine));

        // Push is started by hand here: the analytics service is unavailable.
        log.Clear();
        // The log was emptied just before, so the single error expected next comes from push and
        // not from the analytics start-up.
        CloudMessaging::Initialize();
        EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
        EXPECT_TRUE(log.Contains(c.pushLine));
        EXPECT_FALSE(PushNotifications::IsInitialized());
    }
}

// The social service: initialised once, an activation when created and at every return from a
// pause, and its first-launch event only once per device.
TEST_F(Analytics, SocialServiceIsActivatedAtStartAndOnEveryResume) {
    auto* go = Engine::GameObject::Create("Services");
    go->AddComponent<FacebookAppInit>();
    // Adding the component doesn't initialise the service at once; that happens within the next
    // 0.2 s.
    EXPECT_FALSE(Sdk::Social::IsInitialized());
    Seconds(0.2f);
    EXPECT_TRUE(Sdk::Social::IsInitialized());
    EXPECT_TRUE(Sdk::Social::AutoLogAppEventsEnabled());
    // No frame runs between pause and resume, so the second activation must be recorded by the
    // SetPaused(false) call itself.
    runtime->SetPaused(true);
    runtime->SetPaused(false);
    EXPECT_EQ(EventsOf(Sdk::Social::kService),
              (std::vector<std::string>{"fb_mobile_app_install null",
                                        "fb_mobile_activate_app null",
                                        "fb_mobile_activate_app null"}));
    Relaunch();
    Engine::GameObject::Create("Services")->AddComponent<FacebookAppInit>();
    Seconds(0.2f);
    // Three events from the first launch plus one activation make four; a repeated install event
    // would make five.
    EXPECT_EQ(EventsOf(Sdk::Social::kService).size(), 4u);
}

}  // namespace
}  // namespace ServicesTest
