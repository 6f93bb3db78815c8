#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "app/Frame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Threads.h"
#include "platform/sdk/Network.h"

namespace {

using Sdk::Ping;

// A real ping's thread answers when loopback does, however busy the machine: waited for, not
// timed.
bool Finish(const Ping& ping) {
    while (!ping.isDone())
        std::this_thread::yield();
    return true;
}

// Loopback answers by either method, with a time of at least 1 ms; both address families.
TEST(Ping, LoopbackAnswersByEitherMethod) {
    ::setenv("TARNFELL_NETWORK", "loopback", 1);
    for (const char* address : {"127.0.0.1", "::1"})
        for (auto method : {Ping::Method::Automatic, Ping::Method::TcpConnect}) {
            SCOPED_TRACE(address);
            Ping ping(address, method);
            ASSERT_TRUE(Finish(ping));
            EXPECT_GE(ping.time(), 1);
            EXPECT_EQ(ping.ip(), address);
        }
}

TEST(Ping, TextThatIsNoAddressIsLoggedAndNeverAnswers) {
    Engine::LogCapture log;
    Ping ping("localhost");  // names are not looked up: nothing is started that could answer
    EXPECT_FALSE(ping.isDone());
    EXPECT_EQ(ping.time(), -1);
    EXPECT_TRUE(log.Contains("[Ping] 'localhost' is not an IPv4 or IPv6 address"));
}

// A runtime's sandbox answers in place of the network, on the engine's clock: nothing is sent,
// so any address may be answered, and one it does not answer never is.
TEST(Ping, TheSandboxAnswersOnTheEnginesClock) {
    App::HeadlessRuntime rt;
    Sdk::Network::OverridePings([](const std::string& address) -> std::optional<int> {
        if (address == "192.0.2.7") return 30;
        return std::nullopt;
    });
    Ping answered("192.0.2.7"), silent("192.0.2.8");
    rt.StepFrames(1);  // 17 ms
    EXPECT_FALSE(answered.isDone());
    EXPECT_EQ(answered.time(), -1);
    rt.StepFrames(1);  // 33 ms
    EXPECT_TRUE(answered.isDone());
    EXPECT_EQ(answered.time(), 30);
    rt.StepFrames(600);
    EXPECT_FALSE(silent.isDone());
}

// As in a web page: no socket and no thread; the answer is at once whether the device is online.
TEST(Ping, SingleThreadedAnswersAtOnceWhetherTheDeviceIsOnline) {
    if (!Engine::SingleThreaded()) GTEST_SKIP() << "for the single-threaded test pass";
    App::HeadlessRuntime rt;
    Sdk::Network::OverrideReachability(Sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
    Ping online("127.0.0.1");
    EXPECT_TRUE(online.isDone());
    EXPECT_EQ(online.time(), 1);
    Sdk::Network::OverrideReachability(Sdk::NetworkReachability::NotReachable);
    Ping offline("127.0.0.1");
    EXPECT_TRUE(offline.isDone());
    EXPECT_EQ(offline.time(), -1);
}

}  // namespace
