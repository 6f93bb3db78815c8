#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Threads.h"
#include "platform/sdk/ServiceThread.h"

namespace {

using Engine::Runtime;
using Sdk::ServiceThread;

// Work runs on the service's own thread (single-threaded: on the main thread, as its own) in the
// frame that reaches its time, in time order; what it posts to the main thread runs later in that
// same frame; work scheduled from work waits for a later frame. The single-threaded test pass
// checks that the order is the same.
TEST(ServiceThread, WorkRunsAsItsThreadsInTheFrameThatReachesItsTime) {
    App::HeadlessRuntime rt;
    ServiceThread thread(rt);
    const auto main = std::this_thread::get_id();
    const bool ownThread = !Engine::SingleThreaded();
    std::vector<std::pair<std::string, long>> seen;  // what ran, in which frame
    bool asItsThread = true;
    auto note = [&](std::string what) {
        asItsThread = asItsThread && (std::this_thread::get_id() != main) == ownThread &&
                      thread.IsCurrent();
        seen.emplace_back(what, rt.time.frameCount);
    };
    thread.Schedule(0.10, [&] {
        note("late");
        rt.dispatcher.Post([&] { seen.emplace_back("posted", rt.time.frameCount); });
    });
    thread.Schedule(0.05, [&] {
        note("early");
        thread.Schedule(0, [&] { note("chained"); });
    });
    rt.StepFrames(1, 0.025f);
    EXPECT_TRUE(seen.empty());
    rt.StepFrames(4, 0.025f);  // to t = 0.125
    EXPECT_TRUE(asItsThread);
    EXPECT_FALSE(thread.IsCurrent());
    std::vector<std::pair<std::string, long>> expected = {
        {"early", 2}, {"chained", 3}, {"late", 4}, {"posted", 4}};
    EXPECT_EQ(seen, expected);
}

TEST(ServiceThread, StoppingDropsWorkNotYetDue) {
    App::HeadlessRuntime rt;
    bool ran = false;
    {
        ServiceThread thread(rt);
        thread.Schedule(1.0, [&] { ran = true; });
        rt.StepFrames(3);
    }
    rt.StepFrames(120);  // the frame hook outlives the thread harmlessly
    EXPECT_FALSE(ran);
}

}  // namespace
