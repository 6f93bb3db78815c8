// The order in which nested routines run, whichever way this build hands over between them:
// the same expectations are built with symmetric transfer and with the web's resume loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Frame.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

// The log belongs to the fixture, not to the component, so lines from several owners land in one
// list and their relative order can be compared. The pointer starts null and Note dereferences it
// unchecked, so it must be set before any routine here that notes something is started.
struct Chain : Behaviour {
    std::vector<std::string>* log = nullptr;
    int depth = 0;

    // The frame count comes first in each line, so an expectation such as "1 a third" pins down
    // the frame and the owner as well as the order.
    void Note(const std::string& what) {
        log->push_back(std::to_string(Time::frameCount()) + " " + GetName() + " " +
                       what);
    }
    Routine Ends(std::string name) {
        Note(name);
        co_return;
    }
    Routine Waits(std::string name) {
        Note(name + " waits");
        co_await NextFrame{};
        Note(name + " goes on");
    }
    Routine Middle() {
        co_await Ends("first");
        co_await Waits("second");
        co_await Ends("third");
        Note("middle ends");
    }
    Routine Top() {
        Note("top");
        co_await Middle();
        Note("top ends");
    }
    Routine Throws() {
        Note("throws");
        throw std::runtime_error("boom");
        // Control never gets here, but the keyword is what makes this function a coroutine.
        // Without it the throw would happen in the plain call to Throws(), before there was a
        // routine to await.
        co_return;
    }
    Routine AwaitsAFailure() {
        co_await Throws();
        Note("after the failure");
    }
    Routine StopsFromInside() {
        Note("stops");
        StopAllCoroutines();
        co_return;
    }
    Routine AwaitsAStop() {
        co_await StopsFromInside();
        Note("goes on to its next wait");
        co_await NextFrame{};
        Note("never");
    }
    // The count goes up after the nested await, on the way back out, so depth also proves that
    // each level was resumed by the one below it.
    Routine Deep(int n) {
        if (n > 0) co_await Deep(n - 1);
        ++depth;
    }
};

class RoutineOrder : public ::testing::Test {
protected:
    App::HeadlessRuntime rt;
    std::vector<std::string> log;
    Chain* Make(const char* name) {
        auto* c = GameObject::Create(name)->AddComponent<Chain>();
        c->log = &log;
        return c;
    }
};

TEST(RoutineHandOver, ThisBuildUsesThePathItWasBuiltFor) {
#ifdef TARNFELL_ROUTINE_RESUME_LOOP
    EXPECT_FALSE(kSymmetricTransfer);
#else
    EXPECT_TRUE(kSymmetricTransfer);
#endif
}

// Both routines run to their first real wait inside StartCoroutine, which is why all of frame 0
// for a precedes b. On frame 1 each runs from "second goes on" to its end in one go, since "third"
// has no wait that could let the other in.
TEST_F(RoutineOrder, NestedRoutinesOfTwoOwnersInterleaveByFrame) {
    Chain* a = Make("a");
    Chain* b = Make("b");
    a->StartCoroutine(a->Top());
    b->StartCoroutine(b->Top());
    rt.StepFrames(2);
    EXPECT_THAT(log, ::testing::ElementsAre(
                         "0 a top", "0 a first", "0 a second waits",  //
                         "0 b top", "0 b first", "0 b second waits",  //
                         "1 a second goes on", "1 a third", "1 a middle ends", "1 a top ends",
                         "1 b second goes on", "1 b third", "1 b middle ends", "1 b top ends"));
}

TEST_F(RoutineOrder, AFailedNestedRoutineEndsTheWholeRoutine) {
    Chain* a = Make("a");
    LogCapture capture;
    auto handle = a->StartCoroutine(a->AwaitsAFailure());
    rt.StepFrames(1);
    EXPECT_THAT(log, ::testing::ElementsAre("0 a throws"));
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineOrder, AStopFromANestedRoutineTakesEffectAtTheNextWait) {
    Chain* a = Make("a");
    auto handle = a->StartCoroutine(a->AwaitsAStop());
    rt.StepFrames(2);
    EXPECT_THAT(log, ::testing::ElementsAre("0 a stops", "0 a goes on to its next wait"));
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineOrder, ADeepChainOfRoutinesThatEndAtOnceRunsWithinOneStart) {
    Chain* a = Make("a");
    auto handle = a->StartCoroutine(a->Deep(500));
    // Read before any frame is stepped: levels 500 down to 0 make 501 increments, all within
    // StartCoroutine.
    EXPECT_EQ(a->depth, 501);
    EXPECT_FALSE(handle.Running());
}

}  // namespace
