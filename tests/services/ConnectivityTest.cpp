#include <stdlib.h>

#include "platform/engine/GameObject.h"
#include "platform/sdk/Network.h"
#include "services/InternetChecker.h"
#include "ServicesFixture.h"

namespace ServicesTest {
namespace {

using Kelvo::Common::DebugLogger;
using Kelvo::Common::InternetChecker;
using Sdk::Network;
using Sdk::NetworkReachability;

// Nothing is sent at all: pings are answered on the engine's clock, loopback after kAnswerMs,
// anything else never. The addresses come from the fixture's settings asset (or are not
// addresses at all), set before any checker exists.
class Connectivity : public ServicesFixture {
  protected:
    static constexpr int kAnswerMs = 50;  // three frames
    void SetUp() override {
        ::setenv("TARNFELL_NETWORK", "loopback", 1);
        ServicesFixture::SetUp();
        Network::OverridePings([](const std::string& address) -> std::optional<int> {
            if (address == "127.0.0.1" || address == "::1") return kAnswerMs;
            return std::nullopt;
        });
        Engine::Paths::SetAssets(Fixture("loopback"));
        events = InternetChecker::OnInternetStateChange().Add(
            [this](bool connected) { announced.push_back(connected); });
    }
    void TearDown() override {
        InternetChecker::OnInternetStateChange().Remove(events);
        ServicesFixture::TearDown();
    }

    // A checker made inactive so that its fields are set before it starts.
    InternetChecker* Make(std::vector<std::string> addresses = {}, float interval = 1.f) {
        auto* go = Engine::GameObject::Create("[InternetChecker]");
        go->SetActive(false);
        auto* checker = go->AddComponent<InternetChecker>();
        if (!addresses.empty()) checker->PingAddresses = std::move(addresses);
        checker->AutoCheckInterval = interval;
        checker->ConnectionTimeout = 0.25f;
        checker->LoggingLevel = DebugLogger::LoggingLevel::Informational;
        go->SetActive(true);
        return checker;
    }
    // Frames until `done` holds, for at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 5.f) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i)
            runtime->Step(1.f / 60.f);
        return done();
    }

    std::vector<bool> announced;
    Kelvo::BooleanCallback::Id events = 0;
};

TEST_F(Connectivity, OfflineIsAnnouncedOnceThenOnlineOnceOverLoopback) {
    Network::OverrideReachability(NetworkReachability::NotReachable);
    auto* checker = Make();
    EXPECT_EQ(checker->PingAddresses, (std::vector<std::string>{"127.0.0.1", "::1"}));
    Seconds(3.5f);  // the first check and three periodic ones, all offline
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_FALSE(InternetChecker::IsConnected());
    EXPECT_EQ(checker->Latency, -1);
    EXPECT_EQ(CountStarting(Engine::LogType::Info, "[InternetChecker]:Internet is not available"),
              4);

    Network::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(StepUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
    EXPECT_TRUE(InternetChecker::IsConnected());
    EXPECT_EQ(checker->Latency, kAnswerMs);
    EXPECT_TRUE(log.Contains("[InternetChecker]:Starting check using => [0]:127.0.0.1"));
    // Staying online announces nothing more; the next check pings the next address.
    Seconds(1.2f);
    ASSERT_TRUE(StepUntil([&] { return !InternetChecker::IsCheckingForInternet(); }));
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_TRUE(log.Contains("[InternetChecker]:Starting check using => [1]:::1"));
}

// Pings that never answer time out and the next address is tried at once, wrapping to the
// first; the first completed ping announces the state current when the event is delivered.
TEST_F(Connectivity, UnansweredPingsRotateBackToBackThroughTheAddresses) {
    Network::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* checker = Make({"no-address-0", "no-address-1", "127.0.0.1"}, 40.f);
    ASSERT_TRUE(StepUntil([] { return InternetChecker::IsConnected(); }));
    EXPECT_EQ(announced, std::vector<bool>{false});  // told after the first time-out
    std::vector<std::string> order;
    for (const auto& m : log.Messages(Engine::LogType::Info))
        if (m.rfind("[InternetChecker]:Starting check using => ", 0) == 0)
            order.push_back(m.substr(m.find("=> ") + 3, m.find('\n') - m.find("=> ") - 3));
    EXPECT_EQ(order, (std::vector<std::string>{"[0]:no-address-0", "[1]:no-address-1",
                                                "[2]:127.0.0.1"}));
    EXPECT_TRUE(log.Contains("Ping result -> timeOut: True, ping.isDone: False, ping.time: -1."));
    EXPECT_EQ(checker->Latency, kAnswerMs);
    // The next check starts over at the first address.
    checker->CheckConnectivity();
    EXPECT_TRUE(log.Contains("[InternetChecker]:Starting check using => [0]:no-address-0"));
}

TEST_F(Connectivity, ASecondCheckWaitsForTheOneInProgress) {
    Network::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* checker = Make({"127.0.0.1"}, 40.f);
    runtime->Step(1.f / 60.f);  // the first check is under way
    ASSERT_TRUE(InternetChecker::IsCheckingForInternet());
    auto second = checker->CheckConnectivity();
    EXPECT_TRUE(log.Contains("Check is already in-progress.. waiting for it to finish!"));
    ASSERT_TRUE(StepUntil([&] { return second.IsCompleted(); }));
    EXPECT_TRUE(second.Result());
    EXPECT_EQ(CountStarting(Engine::LogType::Info, "[InternetChecker]:Ping..."), 1);
}

TEST_F(Connectivity, WithoutAddressesTheCheckerNeverStarts) {
    Engine::Paths::SetAssets(Fixture("no-settings"));
    auto* checker = Make();
    EXPECT_TRUE(log.Contains("The settings asset 'Connectivity-Settings' is missing."));
    EXPECT_TRUE(log.Contains("[InternetChecker]:<color=red> Fetal:</color> You need to add at "
                             "least one address to use in connectivity checks!"));
    auto task = checker->CheckConnectivity();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    Seconds(1);
    EXPECT_TRUE(announced.empty());
}

}  // namespace
}  // namespace ServicesTest
