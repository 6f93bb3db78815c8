/*
 * Checks when posted actions run and how seeded random numbers repeat. Actions posted to a
 * runtime's dispatcher from any thread wait until the main thread calls Step, and those posted
 * while others run wait for the next Step. Each test makes a HeadlessRuntime before using the
 * dispatcher or Random.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/Frame.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

TEST(Dispatcher, PostsFromManyThreadsRunOnTheMainThreadInPostingOrder) {
    App::HeadlessRuntime rt;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), touched only on the main thread
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i)
                rt.dispatcher.Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ran.emplace_back(t, i);
                });
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before a frame
    rt.Step(0.016f);
    ASSERT_EQ(ran.size(), 1000u);
    EXPECT_TRUE(allOnMain);
    std::vector<int> last(4, -1);
    // The threads may interleave in any way, so only the order within each is checked: last starts
    // at -1, so thread t must deliver 0, 1, 2 and on to 249.
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
    }
}

TEST(Dispatcher, ActionsPostedWhileDrainingWaitForTheNextFrame) {
    App::HeadlessRuntime rt;
    int second = 0;
    rt.dispatcher.Post([&] { rt.dispatcher.Post([&] { ++second; }); });
    rt.Step(0.016f);
    EXPECT_EQ(second, 0);
    rt.Step(0.016f);
    EXPECT_EQ(second, 1);
}

}  // namespace

namespace {

TEST(Random, SameSeedSameSequence) {
    auto draw = [](uint32_t seed) {
        App::HeadlessRuntime rt;
        Random::InitState(seed);
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(3, 9));
        return v;
    };
    auto a = draw(7);
    EXPECT_EQ(a, draw(7));
    EXPECT_NE(a, draw(8));
    // The upper bound is excluded, so Range(3, 9) gives 3 to 8; the empty range below gives its
    // lower bound.
    for (int x : a) EXPECT_TRUE(x >= 3 && x < 9);
    App::HeadlessRuntime rt;
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
