/*
 * Checks Ping against the loopback addresses and against text that is no address. A ping answers
 * in the background, so the tests poll or wait in real time instead of stepping frames.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/sdk/Network.h"

namespace {

using Sdk::Ping;

// Polls up to 500 times with 10 ms between, so about 5 seconds at most, and returns as soon as the
// answer is in.
bool Finish(const Ping& ping) {
    for (int i = 0; i < 500 && !ping.isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ping.isDone();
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
    // Has to exist before the ping, whose constructor is given the bad text.
    Engine::LogCapture log;
    Ping ping("localhost");  // names are not looked up
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ping.isDone());
    EXPECT_EQ(ping.time(), -1);
    EXPECT_TRUE(log.Contains("[Ping] 'localhost' is not an IPv4 or IPv6 address"));
}

}  // namespace
