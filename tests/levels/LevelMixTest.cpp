// The sound of a level as the device would get it: the first and the last level played by the
// bot, their mix captured from the null output and measured.
#include "bot/LevelRun.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Loudness.h"
#include "tests/levels/ScratchFolder.h"

namespace {

using LevelMix = ScratchFolder;

TEST_F(LevelMix, IsNearMinus16LufsAndRarelyReachesTheLimiter) {
    const int count = ShippedLevelCount();
    ASSERT_GT(count, 0);
    for (int level : {0, count - 1}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        Engine::LoudnessMeter meter(Engine::Audio::kCaptureFrequency, 2,
                                    Engine::Audio::LimiterCeiling());
        Engine::Audio::CaptureMix(
            [&meter](const float* samples, int frames) { meter.Add(samples, frames); });
        RunOptions options;
        options.assets = kShippedAssets;
        options.framesAfterEnd = 120;
        const RunOutcome r = RunLevel(level, options);
        Engine::Audio::CaptureMix({});
        ASSERT_TRUE(r.won) << r.error;
        ASSERT_GT(meter.Seconds(), 10.0);
        EXPECT_NEAR(meter.IntegratedLufs(), -16.0, 2.0);
        EXPECT_LT(double(meter.NearCeiling()) / (meter.Seconds() / 60), 20.0);
    }
}

}  // namespace
