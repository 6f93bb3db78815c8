#include "platform/engine/FrameDriver.h"

#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/Input.h"
#include "platform/engine/Runtime.h"

using namespace Engine;

namespace {

// Counts frames and closes after a number of them, like a window the player closes.
struct Closing final : TapSource {
    int before = 0, after = 0;
    int closeAt = -1;
    bool BeforeFrame(FrameDriver&) override { return before++ != closeAt; }
    void AfterFrame(FrameDriver&) override { ++after; }
};

TEST(FrameDriver, RecordedTapsLandInTheirFramesAndEveryPressIsKeptForAReplay) {
    App::HeadlessRuntime rt;
    FrameDriver driver(rt);
    // By frame, out of order; by game time: the first frame starting at or after 0.09 s.
    RecordedTaps taps({{5, 0, {10, 20}}, {2, 0, {1, 2}}, {-1, 0.09, {7, 8}}});
    std::vector<long> heard;
    driver.onPress = [&](const RecordedTap& t) { heard.push_back(t.frame); };
    EXPECT_EQ(driver.Run({&taps}, 10), FrameDriver::End::Frames);

    const auto& presses = driver.Presses();
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(presses[0].frame, 2);
    EXPECT_EQ(presses[0].point, Vector2(1, 2));
    EXPECT_EQ(presses[1].frame, 5);
    EXPECT_EQ(presses[2].frame, 6);  // frame 6 starts at 0.1 s of game time, frame 5 before 0.09
    EXPECT_NEAR(presses[2].time, 6 * FrameDriver::kFixedStep, 1e-6);
    EXPECT_EQ(heard, (std::vector<long>{2, 5, 6}));

    // Played again from the presses, the same frames see the same touches.
    App::HeadlessRuntime again;
    FrameDriver replay(again);
    RecordedTaps recorded(presses);
    replay.Run({&recorded}, 10);
    ASSERT_EQ(replay.Presses().size(), 3u);
    for (size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(replay.Presses()[i].frame, presses[i].frame);
        EXPECT_EQ(replay.Presses()[i].point, presses[i].point);
    }
}

TEST(FrameDriver, ARunEndsByItsConditionItsFramesOrItsSourceAndFramesCountOn) {
    App::HeadlessRuntime rt;
    FrameDriver driver(rt);
    EXPECT_EQ(driver.Run({}, 100, [] { return Time::frameCount() == 3; }),
              FrameDriver::End::Until);
    EXPECT_EQ(driver.Frame(), 3);
    EXPECT_EQ(driver.Run({}, 4), FrameDriver::End::Frames);
    EXPECT_EQ(driver.Frame(), 7);
    EXPECT_NEAR(Time::time(), 7 * FrameDriver::kFixedStep, 1e-6);

    Closing window;
    window.closeAt = 2;  // before the third frame
    EXPECT_EQ(driver.Run({&window}, FrameDriver::kNoLimit), FrameDriver::End::Closed);
    EXPECT_EQ(driver.Frame(), 9);
    EXPECT_EQ(window.after, 2);
    EXPECT_TRUE(driver.Presses().empty());
}

TEST(FrameDriver, RealTimeStepsFollowTheClock) {
    App::HeadlessRuntime rt;
    FrameDriver driver(rt, 0);
    driver.Run({}, 3);
    EXPECT_GT(Time::unscaledTime(), 0);
    EXPECT_NE(Time::unscaledDeltaTime(), FrameDriver::kFixedStep);
}

}  // namespace
